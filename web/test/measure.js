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
// is measured too, in a 1280x720 page. Also reports the download size and the first frame.
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { execFileSync } = require("child_process");
const { serve, launchChromium } = require("./harness");

const [siteDir, nativeProgram, outDir] = process.argv.slice(2);
const SHORT = 240, LONG = 1440, REPORT_FRAMES = 120; // the loop reports every 120 frames
const ROUNDS = Math.max(1, Number(process.env.RAGFIGHT_MEASURE_ROUNDS || 7));
const MATCH = ["--headless", "--autoplay", "--scene", "Arena", "--seed", "7"];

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

// One desktop figure: ms per frame over frames SHORT..LONG of one pair of runs (the long run
// less the short one: the start and the first frames fall out), by CPU time and by wall time.
function nativeFrameMs() {
  const short = nativeRun(SHORT), long = nativeRun(LONG);
  return {
    cpu: ((long.cpu - short.cpu) * 1000) / (LONG - SHORT),
    wall: ((long.wall - short.wall) * 1000) / (LONG - SHORT),
  };
}

// One browser figure: ms per frame inside frames SHORT..LONG of one headless page.
async function browserFrameMs(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await context.newPage();
    await page.goto(`${base}/?headless=1&autoplay=1&scene=Arena&seed=7&frames=${LONG}`);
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

(async () => {
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchChromium();
  const result = { rounds: ROUNDS, frames: [SHORT, LONG], browserHeadlessRunsMs: [], nativeHeadlessRunsMs: [], nativeHeadlessWallRunsMs: [] };
  try {
    // Headless, the two sides in turn: the same simulation in both.
    for (let round = 0; round < ROUNDS; round++) {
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
    {
      const page = await (await browser.newContext({ viewport: { width: 1280, height: 720 } })).newPage();
      await page.goto(`${base}/?autoplay=1&scene=Arena&seed=7`);
      await page.waitForFunction(() => window.ragfight && window.ragfight.frameCosts.length >= 8, null, { timeout: 120000 });
      const state = await page.evaluate(() => window.ragfight);
      result.browserDrawnMs = median(state.frameCosts.slice(SHORT / REPORT_FRAMES));
      result.firstFrameMs = state.firstFrameMs;
    }
  } finally {
    await browser.close();
    server.close();
  }
  result.browserHeadlessMs = median(result.browserHeadlessRunsMs);
  result.nativeHeadlessMs = median(result.nativeHeadlessRunsMs);
  result.nativeHeadlessWallMs = median(result.nativeHeadlessWallRunsMs);
  result.ratioHeadless = result.browserHeadlessMs / result.nativeHeadlessMs;
  const ratios = result.browserHeadlessRunsMs.map((b, i) => b / result.nativeHeadlessRunsMs[i]);
  result.ratioPerRound = { min: Math.min(...ratios), median: median(ratios), max: Math.max(...ratios) };
  for (const f of ["ragfight.wasm", "ragfight.data", "ragfight.js", "index.html", "ragfight-page.js"]) {
    const bytes = fs.readFileSync(path.join(siteDir, f));
    result[f] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  fs.mkdirSync(outDir, { recursive: true });
  fs.writeFileSync(path.join(outDir, "web-measure.json"), JSON.stringify(result, null, 2) + "\n");
  const r = result.ratioPerRound;
  console.log(
    `measure: headless frame cost over frames ${SHORT}-${LONG} of the Arena (seed 7), the median of ${ROUNDS} rounds of each side, ` +
      `the two sides taking turns: browser ${result.browserHeadlessMs.toFixed(3)} ms (time inside its frames), ` +
      `desktop ${result.nativeHeadlessMs.toFixed(3)} ms (CPU time of a ${LONG}-frame run less a ${SHORT}-frame run), ` +
      `ratio ${result.ratioHeadless.toFixed(2)} (per round ${r.min.toFixed(2)}-${r.max.toFixed(2)}, median ${r.median.toFixed(2)})`
  );
  console.log(
    `measure: the desktop by wall time instead: ${result.nativeHeadlessWallMs.toFixed(3)} ms a frame ` +
      `(counts the waits for a core when the machine is busy; the two agree on an idle one)`
  );
  console.log(
    `measure: drawn in the browser ${result.browserDrawnMs.toFixed(3)} ms a frame (median of its reports); ` +
      `first frame ${result.firstFrameMs} ms after the page load began`
  );
  for (const f of ["ragfight.wasm", "ragfight.data", "ragfight.js"])
    console.log(`measure: ${f} ${result[f].bytes} bytes, ${result[f].gzip} gzipped`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
