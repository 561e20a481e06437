// Frame cost of the web build against the desktop build, on the same match in one run.
//
//   node web/test/measure.js BUILD_WEB_DIR NATIVE_PROGRAM OUT_DIR
//   RAGFIGHT_MEASURE_ROUNDS=N   rounds of the two sides (default 7)
//
// Both play the Arena with the autoplay bot, seed 7, headless on the virtual clock (no drawing,
// the same simulation frame for frame), so the ratio is the cost of running the same code as
// WebAssembly. Each side gives one figure per run over the same frames (240 to 1440): the time
// those frames took divided by their number. The browser's is the time inside its frames (the
// page hears a mean every 120 frames); the desktop's is the CPU time of a 1440-frame run less that
// of a 240-frame run, so the start and the first 240 frames fall out (its wall time is reported
// too: on a busy machine it also counts the waits for a core, and a few of those outweigh the
// 1200 frames' fraction of a second).
// The two sides take turns over several rounds (browser first in one round, desktop first in
// the next), so that a slow spell of the machine falls on both, and the ratio is of the median of
// each side; the per-round ratios give its spread. The rendered browser frame (software WebGL)
// is measured too, in a 1280x720 page. Also reports the download (raw, gzip, brotli), the first
// frame here and with the CPU slowed 4 times (the median of a few fresh loads each), and a slow
// phone: a 390x844 touch page at device pixel ratio 3 with Chromium's CPU throttling at 12x,
// where the menu, the level list and the busiest campaign fight (Hazard_15: four fighters, guns)
// are each timed by the page's own animation frames over 15 s against the goals
// (load-figures.js): 60 frames a second, at most 0.5 % over 20 ms, none over 50 ms.
//
//   RAGFIGHT_MEASURE_ONLY=download,first,ratio,drawn,phone   some parts only (default all)
"use strict";

const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const { serve, launchChromium } = require("./harness");
const load = require("./load-figures");

const [siteDir, nativeProgram, outDir] = process.argv.slice(2);
const SHORT = 240, LONG = 1440, REPORT_FRAMES = 120; // the loop reports every 120 frames
const ROUNDS = Math.max(1, Number(process.env.RAGFIGHT_MEASURE_ROUNDS || 7));
// RAGFIGHT_MEASURE_SCENE plays another scene instead (a busier fight: more work per frame).
const SCENE = process.env.RAGFIGHT_MEASURE_SCENE || "Arena";
if (!/^[A-Za-z0-9_-]{1,64}$/.test(SCENE)) throw new Error(`RAGFIGHT_MEASURE_SCENE: not a scene name: "${SCENE}"`);
const MATCH = ["--headless", "--autoplay", "--scene", SCENE, "--seed", "7"];
const ONLY = (process.env.RAGFIGHT_MEASURE_ONLY || "").split(",").filter(Boolean);
const want = (part) => !ONLY.length || ONLY.includes(part);
const PHONE_SECONDS = Number(process.env.RAGFIGHT_MEASURE_PHONE_SECONDS || 15);
const BUSIEST_FIGHT = "Hazard_15";

// One desktop run: its wall time and the CPU time it used (user + system, from bash's `times`),
// in seconds. The program on the virtual clock never sleeps, so on an idle machine the two agree;
// on a busy one the wall time also counts the waits for a core, and the CPU time does not.
function nativeRun(frames) {
  const t0 = process.hrtime.bigint();
  const out = execFileSync("bash", ["-c", '"$@" >/dev/null 2>&1; times', "_", nativeProgram, ...MATCH, "--frames", String(frames)], { encoding: "utf8" });
  const wall = Number(process.hrtime.bigint() - t0) / 1e9;
  // `times` prints the shell's user and system time, then its children's: "0m0.123s 0m0.045s".
  const children = out.trim().split("\n").pop().match(/(\d+)m([\d.]+)s\s+(\d+)m([\d.]+)s/);
  if (!children) throw new Error(`cannot read the desktop run's CPU time from: ${out}`);
  const cpu = Number(children[1]) * 60 + Number(children[2]) + Number(children[3]) * 60 + Number(children[4]);
  return { wall, cpu };
}

// One desktop figure: ms per frame over frames SHORT..LONG of pairs of runs (the long run
// less the short one: the start and the first frames fall out), by CPU time and by wall time.
// The 1200 frames take only tens of milliseconds on the desktop, so each figure is the median of
// NATIVE_PAIRS pairs of runs.
const NATIVE_PAIRS = 5;
function nativeFrameMs() {
  const cpu = [], wall = [];
  for (let i = 0; i < NATIVE_PAIRS; i++) {
    const short = nativeRun(SHORT), long = nativeRun(LONG);
    cpu.push(((long.cpu - short.cpu) * 1000) / (LONG - SHORT));
    wall.push(((long.wall - short.wall) * 1000) / (LONG - SHORT));
  }
  return { cpu: median(cpu), wall: median(wall) };
}

