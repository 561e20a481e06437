// The browser build as an app: installable (Chromium's own check), offline after one visit (a
// reload with the network cut opens the menu and plays a level), a new build offered with the
// RESTART strip and never swapped under a running game, full screen on the first tap, the hint
// on a phone held upright, the safe-area insets kept clear, lasting storage asked for, and
// EXPORT / IMPORT PROGRESS through a download and a picked file.
//
//   node web/test/app-test.js BUILD_WEB_DIR CONTENT_DIR OUT_DIR [DOCS_DIR]
//
// Prints one line per check and "app-test: N passed, N failed"; screenshots go to OUT_DIR (and
// the ones the README shows to DOCS_DIR when given).
"use strict";

const fs = require("fs");
const path = require("path");
const os = require("os");
const { serve, launchChromium, launchChromiumProfile } = require("./harness");

const [siteDir, contentDir, outDir, docsDir] = process.argv.slice(2);
if (!siteDir || !contentDir || !outDir) {
  console.error("usage: app-test.js BUILD_WEB_DIR CONTENT_DIR OUT_DIR [DOCS_DIR]");
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const START_TIMEOUT_MS = 90000;

let passed = 0, failed = 0;
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? " - " + detail : ""}`);
}
async function screenshot(page, name, forDocs) {
  await page.screenshot({ path: path.join(outDir, name) });
  if (forDocs && docsDir) fs.copyFileSync(path.join(outDir, name), path.join(docsDir, name));
}

// Opens `query` on a new page of `context`; resolves once the game has drawn its first frame.
async function openGame(context, base, query = "") {
  const page = await context.newPage();
  const errors = [], log = [];
  page.on("pageerror", (e) => errors.push("page error: " + e.message));
  page.on("console", (m) => {
    log.push(m.text());
    if (m.type() === "error") errors.push("console error: " + m.text());
  });
  await page.goto(base + "/" + query);
  await started(page);
  return { page, errors, log };
}
const started = (page) =>
  page.waitForFunction(() => window.ragfight && (window.ragfight.started || window.ragfight.failed), null, { timeout: START_TIMEOUT_MS });
// Asks `fn` in the page (it may be async) every 200 ms until it answers true or `ms` pass.
async function waitFor(page, fn, arg, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    if (await page.evaluate(fn, arg).catch(() => false)) return true;
    if (Date.now() > end) return false;
    await new Promise((r) => setTimeout(r, 200));
  }
}
const rect = (page, p) => page.evaluate((q) => window.ragfight.screenRect(q), p);
// The canvas's place on the page, for game rectangles (canvas pixels) in page pixels.
const canvasBox = (page) => page.evaluate(() => {
  const r = document.getElementById("canvas").getBoundingClientRect();
  return { x: r.left, y: r.top, w: r.width, h: r.height, pageW: innerWidth, pageH: innerHeight };
});

// Taps (a touch page) or clicks the button at `p` where it is drawn; false when it is not shown.
async function press(page, p, touch) {
  const r = await rect(page, p);
  if (!r) return false;
  const box = await canvasBox(page);
  const x = box.x + r.x + r.w / 2, y = box.y + r.y + r.h / 2;
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  await page.waitForTimeout(1200);
  return true;
}
async function closeDaily(page, touch) {
  await page.waitForTimeout(1000);
  if (await rect(page, "/Canvas/winDaily/Card")) await press(page, "/Canvas/winDaily/Card/BtnClose", touch);
}
// The offline copy of this page's build is complete: every file the worker lists is kept.
async function offlineCopyKept(page) {
  return waitFor(page, async () => {
    const r = window.ragfight;
    if (!r.build || !(await caches.has("ragfight-" + r.build))) return false;
    const reg = await navigator.serviceWorker.getRegistration();
    return !!(reg && reg.active && reg.active.state === "activated" && navigator.serviceWorker.controller);
  }, null, 60000);
}
const cacheNames = (page) => page.evaluate(() => caches.keys());

function pngSize(buf) {
  if (buf.length < 24 || buf.toString("ascii", 12, 16) !== "IHDR") return null;
  return { w: buf.readUInt32BE(16), h: buf.readUInt32BE(20) };
}

// ---- installable ----
async function installable(browser, base) {
  // A profile of its own on disk: Chromium installs nothing from an incognito window.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ragfight-app-profile-"));
  const context = await launchChromiumProfile(profile, { viewport: { width: 1280, height: 720 } });
  const { page, errors } = await openGame(context, base);
  await offlineCopyKept(page);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  check("installable: Chromium finds no installability errors", installabilityErrors.length === 0,
    installabilityErrors.map((e) => e.errorId + (e.errorArguments || []).map((a) => ` ${a.name}=${a.value}`).join("")).join(", ") || "none");
  const { url, errors: manifestErrors, data } = await cdp.send("Page.getAppManifest");
  const manifest = JSON.parse(data || "{}");
  check("installable: the page links a manifest that parses cleanly", /manifest\.webmanifest$/.test(url) && manifestErrors.length === 0,
    manifestErrors.map((e) => e.message).join("; ") || url);
  const menuColour = ((/"backgroundColor"\s*:\s*"(#[0-9a-fA-F]{6})/.exec(fs.readFileSync(path.join(contentDir, "scenes/Menu.json"), "utf8")) || [])[1] || "").toLowerCase();
  const pageColour = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  const metaTheme = await page.evaluate(() => document.querySelector('meta[name="theme-color"]').content);
  check("installable: full screen, landscape, the game's colours",
    manifest.display === "fullscreen" && manifest.orientation === "landscape" && manifest.theme_color === menuColour &&
      metaTheme === menuColour && pageColour === "rgb(16, 20, 28)" && manifest.background_color === "#10141c",
    `display ${manifest.display}, orientation ${manifest.orientation}, theme ${manifest.theme_color} (menu ${menuColour}, page meta ${metaTheme}), background ${manifest.background_color} (page ${pageColour})`);
  // Every icon is served, a PNG of the size it says; 192 and 512 of both kinds.
  const bad = [];
  const kinds = new Set();
  for (const icon of manifest.icons || []) {
    const res = await page.request.get(base + "/" + icon.src);
    const size = res.ok() ? pngSize(await res.body()) : null;
    if (!size || `${size.w}x${size.h}` !== icon.sizes) bad.push(`${icon.src} (${size ? size.w + "x" + size.h : "not a PNG"})`);
    else kinds.add(`${icon.purpose} ${icon.sizes}`);
  }
  const wanted = ["any 192x192", "any 512x512", "maskable 192x192", "maskable 512x512"];
  check("installable: the icons are served in their sizes, maskable ones too", !bad.length && wanted.every((k) => kinds.has(k)),
    bad.length ? bad.join(", ") : [...kinds].join(", "));
  check("installable: no page errors", errors.length === 0, errors.slice(0, 3).join(" | "));

  // The icon as a phone's launcher shows it: the maskable one under a round mask, with its name.
  const icon = fs.readFileSync(path.join(siteDir, "icon-maskable-512.png")).toString("base64");
  const plain = fs.readFileSync(path.join(siteDir, "icon-192.png")).toString("base64");
  const home = await context.newPage();
  await home.setViewportSize({ width: 420, height: 260 });
  await home.setContent(`<body style="margin:0;background:linear-gradient(160deg,#2d3f73,#141a30);font:600 15px system-ui,sans-serif;color:#fff;display:flex;gap:42px;justify-content:center;align-items:center;height:100vh">
    <figure style="margin:0;text-align:center"><img src="data:image/png;base64,${icon}" style="width:120px;height:120px;border-radius:50%;box-shadow:0 4px 14px #0008"><figcaption style="margin-top:10px">Ragfight</figcaption></figure>
    <figure style="margin:0;text-align:center"><img src="data:image/png;base64,${plain}" style="width:120px;height:120px;border-radius:26px;box-shadow:0 4px 14px #0008"><figcaption style="margin-top:10px">Ragfight</figcaption></figure></body>`);
  await screenshot(home, "web-app-icon.png", true);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// ---- offline: one visit, then a reload with the network cut opens the menu and plays a level ----
async function offline(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const { page, errors } = await openGame(context, base);
  const kept = await offlineCopyKept(page);
  const build = await page.evaluate(() => window.ragfight.build);
  check("offline: the first visit keeps an offline copy named after the build", kept && /^[0-9a-f]{16}$/.test(build || ""),
    `build ${build}, caches ${(await cacheNames(page)).join(", ")}`);
  await context.setOffline(true);
  await page.reload();
  await started(page);
  const state = await page.evaluate(() => window.ragfight);
  // A file the copy does not hold must fail: the network is really cut. (The browser logs that
  // failed request as an error of its own, which is not the game's.)
  const errorsBefore = errors.length;
  const cut = await page.evaluate(() => fetch("/not-kept-" + Date.now()).then(() => "reached the server", () => "cut"));
  await page.waitForTimeout(300);
  errors.splice(errorsBefore, errors.length - errorsBefore, ...errors.slice(errorsBefore).filter((e) => !/Failed to load resource/.test(e)));
  check("offline: with the network cut, a reload opens the menu", state.started && !state.failed && cut === "cut",
    state.failed || `first frame after ${state.firstFrameMs} ms offline (a file not kept: ${cut})`);
  // Through the menu to the first level, as a player would.
  await closeDaily(page, false);
  let path_ = [];
  for (const p of ["/Canvas/GUIStart/Buttons/BtnPlay", "/Canvas/GUIContinue/Card/BtnCampaign",
    "/Canvas/GUISelectMode/Modes/Mode_Classic/bttnMode", "/Canvas/GUISelect/Levels/Level1"]) {
    if (!(await press(page, p, false))) break;
    path_.push(p.split("/").pop());
  }
  // The level's first start: the tutorial's DONE, then FIGHT! once the fade-in lets it through.
  for (const p of ["/canvasTutorial/Card/BtnDone", "/GUIManager/CanvasPanels/MissionPanel/Card/BtnStart"]) {
    await waitFor(page, (q) => !!window.ragfight.screenRect(q), p, 15000);
    await page.waitForTimeout(1500);
    if (!(await press(page, p, false))) break;
    path_.push(p.split("/").pop());
  }
  const inFight = await waitFor(page, () => !!window.ragfight.screenRect("/GUIManager/CanvasHUD/btnPause"), null, 30000);
  const costsBefore = await page.evaluate(() => window.ragfight.frameCosts.length);
  await page.waitForTimeout(4000);
  const costsAfter = await page.evaluate(() => window.ragfight.frameCosts.length);
  await screenshot(page, "web-offline-level.png", false);
  check("offline: a level plays with no network", inFight && costsAfter > costsBefore && path_.length === 6,
    `pressed ${path_.join(" > ")}; the fight's HUD ${inFight ? "shows" : "never showed"}; frame reports ${costsBefore} then ${costsAfter}`);
  check("offline: no page errors", errors.length === 0, errors.slice(0, 3).join(" | "));
  await context.close();
}

