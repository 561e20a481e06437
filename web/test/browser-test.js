// The browser test of the web build: serves build/web/ on 127.0.0.1, opens it in headless
// Chromium and checks what a player would see and do.
//
//   node web/test/browser-test.js BUILD_WEB_DIR CONTENT_DIR OUT_DIR
//
// Needs playwright-core (found through NODE_PATH) and Chromium (RAGFIGHT_CHROMIUM, or
// `chromium` on PATH). Prints one line per check and a closing "N passed, N failed" line;
// exits non-zero when a check failed. Screenshots go to OUT_DIR.
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { serve, launchChromium } = require("./harness");
const load = require("./load-figures");

const [siteDir, contentDir, outDir] = process.argv.slice(2);
if (!siteDir || !contentDir || !outDir) {
  console.error("usage: browser-test.js BUILD_WEB_DIR CONTENT_DIR OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const START_TIMEOUT_MS = 90000;
// The demo taps FIGHT! once the level's fade-in lets a tap through, then the countdown runs
// four seconds: the fight is well under way after eight.
const FIGHT_MS = 8000;

// ---- PNG decoding (8-bit RGB or RGBA, not interlaced: what Chromium's screenshots are) ----
function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString("ascii", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error("unsupported PNG");
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error("unsupported PNG colour type " + data[9]);
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 3; k++) px[(y * width + x) * 3 + k] = line[x * channels + k];
    prev = line;
  }
  return { width, height, px };
}

function hexColor(text) {
  const m = /#([0-9a-fA-F]{6})/.exec(text || "");
  return m ? [0, 2, 4].map((i) => parseInt(m[1].substr(i, 2), 16)) : null;
}

const near = (img, i, color, tolerance) =>
  Math.abs(img.px[i * 3] - color[0]) <= tolerance && Math.abs(img.px[i * 3 + 1] - color[1]) <= tolerance &&
  Math.abs(img.px[i * 3 + 2] - color[2]) <= tolerance;

// Pixels within `tolerance` of `color` (each channel), with their centroid, in rows top to
// bottom (the HUD's dark panels along the top share the player's near-black).
function colorStats(img, color, tolerance = 24, top = 0, bottom = img.height) {
  let n = 0, sx = 0, sy = 0;
  for (let i = top * img.width; i < img.width * bottom; i++) {
    if (near(img, i, color, tolerance)) {
      n++;
      sx += i % img.width;
      sy += Math.floor(i / img.width);
    }
  }
  return { count: n, share: n / (img.width * img.height), x: n ? sx / n : NaN, y: n ? sy / n : NaN };
}

