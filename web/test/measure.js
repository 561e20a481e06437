// Frame cost of the web build against the desktop build, on the same match in one run.
//
//   node web/test/measure.js BUILD_WEB_DIR NATIVE_PROGRAM OUT_DIR
//   RAGFIGHT_MEASURE_ROUNDS=N   rounds of the two sides (default 7)
//
// Both play the Arena with the autoplay bot, seed 7, headless on the virtual clock (no drawing,
// the same simulation frame for frame), so the ratio is the cost of running the same code as
// WebAssembly. Each side is measured the same way over the same frames (240 to 1440): one
// figure per run, the time those frames took divided by their number. The browser's is the time
// inside its frames (the page hears a mean every 120 frames); the desktop's is the wall time of a
// 1440-frame run less that of a 240-frame run, so the start and the first 240 frames fall out.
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

function nativeRunSeconds(frames) {
  const t0 = process.hrtime.bigint();
  execFileSync(nativeProgram, [...MATCH, "--frames", String(frames)], { stdio: "ignore" });
  return Number(process.hrtime.bigint() - t0) / 1e9;
}

// One desktop figure: ms per frame over frames SHORT..LONG of one pair of runs.
function nativeFrameMs() {
  const short = nativeRunSeconds(SHORT), long = nativeRunSeconds(LONG);
  return ((long - short) * 1000) / (LONG - SHORT);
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
  const result = { rounds: ROUNDS, frames: [SHORT, LONG], browserHeadlessRunsMs: [], nativeHeadlessRunsMs: [] };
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
      result.nativeHeadlessRunsMs.push(n);
      console.log(`measure: round ${round + 1} of ${ROUNDS}: browser ${b.toFixed(3)} ms, desktop ${n.toFixed(3)} ms a frame (ratio ${(b / n).toFixed(2)})`);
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
    `measure: headless frame cost, median of ${ROUNDS} interleaved rounds each (frames ${SHORT}-${LONG} of the Arena, seed 7): ` +
      `browser ${result.browserHeadlessMs.toFixed(3)} ms, desktop ${result.nativeHeadlessMs.toFixed(3)} ms, ` +
      `ratio ${result.ratioHeadless.toFixed(2)} (per round ${r.min.toFixed(2)}-${r.max.toFixed(2)}, median ${r.median.toFixed(2)})`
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