// ---- a new build: fetched in the background, offered with RESTART, never swapped by itself ----
async function update(browser, siteDir) {
  let newBuild = null; // set: the server has a new build of that name
  const oldBuild = (/<meta name="ragfight-build" content="([0-9a-f]+)"/.exec(fs.readFileSync(path.join(siteDir, "index.html"), "utf8")) || [])[1];
  const server = await serve(siteDir, (name, bytes) => {
    if (!newBuild || !oldBuild || !["index.html", "service-worker.js"].includes(name)) return bytes;
    return Buffer.from(bytes.toString("utf8").split(oldBuild).join(newBuild));
  });
  const base = `http://127.0.0.1:${server.address().port}`;
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  try {
    const { page, errors } = await openGame(context, base);
    await offlineCopyKept(page);
    newBuild = "0123456789abcdef";
    // The next start looks for a new build as every start does, and keeps playing the old one.
    await page.reload();
    await started(page);
    await page.evaluate(() => (window.sameGame = true));
    const offered = await waitFor(page, () => window.ragfight.updateReady, null, 60000);
    const strip = await page.evaluate(() => {
      const e = document.getElementById("update");
      const r = e.getBoundingClientRect();
      return { shown: !e.classList.contains("hidden"), text: [...e.children].map((c) => c.textContent.trim()).join(" "), h: r.height, w: r.width, top: r.top };
    });
    await screenshot(page, "web-update-strip.png", true);
    check("update: a new build is fetched in the background and offered in a small strip",
      offered && strip.shown && strip.text === "A new version is ready: RESTART" && strip.h <= 56 && strip.top >= 0,
      `"${strip.text}", ${Math.round(strip.w)}x${Math.round(strip.h)} px`);
    // Nothing is swapped while the game runs: the same page, the old build, both caches there.
    const frames0 = await page.evaluate(() => window.ragfight.frameCosts.length);
    await page.waitForTimeout(3000);
    const running = await page.evaluate(() => ({ same: window.sameGame === true, build: window.ragfight.build, frames: window.ragfight.frameCosts.length }));
    const both = await cacheNames(page);
    check("update: the running game is left alone until RESTART",
      running.same && running.build === oldBuild && running.frames > frames0 && both.includes("ragfight-" + oldBuild) && both.includes("ragfight-" + newBuild),
      `build ${running.build}, caches ${both.join(", ")}`);
    // RESTART: the new build takes over, the page starts again on it, the old cache goes.
    const box = await page.evaluate(() => { const r = document.getElementById("restart").getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; });
    const reloaded = page.waitForEvent("load", { timeout: 30000 }).then(() => true, () => false);
    await page.touchscreen.tap(box.x, box.y);
    const didReload = await reloaded;
    await started(page);
    await waitFor(page, async (b) => (await caches.keys()).join() === "ragfight-" + b, newBuild, 20000);
    const after = await page.evaluate(async () => ({ build: window.ragfight.build, caches: await caches.keys(), strip: !document.getElementById("update").classList.contains("hidden") }));
    check("update: RESTART starts the new build and deletes the old cache",
      didReload && after.build === newBuild && after.caches.length === 1 && after.caches[0] === "ragfight-" + newBuild && !after.strip,
      `build ${after.build}, caches ${after.caches.join(", ")}`);
    check("update: no page errors", errors.length === 0, errors.slice(0, 3).join(" | "));
  } finally {
    await context.close();
    server.close();
  }
}