// One browser figure: ms per frame inside frames SHORT..LONG of one headless page.
async function browserFrameMs(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await context.newPage();
    await page.goto(`${base}/?headless=1&autoplay=1&scene=${SCENE}&seed=7&frames=${LONG}`);
    await page.waitForFunction(() => window.ragfight && (window.ragfight.ended || window.ragfight.failed), null, { timeout: 120000 });
    const reports = await page.evaluate(() => window.ragfight.frameCosts);
    const costs = reports.slice(SHORT / REPORT_FRAMES, LONG / REPORT_FRAMES);
    if (costs.length !== (LONG - SHORT) / REPORT_FRAMES)
      throw new Error(`the page reported ${reports.length} frame costs, expected ${LONG / REPORT_FRAMES}`);
    return mean(costs); // equal reports of 120 frames each: the mean is the per-frame time
  } finally {
    await context.close();
  }
}

function mean(values) {
  return values.reduce((a, b) => a + b, 0) / values.length;
}
function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const m = Math.floor(v.length / 2);
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The slow phone: the menu, the level list (reached by taps, as a player does) and the busiest
// fight, each timed over PHONE_SECONDS with the CPU slowed 12 times once the page has started.
async function phone(browser, base) {
  const out = {};
  const viewport = { width: 390, height: 844 };
  const open = async (query) => {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(`${base}/${query}`);
    await page.waitForFunction(() => window.ragfight && (window.ragfight.started || window.ragfight.failed), null, { timeout: 120000 });
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 12 });
    return { context, page, errors };
  };
  const rect = (page, p) => page.evaluate((q) => window.ragfight.screenRect(q), p);
  // Taps `p` once it is on screen and waits until `next` is (the panels slide in).
  const tap = async (page, p, next) => {
    let r = null;
    for (let i = 0; i < 100 && !(r = await rect(page, p)); i++) await page.waitForTimeout(100);
    if (!r) throw new Error(`phone: ${p} never showed`);
    await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
    for (let i = 0; next && i < 100 && !(await rect(page, next)); i++) await page.waitForTimeout(100);
  };
  const time = async (name, page) => {
    const f = load.frameFigures(await load.animationFrames(page, PHONE_SECONDS * 1000));
    out[name] = f;
    console.log(`measure: slow phone, ${name}: ${load.frameText(f)}${f.ok ? "" : " - misses the goal"}`);
  };
  {
    const { context, page, errors } = await open("");
    await page.waitForTimeout(1500);
    if (await rect(page, "/Canvas/winDaily/Card")) await tap(page, "/Canvas/winDaily/Card/BtnClose", null);
    await page.waitForTimeout(1500);
    await time("the menu", page);
    await tap(page, "/Canvas/GUIStart/Buttons/BtnPlay", "/Canvas/GUIContinue/Card/BtnCampaign");
    await tap(page, "/Canvas/GUIContinue/Card/BtnCampaign", "/Canvas/GUISelectMode/Modes/Mode_Classic/bttnMode");
    await tap(page, "/Canvas/GUISelectMode/Modes/Mode_Classic/bttnMode", "/Canvas/GUISelect/Levels/Level1");
    await page.waitForTimeout(1500);
    await time("the level list", page);
    await page.screenshot({ path: path.join(outDir, "web-measure-phone-levels.png") });
    if (errors.length) throw new Error(`phone: page errors: ${errors.join(" | ")}`);
    await context.close();
  }
  {
    const { context, page, errors } = await open(`?autoplay=1&scene=${BUSIEST_FIGHT}&seed=7`);
    // The bot taps FIGHT! after the fade-in and the countdown runs: the fight is on after that.
    await page.waitForTimeout(8000);
    await time(`the busiest fight (${BUSIEST_FIGHT})`, page);
    await page.screenshot({ path: path.join(outDir, "web-measure-phone-fight.png") });
    if (errors.length) throw new Error(`phone: page errors: ${errors.join(" | ")}`);
    await context.close();
  }
  return out;
}