// The most common colour among the pixels not near any of `except`.
function dominantColor(img, except = []) {
  const counts = new Map();
  for (let i = 0; i < img.width * img.height; i += 3) {
    if (except.some((c) => near(img, i, c, 12))) continue;
    const key = (img.px[i * 3] << 16) | (img.px[i * 3 + 1] << 8) | img.px[i * 3 + 2];
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let best = 0, bestCount = -1;
  for (const [key, n] of counts) if (n > bestCount) [best, bestCount] = [key, n];
  return [best >> 16, (best >> 8) & 255, best & 255];
}

// The rows in which `color` covers at least a tenth of the width: where the room is drawn.
function rowsOf(img, color, tolerance = 12) {
  let top = -1, bottom = -1;
  for (let y = 0; y < img.height; y++) {
    let n = 0;
    for (let x = 0; x < img.width; x++) if (near(img, y * img.width + x, color, tolerance)) n++;
    if (n >= img.width / 10) {
      if (top < 0) top = y;
      bottom = y + 1;
    }
  }
  return top < 0 ? null : { top, bottom };
}

function distinctColors(img) {
  const seen = new Set();
  for (let i = 0; i < img.width * img.height; i += 7)
    seen.add(((img.px[i * 3] >> 4) << 8) | ((img.px[i * 3 + 1] >> 4) << 4) | (img.px[i * 3 + 2] >> 4));
  return seen.size;
}

// The colours the content gives the arena and the fighters.
function readJson(rel) {
  try {
    return fs.readFileSync(path.join(contentDir, rel), "utf8");
  } catch (e) {
    return "";
  }
}
const colorOf = (rel, key) => hexColor((new RegExp(`"${key}"\\s*:\\s*"(#[0-9a-fA-F]{6})`).exec(readJson(rel)) || [])[1]);
const COLORS = {
  // What the camera clears to: the world beyond the room (above and below it on a tall page).
  clear: colorOf("prefabs/match/camera.json", "backgroundColor"),
  // The building around the room: the masonry and foundation a view beyond the walls shows.
  exterior: [...new Set(readJson("prefabs/arena/exterior.json").match(/#[0-9a-fA-F]{6}/g) || [])].map(hexColor),
  player: colorOf("prefabs/fighters/player.json", "colorNormal"),
  enemies: ["enemy_basic", "enemy_heavy"].map((p) => colorOf(`prefabs/fighters/${p}.json`, "colorNormal")).filter(Boolean),
};
const LOADING = [0x10, 0x14, 0x1c]; // the page's own colour behind the loading text

// ---- checks ----
let passed = 0, failed = 0;
const figures = {};
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? " - " + detail : ""}`);
}

// Opens `query` and collects the page's errors; resolves once the first frame is drawn or the
// page has said why it cannot run.
async function openGame(context, base, query, expectStart = true) {
  const page = await context.newPage();
  const errors = [];
  const log = [];
  page.on("pageerror", (e) => errors.push("page error: " + e.message));
  page.on("console", (m) => {
    log.push(m.text());
    if (m.type() === "error") errors.push("console error: " + m.text());
  });
  // Started, or told why not, as the page's log says. (Not by asking the page: every script the
  // driver runs in it counts as a gesture of the player's, and sound made after one may play
  // at once.)
  const ready = new Promise((resolve) =>
    page.on("console", (m) => {
      if (/^ragfight: first frame/.test(m.text()) || (m.type() === "error" && /^ragfight: /.test(m.text()))) resolve();
    })
  );
  const t0 = Date.now();
  await page.goto(base + "/" + query);
  if (expectStart) {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`the page ${query || "/"} neither started nor failed in ${START_TIMEOUT_MS} ms`)), START_TIMEOUT_MS);
    });
    await Promise.race([ready, late]).finally(() => clearTimeout(timer));
  }
  return { page, errors, log, loadMs: Date.now() - t0 };
}

// Screen rectangles (CSS pixels) from window.ragfight.screenRect.
const insideScreen = (r) => r.x >= -0.5 && r.y >= -0.5 && r.x + r.w <= r.screenWidth + 0.5 && r.y + r.h <= r.screenHeight + 0.5;
const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
const rectText = (r) => `${Math.round(r.x)},${Math.round(r.y)} ${Math.round(r.w)}x${Math.round(r.h)}`;
const HUD_PARTS = {
  timer: "/GUIManager/CanvasHUD/GUIPlay/TimeBox",
  pause: "/GUIManager/CanvasHUD/btnPause",
  coins: "/GUIManager/CanvasHUD/Coins",
  joystick: "/GUIManager/CanvasHUD/GUIPlay/canvasJoyLeft/Base",
};
// The title screen's buttons and, after PLAY, the next panel's.
const TITLE_BUTTONS = ["BtnPlay", "BtnShop", "BtnBoosters", "BtnOptions", "BtnExit"].map((b) => "/Canvas/GUIStart/Buttons/" + b)
  .concat(["/Canvas/GUIStart/BtnGift", "/Canvas/TopBar/BtnMoreCoins", "/Canvas/TopBar/Coins"]);
const PLAY_BUTTONS = ["BtnContinue", "BtnCampaign", "BtnEndless", "Btn2Player", "BtnCreate"].map((b) => "/Canvas/GUIContinue/Card/" + b)
  .concat(["/Canvas/GUIContinue/BtnBack"]);
const MODE_CARDS = ["Classic", "Hazard", "Brawl", "Boss"].map((m) => `/Canvas/GUISelectMode/Modes/Mode_${m}`);
const LEVEL_BUTTONS = Array.from({ length: 15 }, (_, i) => `/Canvas/GUISelect/Levels/Level${i + 1}`);
async function offScreen(page, paths) {
  const bad = [];
  for (const p of paths) {
    const r = await page.evaluate((q) => window.ragfight.screenRect(q), p);
    if (!r) bad.push(p.split("/").pop() + " (missing)");
    else if (!insideScreen(r)) bad.push(`${p.split("/").pop()} at ${rectText(r)}`);
  }
  return bad;
}

async function fight(browser, base, name, viewport) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1, hasTouch: viewport.width < viewport.height });
  const { page, errors } = await openGame(context, base, "?autoplay=1&scene=Arena&seed=7");
  const state = await page.evaluate(() => window.ragfight);
  check(`${name}: the game starts`, state.started && !state.failed, state.failed || `first frame after ${state.firstFrameMs} ms`);
  figures[name + " first frame ms"] = state.firstFrameMs;
  await page.waitForTimeout(FIGHT_MS);
  const file = path.join(outDir, `web-${name}.png`);
  await page.screenshot({ path: file });
  const img = decodePng(fs.readFileSync(file));
  check(`${name}: the canvas fills the page`, img.width === viewport.width && img.height === viewport.height, `${img.width}x${img.height}`);
  const colours = distinctColors(img);
  check(`${name}: the picture is not blank`, colours >= 8, `${colours} colour groups`);
  // The room: the most common colour once the camera's clear colour (the world outside the
  // room) and the page's loading colour are left out, over a good part of the picture.
  const room = dominantColor(img, [COLORS.clear, LOADING, ...COLORS.exterior].filter(Boolean));
  const roomShare = colorStats(img, room, 12).share;
  const rows = rowsOf(img, room);
  check(`${name}: the arena's room shows`, roomShare > 0.15 && !!rows,
    `rgb(${room.join(",")}) covers ${(roomShare * 100).toFixed(1)}% of the picture` + (rows ? `, rows ${rows.top} to ${rows.bottom}` : ""));
  // Fighters: the player's and the enemies' colours inside the room, below the HUD band (the
  // HUD's dark panels and the clear colour are near the player's). A portrait page shows a
  // narrower slice of the arena, so there any fighter counts; sideways both sides must show.
  const top = Math.max(rows ? rows.top : 0, Math.round(img.height * 0.15));
  const bottom = rows ? rows.bottom : img.height;
  const player = COLORS.player ? colorStats(img, COLORS.player, 12, top, bottom).count : 0;
  const enemies = COLORS.enemies.reduce((s, c) => s + colorStats(img, c, 20, top, bottom).count, 0);
  if (viewport.width > viewport.height) {
    check(`${name}: the player's fighter shows`, player >= 40, `${player} pixels`);
    check(`${name}: enemy fighters show`, enemies >= 40, `${enemies} pixels`);
  } else {
    check(`${name}: fighters show`, player + enemies >= 80, `${player} player and ${enemies} enemy pixels`);
  }
  // The HUD at this shape: every part on screen whole, none over another.
  const hud = {};
  for (const [part, p] of Object.entries(HUD_PARTS)) hud[part] = await page.evaluate((q) => window.ragfight.screenRect(q), p);
  const missing = Object.keys(hud).filter((k) => !hud[k]);
  const off = Object.keys(hud).filter((k) => hud[k] && !insideScreen(hud[k]));
  const parts = Object.keys(hud).filter((k) => hud[k]);
  const overlaps = [];
  for (let i = 0; i < parts.length; i++)
    for (let j = i + 1; j < parts.length; j++) if (overlap(hud[parts[i]], hud[parts[j]])) overlaps.push(`${parts[i]}/${parts[j]}`);
  check(`${name}: the HUD is on screen, nothing over anything`, !missing.length && !off.length && !overlaps.length,
    [missing.length ? "missing " + missing.join(",") : "", off.length ? "off screen " + off.join(",") : "", overlaps.length ? "overlapping " + overlaps.join(",") : ""]
      .filter(Boolean).join("; ") || parts.map((k) => `${k} ${rectText(hud[k])}`).join(", "));
  const after = await page.evaluate(() => window.ragfight);
  figures[name + " frame cost ms"] = after.frameCosts;
  check(`${name}: no page errors`, errors.length === 0, errors.slice(0, 3).join(" | "));
  await context.close();
}

// The menus at one shape: from the title screen through PLAY, CAMPAIGN and a mode to its level
// list, each panel's buttons on screen whole; taps where the buttons are drawn (a touch on a
// phone, a click on a desktop). Screenshots web-NAME-menu.png and web-NAME-levels.png.
async function menus(browser, base, name, viewport) {
  const phone = viewport.width < viewport.height;
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1, hasTouch: phone, isMobile: phone });
  const { page, errors } = await openGame(context, base, "");
  const rect = (p) => page.evaluate((q) => window.ragfight.screenRect(q), p);
  const tap = async (p) => {
    const r = await rect(p);
    if (!r) return false;
    if (phone) await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
    else await page.mouse.click(r.x + r.w / 2, r.y + r.h / 2);
    await page.waitForTimeout(1200);
    return true;
  };
  await page.waitForTimeout(1000);
  const daily = await rect("/Canvas/winDaily/Card");
  if (daily) {
    check(`${name} menus: the daily reward card is on screen`, insideScreen(daily), rectText(daily));
    await page.screenshot({ path: path.join(outDir, `web-${name}-daily.png`) });
    await tap("/Canvas/winDaily/Card/BtnClose");
  }
  await page.screenshot({ path: path.join(outDir, `web-${name}-menu.png`) });
  const steps = [
    ["the title screen", TITLE_BUTTONS, "/Canvas/GUIStart/Buttons/BtnPlay"],
    ["the play panel", PLAY_BUTTONS, "/Canvas/GUIContinue/Card/BtnCampaign"],
    ["the campaign's modes", MODE_CARDS, "/Canvas/GUISelectMode/Modes/Mode_Classic/bttnMode"],
    ["the level list", LEVEL_BUTTONS.concat(["/Canvas/GUISelect/BtnBack"]), null],
  ];
  for (const [what, paths, next] of steps) {
    const bad = await offScreen(page, paths);
    check(`${name} menus: ${what} is on screen whole`, bad.length === 0, bad.length ? bad.slice(0, 4).join(", ") : `${paths.length} parts`);
    if (next && !(await tap(next))) break;
  }
  await page.screenshot({ path: path.join(outDir, `web-${name}-levels.png`) });
  check(`${name} menus: no page errors`, errors.length === 0, errors.slice(0, 3).join(" | "));
  await context.close();
}

