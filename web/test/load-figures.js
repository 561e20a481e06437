// How quickly the web build loads and how smoothly its page runs, for the browser test (which
// prints them each run) and the measuring script (web/test/measure.js, which also times a slow
// phone):
//  - download(): the site's files, raw and as the server's gzip and brotli copies
//    (web/precompress.js makes them; a file without copies counts as sent raw);
//  - firstFrame(): from the start of the page load to the game's first frame, in a fresh page
//    (nothing cached), optionally with the page's CPU slowed N times by Chromium, and what the
//    page fetched for it: the download a player waits for, as the browser counts it;
//  - animationFrames(): the page's own animation frames over a span, as frame intervals.
"use strict";

const fs = require("fs");
const path = require("path");
const { siteFiles } = require("../precompress");

// The goals the browser build is held to.
const GOALS = {
  downloadBytes: 1.3 * 1024 * 1024, // compressed, all a page load fetches
  firstFrameMs: 300,
  firstFrameSlowMs: 800, // with the CPU slowed 4 times
  slowFrameMs: 20, // a frame interval over this is a dropped frame...
  slowFrameShare: 0.005, // ...and no more than this share of them may be
  stallFrameMs: 50, // and none this long
};

function download(siteDir) {
  const files = [];
  const total = { raw: 0, gzip: 0, brotli: 0 };
  for (const rel of siteFiles(siteDir)) {
    const file = path.join(siteDir, rel);
    const raw = fs.statSync(file).size;
    const copy = (suffix) => (fs.existsSync(file + suffix) ? fs.statSync(file + suffix).size : raw);
    const row = { file: rel, raw, gzip: copy(".gz"), brotli: copy(".br") };
    files.push(row);
    for (const k of Object.keys(total)) total[k] += row[k];
  }
  return { files, total };
}

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
function downloadText(d) {
  const big = d.files.filter((f) => f.raw >= 16384).map((f) => `${f.file} ${kb(f.raw)} (gzip ${kb(f.gzip)}, brotli ${kb(f.brotli)})`);
  return `${kb(d.total.raw)} raw, ${kb(d.total.gzip)} gzip, ${kb(d.total.brotli)} brotli: ${big.join(", ")}`;
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const m = Math.floor(v.length / 2);
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// What one page load fetched before its first frame, as the browser counts it: the bytes on the
// wire (compressed where the server sent a compressed copy) and as files, each file's too.
async function fetched(page) {
  return page.evaluate(() => {
    const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
    const files = entries.map((e) => ({ file: new URL(e.name).pathname, wire: e.encodedBodySize, raw: e.decodedBodySize }));
    return { files, wire: files.reduce((a, f) => a + f.wire, 0), raw: files.reduce((a, f) => a + f.raw, 0) };
  });
}

// A fresh context (nothing cached) for each load; cpuRate > 1 slows the page's CPU that many
// times. Resolves to the first frames' times in ms, one per run; `times.fetched` is what the
// first load fetched (fetched() above).
async function firstFrame(browser, base, { cpuRate = 1, runs = 3, viewport = { width: 1280, height: 720 }, query = "" } = {}) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext({ viewport });
    try {
      const page = await context.newPage();
      if (cpuRate > 1) {
        const cdp = await context.newCDPSession(page);
        await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpuRate });
      }
      await page.goto(`${base}/${query}`);
      await page.waitForFunction(() => window.ragfight && (window.ragfight.started || window.ragfight.failed), null, { timeout: 120000 });
      const state = await page.evaluate(() => ({ ms: window.ragfight.firstFrameMs, failed: window.ragfight.failed }));
      if (state.failed) throw new Error(`the page failed to start: ${state.failed}`);
      times.push(state.ms);
      if (!times.fetched) times.fetched = await fetched(page);
    } finally {
      await context.close();
    }
  }
  return times;
}

// Records the page's animation frames for `ms` from now and resolves to their intervals.
// (The recorder runs in the page: a frame is the callback the browser gives the page to draw.)
async function animationFrames(page, ms) {
  return page.evaluate(
    (span) =>
      new Promise((resolve) => {
        const stamps = [];
        const step = (t) => {
          stamps.push(t);
          if (t - stamps[0] < span) requestAnimationFrame(step);
          else resolve(stamps.slice(1).map((s, i) => s - stamps[i]));
        };
        requestAnimationFrame(step);
      }),
    ms
  );
}

// The figures of a run of frame intervals, against the goals.
function frameFigures(intervals) {
  const span = intervals.reduce((a, b) => a + b, 0);
  const slow = intervals.filter((d) => d > GOALS.slowFrameMs).length;
  const stalls = intervals.filter((d) => d > GOALS.stallFrameMs).length;
  const fps = (1000 * intervals.length) / span;
  const figures = {
    frames: intervals.length,
    seconds: span / 1000,
    fps,
    slowShare: slow / intervals.length,
    stalls,
    longestMs: Math.max(...intervals),
    medianMs: median(intervals),
  };
  figures.ok = fps >= 59 && figures.slowShare <= GOALS.slowFrameShare && stalls === 0;
  return figures;
}

function frameText(f) {
  return `${f.fps.toFixed(1)} fps over ${f.seconds.toFixed(1)} s, ${(100 * f.slowShare).toFixed(2)} % of ${f.frames} frames over ` +
    `${GOALS.slowFrameMs} ms, ${f.stalls} over ${GOALS.stallFrameMs} ms (longest ${f.longestMs.toFixed(1)} ms)`;
}

function fetchedText(f) {
  return `${kb(f.wire)} on the wire (${kb(f.raw)} as files): ` + f.files.map((x) => `${x.file} ${kb(x.wire)}`).join(", ");
}

module.exports = { GOALS, download, downloadText, fetchedText, firstFrame, animationFrames, frameFigures, frameText, median };
