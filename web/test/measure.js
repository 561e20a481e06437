// Frame cost of the web build against the desktop build, on the same match in one run.
//
//   node web/test/measure.js BUILD_WEB_DIR NATIVE_PROGRAM OUT_DIR
//
// Both play the Arena with the autoplay bot, seed 7, headless on the virtual clock (no drawing,
// the same simulation frame for frame), so the ratio is the cost of running the same code as
// WebAssembly. The browser's cost is the time inside its frames; the desktop's is the wall time
// of a long run less a short one (the quickest of five each), per extra frame, over the same
// frames as the browser's. The rendered browser frame (software WebGL)
// is measured too, in a 1280x720 page. Also reports the download size and the first frame.
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { execFileSync } = require("child_process");
const { serve, launchChromium } = require("./harness");

const [siteDir, nativeProgram, outDir] = process.argv.slice(2);
const SHORT = 240, LONG = 1440, SKIP_REPORTS = 2; // the loop reports every 120 frames
const MATCH = ["--headless", "--autoplay", "--scene", "Arena", "--seed", "7"];

// The quickest of a few runs, so that other work on the machine counts as little as it can.
function nativeSeconds(frames) {
  let best = Infinity;
  for (let i = 0; i < 5; i++) {
    const t0 = process.hrtime.bigint();
    execFileSync(nativeProgram, [...MATCH, "--frames", String(frames)], { stdio: "ignore" });
    best = Math.min(best, Number(process.hrtime.bigint() - t0) / 1e9);
  }
  return best;
}

function mean(values) {
  return values.reduce((a, b) => a + b, 0) / values.length;
}

(async () => {
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchChromium();
  const result = {};
  try {
    // Headless: the same simulation as the desktop run.
    {
      const page = await (await browser.newContext({ viewport: { width: 1280, height: 720 } })).newPage();
      await page.goto(`${base}/?headless=1&autoplay=1&scene=Arena&seed=7&frames=${LONG}`);
      await page.waitForFunction(() => window.ragfight && (window.ragfight.ended || window.ragfight.failed), null, { timeout: 120000 });
      const costs = (await page.evaluate(() => window.ragfight.frameCosts)).slice(SKIP_REPORTS);
      result.browserHeadlessMs = mean(costs);
    }
    // Drawn: the page as a player sees it.
    {
      const page = await (await browser.newContext({ viewport: { width: 1280, height: 720 } })).newPage();
      await page.goto(`${base}/?autoplay=1&scene=Arena&seed=7`);
      await page.waitForFunction(() => window.ragfight && window.ragfight.frameCosts.length >= 8, null, { timeout: 120000 });
      const state = await page.evaluate(() => window.ragfight);
      result.browserDrawnMs = mean(state.frameCosts.slice(SKIP_REPORTS));
      result.firstFrameMs = state.firstFrameMs;
    }
  } finally {
    await browser.close();
    server.close();
  }
  const short = nativeSeconds(SHORT), long = nativeSeconds(LONG);
  result.nativeHeadlessMs = ((long - short) * 1000) / (LONG - SHORT);
  result.ratioHeadless = result.browserHeadlessMs / result.nativeHeadlessMs;
  for (const f of ["ragfight.wasm", "ragfight.data", "ragfight.js", "index.html", "ragfight-page.js"]) {
    const bytes = fs.readFileSync(path.join(siteDir, f));
    result[f] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  fs.mkdirSync(outDir, { recursive: true });
  fs.writeFileSync(path.join(outDir, "web-measure.json"), JSON.stringify(result, null, 2) + "\n");
  console.log(
    `measure: frame cost headless browser ${result.browserHeadlessMs.toFixed(3)} ms, desktop ${result.nativeHeadlessMs.toFixed(3)} ms, ` +
      `ratio ${result.ratioHeadless.toFixed(2)}; drawn in the browser ${result.browserDrawnMs.toFixed(3)} ms; ` +
      `first frame ${result.firstFrameMs} ms after the page load began`
  );
  for (const f of ["ragfight.wasm", "ragfight.data", "ragfight.js"])
    console.log(`measure: ${f} ${result[f].bytes} bytes, ${result[f].gzip} gzipped`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