// The game's sound output (SDL's AudioContext) as the page reports it: its state, the gesture
// after which it started, and whether its clock moves over a short while. Browsers keep it
// suspended, its clock standing, until the first touch, click or key.
async function audioClock(page) {
  return page.evaluate(async () => {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return { state: window.ragfight.sound(), advanced: 0, startedBy: window.ragfight.soundStartedBy };
    const t0 = ctx.currentTime;
    await new Promise((r) => setTimeout(r, 400));
    return { state: window.ragfight.sound(), advanced: ctx.currentTime - t0, startedBy: window.ragfight.soundStartedBy };
  });
}
const describeClock = (c) => `${c.state}, clock moved ${c.advanced.toFixed(3)} s in 0.4 s, started by ${c.startedBy || "nothing yet"}`;
// Silent and standing before the gesture; playing after it, started by one of `gestures`, and
// the page's log says so.
function soundWaitedForGesture(before, after, gestures, log) {
  const line = log.find((l) => /^ragfight: sound started/.test(l)) || "";
  return {
    ok: before.state === "suspended" && before.advanced === 0 && !before.startedBy &&
      after.state === "running" && after.advanced > 0.1 && gestures.includes(after.startedBy) &&
      gestures.some((g) => line === "ragfight: sound started after the first " + g),
    detail: `before: ${describeClock(before)}; after: ${describeClock(after)}; log: ${line || "no sound line"}`,
  };
}