// ---- a phone: the upright hint, full screen on the first tap, the safe-area insets ----
async function phone(browser, base) {
  {
    // Upright in a demo fight, no tap yet.
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const { page, errors } = await openGame(context, base, "?autoplay=1&scene=Arena&seed=7");
    const hint = () => page.evaluate(() => ({ shown: !document.getElementById("turn").classList.contains("hidden"), text: document.getElementById("turn").textContent.trim(), state: window.ragfight.portraitHint }));
    const upright = await hint();
    await page.waitForTimeout(8000);
    await screenshot(page, "web-portrait-hint.png", true);
    check("portrait: a phone held upright shows the game and the hint to turn it", upright.shown && upright.text === "Turn your phone for the best view",
      `"${upright.text}" (${upright.state})`);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(500);
    const turned = await hint();
    check("portrait: the hint goes when the phone is turned", !turned.shown && turned.state === "turned", turned.state);
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForTimeout(300);
    check("portrait: and does not come back", !(await hint()).shown);
    const second = await context.newPage();
    await second.goto(base + "/");
    await started(second);
    await second.touchscreen.tap(200, 60);
    await second.waitForTimeout(300);
    const tapped = await second.evaluate(() => ({ shown: !document.getElementById("turn").classList.contains("hidden"), state: window.ragfight.portraitHint }));
    check("portrait: the hint goes when the screen is tapped", !tapped.shown && tapped.state === "tapped", tapped.state);
    check("portrait: no page errors", errors.length === 0, errors.slice(0, 3).join(" | "));
    await context.close();
  }
  {
    // A desktop window, however tall, has no hint and no full screen on a click.
    const context = await browser.newContext({ viewport: { width: 600, height: 900 } });
    const { page } = await openGame(context, base);
    await page.mouse.click(300, 100);
    await page.waitForTimeout(300);
    const s = await page.evaluate(() => ({ hint: window.ragfight.portraitHint, fullScreen: window.ragfight.fullScreen, el: !!document.fullscreenElement }));
    check("desktop: no upright hint and no full screen on a click", s.hint === null && s.fullScreen === null && !s.el, JSON.stringify(s));
    await context.close();
  }
  {
    // Sideways in a demo fight: the first tap, on the fight's clock (no button there).
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
    const { page, errors } = await openGame(context, base, "?autoplay=1&scene=Arena&seed=7");
    await page.waitForTimeout(1000);
    const clock = await rect(page, "/GUIManager/CanvasHUD/GUIPlay/TimeBox");
    await page.touchscreen.tap(clock ? clock.x + clock.w / 2 : 422, clock ? clock.y + clock.h / 2 : 30);
    await waitFor(page, () => window.ragfight.fullScreen !== null && window.ragfight.orientationLock !== null, null, 5000);
    const s = await page.evaluate(() => ({ fullScreen: window.ragfight.fullScreen, lock: window.ragfight.orientationLock, el: !!document.fullscreenElement }));
    await page.waitForTimeout(7000);
    await screenshot(page, "web-fullscreen-landscape.png", true);
    check("full screen: the first tap asks for full screen and a landscape lock", s.fullScreen === "entered" && s.el && s.lock !== null,
      `full screen ${s.fullScreen}, landscape lock ${s.lock}`);
    const persisted = await page.evaluate(() => window.ragfight.storagePersisted);
    check("storage: the page asks for storage that is kept for good", persisted === true || persisted === false, `granted: ${persisted}`);
    check("full screen: no page errors", errors.length === 0, errors.slice(0, 3).join(" | "));
    await context.close();
  }
  {
    // A phone sideways with a notch on the left and the home indicator below: the game draws
    // inside the safe area, and the HUD and the joystick with it.
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const insets = { top: 0, left: 47, right: 47, bottom: 21 };
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    const errors = [];
    page.on("pageerror", (e) => errors.push("page error: " + e.message));
    await page.goto(base + "/?autoplay=1&scene=Arena&seed=7");
    await started(page);
    await page.waitForTimeout(6000);
    const box = await canvasBox(page);
    const parts = {
      timer: "/GUIManager/CanvasHUD/GUIPlay/TimeBox",
      pause: "/GUIManager/CanvasHUD/btnPause",
      coins: "/GUIManager/CanvasHUD/Coins",
      joystick: "/GUIManager/CanvasHUD/GUIPlay/canvasJoyLeft/Base",
    };
    const outside = [], seen = [];
    for (const [name, p] of Object.entries(parts)) {
      const r = await rect(page, p);
      if (!r) { outside.push(name + " missing"); continue; }
      const x = box.x + r.x, y = box.y + r.y;
      const inside = x >= insets.left - 0.5 && y >= insets.top - 0.5 && x + r.w <= box.pageW - insets.right + 0.5 && y + r.h <= box.pageH - insets.bottom + 0.5;
      (inside ? seen : outside).push(`${name} ${Math.round(x)},${Math.round(y)} ${Math.round(r.w)}x${Math.round(r.h)}`);
    }
    await screenshot(page, "web-safe-area.png", false);
    // A tap lands where the button is drawn, the canvas moved off the page's corner.
    const paused = (await press(page, parts.pause, true)) &&
      (await waitFor(page, () => !!window.ragfight.screenRect("/GUIManager/CanvasPanels/PausePanel/Card/BtnResume"), null, 5000));
    check("safe area: a tap on the pause button, inside the insets, pauses the fight", paused);
    const fits = Math.abs(box.x - insets.left) < 1 && Math.abs(box.y - insets.top) < 1 &&
      Math.abs(box.w - (box.pageW - insets.left - insets.right)) < 1 && Math.abs(box.h - (box.pageH - insets.top - insets.bottom)) < 1;
    check("safe area: the game draws inside the insets", fits, `canvas ${box.x},${box.y} ${box.w}x${box.h} on a ${box.pageW}x${box.pageH} page`);
    check("safe area: the HUD and the joystick are clear of the notch and the home indicator", outside.length === 0,
      outside.length ? "outside: " + outside.join(", ") : seen.join(", "));
    check("safe area: no page errors", errors.length === 0, errors.slice(0, 3).join(" | "));
    await context.close();
  }
}