(async () => {
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchChromium();
  const result = { rounds: ROUNDS, frames: [SHORT, LONG], browserHeadlessRunsMs: [], nativeHeadlessRunsMs: [], nativeHeadlessWallRunsMs: [] };
  const goal = (ok) => (ok ? "meets the goal" : "misses the goal");
  try {
    if (want("download")) {
      const d = (result.download = load.download(siteDir));
      console.log(`measure: the site ${load.downloadText(d)}`);
    }
    if (want("first")) {
      for (const [cpuRate, limit] of [[1, load.GOALS.firstFrameMs], [4, load.GOALS.firstFrameSlowMs]]) {
        const times = await load.firstFrame(browser, base, { cpuRate, runs: 5 });
        result[`firstFrameMsAt${cpuRate}x`] = times;
        const m = load.median(times);
        if (cpuRate === 1) {
          result.fetched = times.fetched;
          const ok = times.fetched.wire <= load.GOALS.downloadBytes;
          console.log(`measure: a page load fetches ${load.fetchedText(times.fetched)} - ${goal(ok)} of 1.3 MB compressed`);
        }
        console.log(`measure: first frame with the CPU at ${cpuRate}x: ${m} ms (median of ${times.join(", ")}) - ${goal(m <= limit)} of ${limit} ms`);
      }
    }
    // Headless, the two sides in turn: the same simulation in both.
    for (let round = 0; want("ratio") && round < ROUNDS; round++) {
      let b, n;
      if (round % 2 === 0) {
        b = await browserFrameMs(browser, base);
        n = nativeFrameMs();
      } else {
        n = nativeFrameMs();
        b = await browserFrameMs(browser, base);
      }
      result.browserHeadlessRunsMs.push(b);
      result.nativeHeadlessRunsMs.push(n.cpu);
      result.nativeHeadlessWallRunsMs.push(n.wall);
      console.log(
        `measure: round ${round + 1} of ${ROUNDS}: browser ${b.toFixed(3)} ms, desktop ${n.cpu.toFixed(3)} ms a frame ` +
          `(ratio ${(b / n.cpu).toFixed(2)}; desktop by wall time ${n.wall.toFixed(3)} ms)`
      );
    }
    // Drawn: the page as a player sees it.
    if (want("drawn")) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
      const page = await context.newPage();
      await page.goto(`${base}/?autoplay=1&scene=Arena&seed=7`);
      await page.waitForFunction(() => window.ragfight && window.ragfight.frameCosts.length >= 8, null, { timeout: 120000 });
      const state = await page.evaluate(() => window.ragfight);
      result.browserDrawnMs = median(state.frameCosts.slice(SHORT / REPORT_FRAMES));
      console.log(`measure: drawn in the browser (1280x720) ${result.browserDrawnMs.toFixed(3)} ms a frame (median of its reports)`);
      await context.close();
    }
    if (want("phone")) result.phone = await phone(browser, base);
  } finally {
    await browser.close();
    server.close();
  }
  fs.mkdirSync(outDir, { recursive: true });
  if (want("ratio")) {
    result.browserHeadlessMs = median(result.browserHeadlessRunsMs);
    result.nativeHeadlessMs = median(result.nativeHeadlessRunsMs);
    result.nativeHeadlessWallMs = median(result.nativeHeadlessWallRunsMs);
    result.ratioHeadless = result.browserHeadlessMs / result.nativeHeadlessMs;
    const ratios = result.browserHeadlessRunsMs.map((b, i) => b / result.nativeHeadlessRunsMs[i]);
    result.ratioPerRound = { min: Math.min(...ratios), median: median(ratios), max: Math.max(...ratios) };
    const r = result.ratioPerRound;
    console.log(
      `measure: headless frame cost over frames ${SHORT}-${LONG} of ${SCENE} (seed 7), the median of ${ROUNDS} rounds of each side, ` +
        `the two sides taking turns: browser ${result.browserHeadlessMs.toFixed(3)} ms (time inside its frames), ` +
        `desktop ${result.nativeHeadlessMs.toFixed(3)} ms (CPU time of ${LONG}-frame runs less ${SHORT}-frame runs), ` +
        `ratio ${result.ratioHeadless.toFixed(2)} (per round ${r.min.toFixed(2)}-${r.max.toFixed(2)}, median ${r.median.toFixed(2)})`
    );
    // The browser's figure is wall time (a page has no CPU clock): on a busy machine it counts the
    // waits for a core too, as the desktop's wall time does, so the ratio of the two wall times
    // is given beside the headline.
    result.ratioHeadlessWall = result.browserHeadlessMs / result.nativeHeadlessWallMs;
    console.log(
      `measure: the desktop by wall time instead: ${result.nativeHeadlessWallMs.toFixed(3)} ms a frame ` +
        `(counts the waits for a core when the machine is busy; the two agree on an idle one): ` +
        `browser÷desktop by wall time on both sides ${result.ratioHeadlessWall.toFixed(2)}`
    );
  }
  fs.writeFileSync(path.join(outDir, "web-measure.json"), JSON.stringify(result, null, 2) + "\n");
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