async function touch(browser, base) {
  const viewport = { width: 390, height: 844 };
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1, hasTouch: true, isMobile: true });

  // A button on the title screen, tapped where it is drawn.
  {
    const { page, errors, log } = await openGame(context, base, "");
    await page.waitForTimeout(1000);
    const soundBefore = await audioClock(page); // no touch yet
    // A first launch greets the player with the daily reward: on screen whole, closed by a tap.
    const daily = await page.evaluate(() => window.ragfight.screenRect("/Canvas/winDaily/Card"));
    if (daily) {
      const close = await page.evaluate(() => window.ragfight.screenRect("/Canvas/winDaily/Card/BtnClose"));
      if (close) {
        await page.touchscreen.tap(close.x + close.w / 2, close.y + close.h / 2);
        await page.waitForTimeout(1000);
      }
    }
    const play = await page.evaluate(() => window.ragfight.screenRect("/Canvas/GUIStart/Buttons/BtnPlay"));
    const before = await page.evaluate(() => window.ragfight.screenRect("/Canvas/GUIContinue"));
    check("touch: the title screen's play button is on screen", !!play, play ? `${Math.round(play.x)},${Math.round(play.y)} ${Math.round(play.w)}x${Math.round(play.h)}` : "no /Canvas/GUIStart/Buttons/BtnPlay");
    if (play) {
      await page.touchscreen.tap(play.x + play.w / 2, play.y + play.h / 2);
      await page.waitForTimeout(1500);
      const after = await page.evaluate(() => window.ragfight.screenRect("/Canvas/GUIContinue"));
      check("touch: tapping play opens the next panel", !before && !!after, `panel before: ${!!before}, after: ${!!after}`);

      const soundAfter = await audioClock(page);
      const sound = soundWaitedForGesture(soundBefore, soundAfter, ["touchend", "pointerup", "pointerdown"], log);
      check("touch: sound waits for the first touch and then plays", sound.ok, sound.detail);
      await page.screenshot({ path: path.join(outDir, "web-touch-button.png") });
    }
    check("touch (title screen): no page errors", errors.length === 0, errors.slice(0, 3).join(" | "));
    await page.close();
  }

  await context.close();

  // The on-screen joystick steers the fighter in the sandbox, on a phone held sideways.
  {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    const { page, errors } = await openGame(context, base, "?scene=Sandbox&seed=3");
    await page.waitForTimeout(1500);
    const stick = await page.evaluate(() => window.ragfight.screenRect("/Canvas/Joystick/Base"));
    check("touch: the joystick is on screen", !!stick, stick ? `${Math.round(stick.x)},${Math.round(stick.y)}` : "no /Canvas/Joystick/Base");
    if (stick && COLORS.player) {
      const shot = async (name) => {
        const file = path.join(outDir, name);
        await page.screenshot({ path: file });
        return colorStats(decodePng(fs.readFileSync(file)), COLORS.player, 12, 60);
      };
      // The keyboard first, away from the enemies standing to the right: a fighter the joystick
      // has run into them gets knocked down, and a fighter on the floor hardly moves.
      const rested = await shot("web-keys-before.png");
      await page.keyboard.down("ArrowLeft");
      await page.waitForTimeout(1500);
      const left = await shot("web-keys-left.png");
      await page.keyboard.up("ArrowLeft");
      const kx = left.x - rested.x;
      check("keyboard: holding the left arrow moves the fighter left", kx < -15, `fighter centre moved ${kx.toFixed(0)} px`);
      await page.waitForTimeout(500);
      // Then the joystick steers the same fighter back.
      const start = await shot("web-touch-before.png");
      const cdp = await context.newCDPSession(page);
      const cx = stick.x + stick.w / 2, cy = stick.y + stick.h / 2;
      const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(cx, cy) });
      for (let i = 1; i <= 10; i++) {
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(cx + i * 8, cy) });
        await page.waitForTimeout(30);
      }
      await page.waitForTimeout(1500);
      const moved = await shot("web-touch-joystick.png");
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      const dx = moved.x - start.x;
      check("touch: dragging the joystick right moves the fighter right", dx > 15, `fighter centre moved ${dx.toFixed(0)} px`);
    }
    check("touch (sandbox): no page errors", errors.length === 0, errors.slice(0, 3).join(" | "));
    await context.close();
  }
}