// ---- EXPORT / IMPORT PROGRESS ----
async function progress(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true });
  const { page, errors, log } = await openGame(context, base);
  const storeFile = () => page.evaluate(() => { try { return new TextDecoder().decode(FS.readFile("/data/settings.json")); } catch (e) { return null; } });
  const musicKept = async () => { const t = await storeFile(); return t ? (JSON.parse(t).values.MUSIC || {}).i : undefined; };
  const replay = () => page.evaluate(() => { try { return new TextDecoder().decode(FS.readFile("/data/replays/match-1.json")); } catch (e) { return null; } });
  // A kept replay in the data folder, as the game keeps them.
  await page.evaluate(() => { try { FS.mkdir("/data/replays"); } catch (e) {} FS.writeFile("/data/replays/match-1.json", "{\"kept\": 1}"); });
  await closeDaily(page, false);
  await press(page, "/Canvas/GUIStart/Buttons/BtnOptions", false);
  // EXPORT: a download of one file with the whole save.
  const download = page.waitForEvent("download", { timeout: 15000 }).catch(() => null);
  await press(page, "/Canvas/GUIOptions/Card/Progress/BtnExport", false);
  const file = await download;
  let exported = null, exportedText = "";
  if (file) {
    const saved = path.join(outDir, "web-progress-export.json");
    await file.saveAs(saved);
    exportedText = fs.readFileSync(saved, "utf8");
    try { exported = JSON.parse(exportedText); } catch (e) {}
  }
  const values = exported && exported.settings && exported.settings.values;
  check("progress: EXPORT downloads one file with the whole save",
    !!file && file.suggestedFilename() === "ragfight-progress.json" && exported && exported.ragfightProgress === 1 && values && "COIN" in values && "MUSIC" in values &&
      exported.files.length === 1 && exported.files[0].path === "replays/match-1.json",
    file ? `${file.suggestedFilename()}, ${values ? Object.keys(values).length : 0} values, files: ${exported ? exported.files.map((f) => f.path).join(", ") : "?"}` : "no download");
  if (!exported) return context.close();

  const importFile = async (name, text) => {
    const chooser = page.waitForEvent("filechooser", { timeout: 15000 }).catch(() => null);
    await press(page, "/Canvas/GUIOptions/Card/Progress/BtnImport", false);
    const c = await chooser;
    if (!c) return false;
    await c.setFiles({ name, mimeType: "application/json", buffer: Buffer.from(text) });
    return true;
  };
  // A hostile file: coins raised by hand (the checksum no longer matches), a replay aimed out
  // of its folder. Refused with the reason, and the save keeps every byte.
  const before = await storeFile();
  // (Edited as text: a JSON round trip in JavaScript would write 1.0 as 1, which the checks
  // rightly take for an edit.)
  const richer = exportedText.replace(/("COIN":\s*\{\s*"i":\s*)\d+/, "$1999999");
  const escaping = exportedText.replace(/"path":\s*"replays\/match-1\.json"/, '"path": "replays/../settings.json"');
  for (const [what, text, words] of [["coins raised by hand", richer, /\/settings\/checksum/],
    ["a replay aimed at the settings file", escaping, /\/files\/0\/path/], ["not a progress file", "<html></html>", /parse error/]]) {
    const lines = log.length;
    const picked = await importFile("hostile.json", text);
    await page.waitForTimeout(1500);
    const said = log.slice(lines).find((l) => /Progress: not imported, nothing changed: hostile\.json: /.test(l)) || "";
    const after = await storeFile();
    check(`progress: a hostile file (${what}) is refused and changes nothing`, picked && words.test(said) && after === before,
      said || (picked ? "no refusal in the log" : "no file chooser"));
  }
  await screenshot(page, "web-progress-refused.png", false);
  // The save changes (MUSIC off, the replay gone), then the exported file brings it back and the
  // menu restarts.
  await press(page, "/Canvas/GUIOptions/Card/Rows/MUSIC/Toggle", false);
  await page.evaluate(() => FS.unlink("/data/replays/match-1.json"));
  const changed = await musicKept();
  const lines = log.length;
  await importFile("ragfight-progress.json", exportedText);
  await page.waitForTimeout(3000);
  const imported = log.slice(lines).some((l) => /Progress: imported from ragfight-progress\.json/.test(l));
  const restored = await musicKept();
  // Kept in the browser's storage: a reload finds it.
  await page.reload();
  await started(page);
  const reloaded = await musicKept();
  const replayBack = await replay();
  check("progress: IMPORT of an exported file puts the save back, kept across a reload",
    changed === 0 && imported && restored === values.MUSIC.i && reloaded === values.MUSIC.i && replayBack === '{"kept": 1}',
    `MUSIC exported ${values.MUSIC.i}, changed to ${changed}, after the import ${restored}, after a reload ${reloaded}; the replay after a reload: ${replayBack}`);
  const unexpected = errors.filter((e) => !/Progress:/.test(e));
  check("progress: no page errors", unexpected.length === 0, unexpected.slice(0, 3).join(" | "));
  await context.close();
}

(async () => {
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchChromium();
  const only = process.env.RAGFIGHT_WEB_TEST_ONLY || "";
  const want = (name) => !only || only.split(",").includes(name);
  try {
    if (want("installable")) await installable(browser, base);
    if (want("offline")) await offline(browser, base);
    if (want("update")) await update(browser, siteDir);
    if (want("phone")) await phone(browser, base);
    if (want("progress")) await progress(browser, base);
  } catch (e) {
    check("the app test ran to its end", false, e.stack || String(e));
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`app-test: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})();
