// The page around the web build: checks that the browser can run the game, passes the page's
// address parameters to the program, keeps the settings folder in the browser's storage, shows
// download progress, and says in words what went wrong when the game cannot run. As an app it
// keeps an offline copy (service-worker.js) and offers a new build with a RESTART strip, goes
// full screen in landscape on the first tap, hints to turn a phone held upright, asks that its
// storage be kept, and carries files in and out for EXPORT / IMPORT PROGRESS.
"use strict";

(function () {
  const overlay = document.getElementById("overlay");
  const statusLine = document.getElementById("status");
  const bar = document.querySelector("#bar > div");
  const canvas = document.getElementById("canvas");
  const DATA_DIR = "/data"; // the settings folder, kept in IndexedDB

  // What the page knows about the run, for people and for the browser test.
  const state = (window.ragfight = {
    started: false, // the first frame has been drawn
    failed: null, // the words shown when the game cannot run
    ended: false,
    firstFrameMs: null, // from the start of the page load to the first frame
    frameCostMs: null, // mean time inside a frame over the last report
    frameCosts: [],
    events: [],
    settingsSaved: 0, // settings folder copies made to the browser's storage
    settingsFoundAtStart: null, // a settings file was in the browser's storage at start
    build: (document.querySelector('meta[name="ragfight-build"]') || {}).content || null,
    offline: null, // the offline copy: "registering", "kept", or why there is none
    updateReady: false, // a new build waits for RESTART
    fullScreen: null, // what the first tap's request for full screen came to
    orientationLock: null, // and the landscape lock's
    portraitHint: null, // "shown", then "turned" or "tapped"
    storagePersisted: null, // whether the browser keeps the storage for good
    downloads: [], // files offered as downloads (EXPORT PROGRESS)
  });

  function show(text) {
    statusLine.textContent = text;
  }

  function fail(text) {
    if (state.failed) return;
    state.failed = text;
    overlay.classList.remove("hidden");
    overlay.classList.add("error");
    show(text);
    console.error("ragfight: " + text);
  }

  // ---- what the browser must offer ----
  function webAssemblyWorks() {
    try {
      if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") return false;
      // The smallest valid module: the magic number and version 1.
      const module = new WebAssembly.Module(Uint8Array.of(0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00));
      return new WebAssembly.Instance(module) instanceof WebAssembly.Instance;
    } catch (e) {
      return false;
    }
  }

  function webGlWorks() {
    try {
      const probe = document.createElement("canvas");
      return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
    } catch (e) {
      return false;
    }
  }

  // ---- the program's command line, from the page address ----
  // Only these parameters pass, each checked, so an address cannot name files or folders.
  function programArguments() {
    const params = new URLSearchParams(window.location.search);
    const args = ["--content", "/content", "--data-dir", DATA_DIR];
    const flag = (name) => params.has(name) && params.get(name) !== "0" && params.get(name) !== "false";
    if (flag("autoplay")) args.push("--autoplay");
    if (flag("headless")) args.push("--headless");
    const scene = params.get("scene");
    if (scene !== null) {
      if (!/^[A-Za-z0-9 _-]{1,64}$/.test(scene)) return { error: "The scene name in the address is not valid." };
      args.push("--scene", scene);
    }
    for (const name of ["seed", "frames"]) {
      const value = params.get(name);
      if (value === null) continue;
      if (!/^[0-9]{1,19}$/.test(value)) return { error: `The ${name} in the address must be a whole number.` };
      args.push("--" + name, value);
    }
    const seconds = params.get("seconds");
    if (seconds !== null) {
      if (!/^[0-9]{1,6}(\.[0-9]{1,3})?$/.test(seconds)) return { error: "The seconds in the address must be a number." };
      args.push("--seconds", seconds);
    }
    return { args };
  }

  // ---- settings kept across reloads ----
  // The game writes its settings file into DATA_DIR at once on every save; each write is
  // followed by a copy of the folder into IndexedDB. Copies never overlap: one asked for while
  // another runs is made right after it.
  let persisting = false;
  let persistAgain = false;
  function persistFiles() {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, (err) => {
      persisting = false;
      if (err) console.warn("ragfight: the settings could not be kept in the browser's storage: " + err);
      else state.settingsSaved++;
      if (persistAgain) {
        persistAgain = false;
        persistFiles();
      }
    });
  }

  function mountSettingsFolder() {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency("ragfight-settings");
    FS.syncfs(true, (err) => {
      // Without the browser's storage (private windows may refuse it) the game still runs;
      // its settings then last as long as the page.
      if (err) console.warn("ragfight: the browser's storage is unavailable, settings last until the page closes: " + err);
      state.settingsFoundAtStart = FS.analyzePath(DATA_DIR + "/settings.json").exists;
      removeRunDependency("ragfight-settings");
    });
  }

  // ---- sound: browsers start audio only after a touch, click or key ----
  // The game's sound output is SDL's AudioContext, made at start and kept suspended by the
  // browser; the first gesture resumes it. state.sound() tells its state ("none" without one),
  // state.soundStartedBy the gesture after which it began to play (also said in the log).
  let lastGesture = null;
  const audioContext = () => (window.Module && Module.SDL2 && Module.SDL2.audioContext) || null;
  state.soundStartedBy = null;
  state.sound = () => {
    const ctx = audioContext();
    return ctx ? ctx.state : "none";
  };
  function soundStarted() {
    if (state.soundStartedBy || state.sound() !== "running") return;
    state.soundStartedBy = lastGesture || "no gesture";
    console.log(lastGesture ? "ragfight: sound started after the first " + lastGesture : "ragfight: sound started before any touch or key");
  }
  function watchSound() {
    const ctx = audioContext();
    if (ctx && !ctx.ragfightWatched) {
      ctx.ragfightWatched = true;
      ctx.addEventListener("statechange", soundStarted);
    }
    soundStarted();
    return ctx;
  }
  function resumeAudio(e) {
    lastGesture = e.type;
    const ctx = watchSound();
    if (!ctx) return;
    if (ctx.state === "suspended") ctx.resume().then(soundStarted, () => {});
    else soundStarted();
  }
  for (const type of ["pointerdown", "pointerup", "touchend", "keydown"]) document.addEventListener(type, resumeAudio, true);

  // ---- the game's log lines: errors to the console as errors ----
  function logLine(text) {
    if (/^\[(error|critical)\]/.test(text)) console.error(text);
    else if (/^\[warning\]/.test(text)) console.warn(text);
    else console.log(text);
  }

  // The screen rectangle of a UI object, {x, y, w, h, screenWidth, screenHeight} in CSS pixels
  // of the canvas, or null: lets a test touch a button where a player would see it.
  state.screenRect = (path) => {
    if (!state.started) return null;
    const text = Module.ccall("ragfight_screen_rect", "string", ["string"], [path]);
    if (!text) return null;
    const [x, y, w, h, screenWidth, screenHeight] = text.split(" ").map(Number);
    return { x, y, w, h, screenWidth, screenHeight };
  };

  // ---- the app: the offline copy and updates ----
  // Registered once the game draws, so that the copy's downloads do not slow the first start.
  const updateStrip = document.getElementById("update");
  let restartAsked = false;
  function offerUpdate() {
    if (state.updateReady) return;
    state.updateReady = true;
    updateStrip.classList.remove("hidden");
    console.log("ragfight: a new version is ready");
  }
  document.getElementById("restart").addEventListener("click", () => {
    restartAsked = true;
    navigator.serviceWorker.getRegistration().then((reg) => {
      if (reg && reg.waiting) reg.waiting.postMessage("activate");
      else location.reload();
    });
  });
  function keepOffline() {
    // A headless run (the frame cost measured on the virtual clock) is no player's game: it
    // keeps no copy, and no copy's downloads run beside its frames.
    if (cmd.args.includes("--headless")) {
      state.offline = "not kept in a headless run";
      return;
    }
    if (!("serviceWorker" in navigator)) {
      state.offline = "this browser keeps no offline copy";
      return;
    }
    state.offline = "registering";
    // The new worker takes over only after RESTART; the page then starts again on the new build.
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (restartAsked) location.reload();
    });
    navigator.serviceWorker.register("service-worker.js").then(
      (reg) => {
        const watch = (worker) => {
          if (!worker) return;
          const settled = () => {
            if (worker.state === "installed" && navigator.serviceWorker.controller) offerUpdate();
            if (worker.state === "activated" && !state.updateReady) state.offline = "kept";
          };
          worker.addEventListener("statechange", settled);
          settled();
        };
        if (reg.waiting && navigator.serviceWorker.controller) offerUpdate();
        watch(reg.installing);
        watch(reg.active);
        reg.addEventListener("updatefound", () => watch(reg.installing));
        // A game left open is asked about new builds now and then, and whenever it comes back.
        setInterval(() => reg.update().catch(() => {}), 30 * 60 * 1000);
        document.addEventListener("visibilitychange", () => {
          if (document.visibilityState === "visible") reg.update().catch(() => {});
        });
      },
      (err) => {
        state.offline = "not kept: " + err.message;
        console.warn("ragfight: no offline copy: " + err.message);
      }
    );
  }

  // ---- storage kept for good (not evicted when the device runs short) ----
  function keepStorage() {
    if (!navigator.storage || !navigator.storage.persist) {
      state.storagePersisted = false;
      return;
    }
    navigator.storage
      .persisted()
      .then((yes) => yes || navigator.storage.persist())
      .then(
        (yes) => {
          state.storagePersisted = yes;
          console.log("ragfight: storage kept for good: " + (yes ? "yes" : "no, the browser may clear it when short of space"));
        },
        () => (state.storagePersisted = false)
      );
  }

  // ---- full screen and landscape on the first tap ----
  // Browsers grant these only in answer to a touch; a mouse click on a desktop asks nothing.
  let screenAsked = false;
  function lockLandscape() {
    const o = screen.orientation;
    if (!o || typeof o.lock !== "function") {
      state.orientationLock = "not offered";
      return;
    }
    o.lock("landscape").then(
      () => (state.orientationLock = "locked"),
      (err) => (state.orientationLock = "refused: " + err.name)
    );
  }
  function askFullScreen(e) {
    if (screenAsked || (e.pointerType && e.pointerType === "mouse")) return;
    screenAsked = true;
    const installed = matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches;
    if (installed || document.fullscreenElement || !document.fullscreenEnabled || !document.documentElement.requestFullscreen) {
      state.fullScreen = installed ? "already (installed app)" : document.fullscreenElement ? "already" : "not offered";
      lockLandscape();
      return;
    }
    document.documentElement.requestFullscreen({ navigationUI: "hide" }).then(
      () => {
        state.fullScreen = "entered";
        lockLandscape();
      },
      (err) => {
        state.fullScreen = "refused: " + err.name;
        lockLandscape();
      }
    );
  }
  document.addEventListener("touchend", askFullScreen, true);
  document.addEventListener("pointerup", askFullScreen, true);

  // ---- the hint on a phone held upright ----
  // The game plays upright too; the hint says it is better sideways, and goes when the phone is
  // turned or the screen is tapped (the tap still reaches the game).
  const hint = document.getElementById("turn");
  const upright = matchMedia("(orientation: portrait)");
  const touchScreen = () => navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches;
  let hintOver = false;
  function hintGone(why) {
    if (hintOver) return;
    hintOver = true;
    if (state.portraitHint === "shown") state.portraitHint = why;
    hint.classList.add("hidden");
  }
  function showHint() {
    if (hintOver || !touchScreen() || !upright.matches) return;
    hint.classList.remove("hidden");
    state.portraitHint = "shown";
  }
  upright.addEventListener("change", () => {
    if (!upright.matches && state.portraitHint === "shown") hintGone("turned");
    else showHint();
  });
  document.addEventListener("pointerdown", () => state.portraitHint === "shown" && hintGone("tapped"), true);
  document.addEventListener("touchstart", () => state.portraitHint === "shown" && hintGone("tapped"), true);

  // ---- files in and out (EXPORT / IMPORT PROGRESS) ----
  // The game writes a download into its memory file system and names it; a picked file is
  // written there for the game to read.
  const PICKED = "/tmp/ragfight-picked";
  const MAX_PICKED = 64 * 1024 * 1024; // what the game reads of a picked file at most
  function offerDownload(name, path) {
    const bytes = FS.readFile(path);
    FS.unlink(path);
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/json" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    state.downloads.push(name);
  }
  function pickFile(extension) {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = extension;
    // Closed without a file: the game is told so, and waits no longer.
    input.addEventListener("cancel", () => Module.ccall("ragfight_file_picked", null, ["string", "string"], ["", ""]));
    input.addEventListener("change", () => {
      const file = input.files && input.files[0];
      if (!file) return;
      // One byte over the limit is enough for the game to say the file is too big.
      file.slice(0, MAX_PICKED + 1).arrayBuffer().then((buffer) => {
        FS.writeFile(PICKED, new Uint8Array(buffer));
        Module.ccall("ragfight_file_picked", null, ["string", "string"], [file.name, PICKED]);
      });
    });
    input.click();
  }

  function onGameEvent(name, detail) {
    state.events.push(detail ? name + ": " + detail : name);
    if (name === "first-frame") {
      state.started = true;
      state.firstFrameMs = Math.round(performance.now());
      overlay.classList.add("hidden");
      canvas.focus();
      console.log("ragfight: first frame " + state.firstFrameMs + " ms after the page started loading");
      watchSound();
      showHint();
      keepStorage();
      keepOffline();
    } else if (name === "frame-cost") {
      state.frameCostMs = Number(detail);
      state.frameCosts.push(state.frameCostMs);
    } else if (name === "failed") {
      fail("The game stopped: " + detail + ".");
    } else if (name === "ended") {
      state.ended = true;
      overlay.classList.remove("hidden");
      overlay.classList.add("error");
      show("The game has ended. Reload the page to play again.");
    }
  }

  // ---- start ----
  if (!webAssemblyWorks()) {
    fail("This browser cannot run WebAssembly, which the game needs. Please open it in a current browser.");
    return;
  }
  const cmd = programArguments();
  if (cmd.error) {
    fail(cmd.error);
    return;
  }

  // An error before the first frame is a download or start-up failure: the data package
  // reports a failed download by throwing from its request handler ("NetworkError for:
  // ragfight.data"), the module's download by a rejected fetch ("Failed to fetch").
  function loadFailed(what) {
    if (state.started) return;
    const text = String(what || "a file failed to download");
    const file = /ragfight\.data/.test(text) ? "data (ragfight.data)"
      : /ragfight\.wasm|Failed to fetch|wasm binary/i.test(text) ? "program (ragfight.wasm)" : null;
    if (file) fail(`The game's ${file} could not be downloaded. Check the connection and reload the page.`);
    else fail("The game could not be loaded: " + text + ". Check the connection and reload the page.");
  }
  window.addEventListener("error", (e) => loadFailed(e.message));
  window.addEventListener("unhandledrejection", (e) => loadFailed(e.reason && e.reason.message ? e.reason.message : e.reason));
  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    fail("The browser took the game's drawing surface away (WebGL context lost). Reload the page to play again.");
  });

  // ---- the level editor's difficulty estimate ----
  // Each seed is a match in a worker of its own (estimate-worker.js), a few at a time and never
  // more than the machine has cores beside the page's own, so the editor keeps its frame rate;
  // each answer goes back to the game between its frames.
  function runEstimate(ticket, level, seeds) {
    const cores = navigator.hardwareConcurrency || 2;
    const width = Math.max(1, Math.min(4, cores - 1));
    const queue = seeds.slice();
    const answer = (seed, output) => Module.ccall("ragfight_estimate_match", null, ["number", "number", "string"],
      [ticket, seed, output]);
    const next = () => {
      if (!queue.length) return;
      const seed = queue.shift();
      let worker;
      try {
        worker = new Worker("estimate-worker.js");
      } catch (e) {
        answer(seed, "");
        next();
        return;
      }
      const done = (output) => {
        worker.terminate();
        answer(seed, output);
        next();
      };
      worker.onmessage = (e) => done(String((e.data && e.data.output) || ""));
      worker.onerror = (e) => {
        e.preventDefault();
        done("");
      };
      worker.postMessage({ level, seed });
    };
    for (let i = 0; i < width; i++) next();
  }

  window.Module = {
    canvas: canvas,
    runEstimate: runEstimate,
    arguments: cmd.args,
    print: logLine,
    printErr: logLine,
    preRun: [mountSettingsFolder],
    persistFiles: persistFiles,
    offerDownload: offerDownload,
    pickFile: pickFile,
    onGameEvent: onGameEvent,
    setStatus: (text) => {
      if (state.failed || state.started || !text) return;
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) {
        bar.style.width = Math.round((100 * Number(m[1])) / Number(m[2])) + "%";
        show("Downloading… " + Math.round(Number(m[2]) / 1024) + " KB");
      } else {
        show(text.replace(/\.\.\./g, "…"));
      }
    },
    onAbort: (what) => fail("The game stopped unexpectedly (" + what + "). Reload the page to try again."),
    // Where the .wasm and .data files are, next to this page.
    locateFile: (path) => path,
  };

  const script = document.createElement("script");
  script.src = "ragfight.js";
  script.async = true;
  script.onerror = () => fail("The game could not be downloaded (ragfight.js). Check the connection and reload the page.");
  // WebGL is tried once the game's script has started its downloads: a browser's first WebGL
  // context can take a few hundred milliseconds (a software one, most of all), which then pass
  // while the program and its data arrive instead of before. Without WebGL the game never starts.
  script.onload = () => {
    if (webGlWorks()) return;
    addRunDependency("ragfight-webgl");
    fail("This browser cannot draw with WebGL, which the game needs. Please switch on hardware acceleration or open the game in another browser.");
  };
  document.body.appendChild(script);
  show("Downloading…");
})();