// Settings survive a reload, and a damaged settings file is recovered from.
async function settings(browser, base) {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 }, deviceScaleFactor: 1 });
  const first = await openGame(context, base, "?scene=Menu");
  {
    await first.page.waitForTimeout(800);
    const before = await audioClock(first.page);
    await first.page.keyboard.press("a");
    await first.page.waitForTimeout(300);
    const after = await audioClock(first.page);
    const sound = soundWaitedForGesture(before, after, ["keydown"], first.log);
    check("keyboard: sound waits for the first key and then plays", sound.ok, sound.detail);
  }
  await first.page.waitForFunction(() => window.ragfight.settingsSaved > 0, null, { timeout: 20000 }).catch(() => {});
  const saved = await first.page.evaluate(() => window.ragfight.settingsSaved);
  check("settings: saves reach the browser's storage", saved > 0, `${saved} copies`);
  const firstFound = await first.page.evaluate(() => window.ragfight.settingsFoundAtStart);
  await first.page.reload();
  await first.page.waitForFunction(() => window.ragfight && (window.ragfight.started || window.ragfight.failed), null, { timeout: START_TIMEOUT_MS });
  const found = await first.page.evaluate(() => window.ragfight.settingsFoundAtStart);
  check("settings: kept across a page reload", firstFound === false && found === true, `found at start: first load ${firstFound}, after reload ${found}`);
  // Damage the stored file, store that, and load again.
  await first.page.evaluate(
    () =>
      new Promise((resolve) => {
        FS.writeFile("/data/settings.json", "{ this is not json");
        FS.syncfs(false, resolve);
      })
  );
  const warnings = [];
  first.page.on("console", (m) => warnings.push(m.text()));
  await first.page.reload();
  await first.page.waitForFunction(() => window.ragfight && (window.ragfight.started || window.ragfight.failed), null, { timeout: START_TIMEOUT_MS });
  const state = await first.page.evaluate(() => window.ragfight);
  const told = warnings.some((w) => /Settings: .*settings\.json/.test(w));
  check("settings: a damaged file is reported and the game still starts", state.started && !state.failed && told, told ? "" : "no settings line in the log");
  const unexpected = first.errors.filter((e) => !/Settings:/.test(e));
  check("settings: no page errors", unexpected.length === 0, unexpected.slice(0, 3).join(" | "));
  await context.close();
}

// The page says in words what is wrong when the game cannot run.
async function refusals(browser, base) {
  const cases = [
    { name: "no WebAssembly", init: () => { delete window.WebAssembly; }, words: /WebAssembly/ },
    { name: "no WebGL", init: () => { HTMLCanvasElement.prototype.getContext = () => null; }, words: /WebGL/ },
    { name: "failed data download", route: "**/ragfight.data", words: /data \(ragfight\.data\) could not be downloaded/ },
    { name: "failed module download", route: "**/ragfight.wasm", words: /program \(ragfight\.wasm\) could not be downloaded/ },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const page = await context.newPage();
    if (c.init) await page.addInitScript(c.init);
    if (c.route) await page.route(c.route, (r) => r.abort());
    await page.goto(base + "/");
    const text = await page
      .waitForFunction(() => window.ragfight && window.ragfight.failed, null, { timeout: 30000 })
      .then(() => page.evaluate(() => document.getElementById("status").textContent))
      .catch(() => "");
    const visible = await page.evaluate(() => !document.getElementById("overlay").classList.contains("hidden"));
    await page.screenshot({ path: path.join(outDir, `web-refusal-${c.name.replace(/ /g, "-")}.png`) });
    check(`refusal (${c.name}): the page says so`, c.words.test(text) && visible, text || "no message");
    await context.close();
  }
}

// What a player waits for: the download (the server's compressed copies) and the first frame,
// here and with the CPU slowed four times, printed each run. The first frames are figures, not
// checks: a busy machine makes them late (scripts/web-test --measure holds them to the goals).
async function loading(browser, base) {
  const d = load.download(siteDir);
  figures["site bytes"] = d.total;
  console.log(`figure: the site: ${load.downloadText(d)}`);
  for (const [what, cpuRate] of [["", 1], [" with the CPU slowed 4 times", 4]]) {
    const times = await load.firstFrame(browser, base, { cpuRate, runs: 3 });
    figures[`first frame ms at ${cpuRate}x`] = times;
    console.log(`figure: first frame${what}: ${load.median(times)} ms (median of ${times.join(", ")} ms)`);
    if (cpuRate === 1) {
      figures["fetched bytes"] = times.fetched.wire;
      // A figure against the goal, as the first frames are: scripts/web-test --measure says
      // whether it is met.
      const within = times.fetched.wire <= load.GOALS.downloadBytes;
      console.log(`figure: a page load fetches ${load.fetchedText(times.fetched)} before its first frame - ` +
        `${within ? "within" : "over"} the 1.3 MB compressed goal`);
    }
  }
}

// MY LEVELS in a browser: IMPORT opens the file chooser and the chosen level file comes in as a
// row, a hostile file does not; EXPORT hands the level back as a download of the same level.
async function levelFiles(browser, base) {
  const viewport = { width: 1280, height: 720 };
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1, acceptDownloads: true });
  const { page, errors, log } = await openGame(context, base, "");
  const rect = (p) => page.evaluate((q) => window.ragfight.screenRect(q), p);
  const tap = async (p) => {
    const r = await rect(p);
    if (r) await page.mouse.click(r.x + r.w / 2, r.y + r.h / 2);
    await page.waitForTimeout(900);
    return !!r;
  };
  await page.waitForTimeout(1000);
  if (await rect("/Canvas/winDaily/Card/BtnClose")) await tap("/Canvas/winDaily/Card/BtnClose");
  await tap("/Canvas/GUIStart/Buttons/BtnPlay");
  await tap("/Canvas/GUIContinue/Card/BtnCreate");
  const panel = "/Canvas/MyLevels/Panel";
  check("levels: CREATE opens MY LEVELS", !!(await rect(panel)), "");
  const level = fs.readFileSync(path.join(contentDir, "scenes", "Hazard_7.json"));
  const upload = async (name, buffer) => {
    const chooser = page.waitForEvent("filechooser", { timeout: 5000 }).catch(() => null);
    await tap(panel + "/Actions/BtnImport");
    const c = await chooser;
    if (c) await c.setFiles({ name, mimeType: "application/json", buffer });
    await page.waitForTimeout(1500);
    return !!c;
  };
  const chose = await upload("Saw pit.json", level);
  check("levels: IMPORT opens the file chooser and the level comes in", chose && !!(await rect(panel + "/ListCard/Rows/Row0")),
    chose ? "" : "no file chooser");
  await upload("hostile.json", Buffer.from('{"objects": [{"prefab": "../../../etc/passwd"}]}'));
  check("levels: a hostile file is refused", !(await rect(panel + "/ListCard/Rows/Row1")), "");
  await page.screenshot({ path: path.join(outDir, "web-my-levels.png") });
  const download = page.waitForEvent("download", { timeout: 5000 }).catch(() => null);
  await tap(panel + "/Actions/BtnExport");
  const d = await download;
  let same = false, detail = "no download";
  if (d) {
    const file = await d.path();
    const text = file ? fs.readFileSync(file, "utf8") : "";
    try {
      same = JSON.stringify(JSON.parse(text)) === JSON.stringify(JSON.parse(level.toString("utf8")));
      detail = `${d.suggestedFilename()}, ${text.length} bytes`;
    } catch (e) {
      detail = "not JSON: " + e.message;
    }
  }
  check("levels: EXPORT downloads the same level", same, detail);

  // EDIT opens the level in the editor; ESTIMATE plays the bot over 20 seeds in page workers while
  // the editor goes on drawing, and says what it found as the desktop build does.
  await tap(panel + "/Actions/BtnEdit");
  const estimateButton = "/Canvas/Toolbar/BtnEstimate";
  check("levels: EDIT opens the editor", !!(await rect(estimateButton)), "");
  // The page's frames in a second (the game draws on each): before ESTIMATE and while the
  // matches are out.
  const framesInASecond = () => page.evaluate(() => new Promise((resolve) => {
    const t = performance.now();
    let n = 0;
    const f = () => (++n, performance.now() - t < 1000 ? requestAnimationFrame(f) : resolve(n));
    requestAnimationFrame(f);
  }));
  figures["editor frames a second before the estimate"] = [await framesInASecond(), await framesInASecond()];
  const costsBefore = (await page.evaluate(() => window.ragfight.frameCosts)).length;
  const t0 = Date.now();
  await tap(estimateButton);
  const resultLine = () => log.find((l) => /level editor: (BOT WINS|ESTIMATE)/.test(l));
  const editorFrames = [];
  while (!resultLine() && Date.now() - t0 < 240000) editorFrames.push(await framesInASecond());
  await page.screenshot({ path: path.join(outDir, "web-editor-estimate.png") });
  const line = resultLine() || "";
  check("levels: ESTIMATE plays 20 bot matches and names the nearest campaign level",
    /BOT WINS \d+% of 20, [\d.]+ s a match: about as hard as \w+/.test(line), line || "no result in the log after 240 s");
  const costs = (await page.evaluate(() => window.ragfight.frameCosts)).slice(costsBefore);
  figures["estimate seconds"] = (Date.now() - t0) / 1000;
  figures["estimate editor frame cost ms"] = costs;
  figures["estimate editor frames a second"] = editorFrames;
  check("levels: no page errors", errors.length === 0, errors.slice(0, 3).join(" | "));
  await context.close();
}

(async () => {
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchChromium();
  const only = process.env.RAGFIGHT_WEB_TEST_ONLY || "";
  const want = (name) => !only || only.split(",").includes(name);
  try {
    if (want("fight")) {
      await fight(browser, base, "portrait", { width: 390, height: 844 });
      await fight(browser, base, "landscape", { width: 1280, height: 720 });
    }
    if (want("menus")) {
      await menus(browser, base, "portrait", { width: 390, height: 844 });
      await menus(browser, base, "landscape", { width: 1280, height: 720 });
    }
    if (want("touch")) await touch(browser, base);
    if (want("settings")) await settings(browser, base);
    if (want("refusals")) await refusals(browser, base);
    if (want("load")) await loading(browser, base);
    if (want("levels")) await levelFiles(browser, base);
  } catch (e) {
    check("the browser test ran to its end", false, e.stack || String(e));
  } finally {
    await browser.close();
    server.close();
  }
  fs.writeFileSync(path.join(outDir, "web-figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log(`browser-test: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})();
