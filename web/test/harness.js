// What the browser tests share: a static server for the build on the loopback address, and
// headless Chromium started with software WebGL.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");

const MIME = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};
// `change(name, bytes)`, when given, may hand back other bytes for a file (a test's new build).
function serve(siteRoot, change = null) {
  const dir = path.resolve(siteRoot);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : path.normalize(name).replace(/^(\.\.[/\\])+/, ""));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end("not found");
      return;
    }
    const headers = { "Content-Type": MIME[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" };
    if (change) {
      // A test that changes what a file says gets it as the build wrote it, changed, uncompressed.
      const body = change(path.basename(file), fs.readFileSync(file));
      res.writeHead(200, headers);
      res.end(body);
      return;
    }
    // The build's precompressed copies (NAME.br, NAME.gz) go to a browser that takes them, as
    // a server set up the way the README says does.
    const accepted = String(req.headers["accept-encoding"] || "");
    let body = file;
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (new RegExp(`\\b${encoding}\\b`).test(accepted) && fs.existsSync(file + suffix)) {
        headers["Content-Encoding"] = encoding;
        headers["Vary"] = "Accept-Encoding";
        body = file + suffix;
        break;
      }
    }
    headers["Content-Length"] = fs.statSync(body).size;
    res.writeHead(200, headers);
    fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function chromiumPath() {
  if (process.env.RAGFIGHT_CHROMIUM) return process.env.RAGFIGHT_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch (e) {}
  }
  throw new Error("no Chromium found (set RAGFIGHT_CHROMIUM)");
}

const CHROMIUM_ARGS = [
  "--use-gl=angle",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  // Chromium's own default, named so that no other setting changes it: sound starts only
  // after the player has touched, clicked or pressed a key on the page. (Its older
  // "user-gesture-required" lets an automated page play at once.)
  "--autoplay-policy=document-user-activation-required",
  "--ignore-gpu-blocklist",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-quic",
  "--no-first-run",
];

async function launchChromium() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: CHROMIUM_ARGS });
}

// Chromium with a profile kept in `userDataDir` (not incognito, as installing an app needs):
// one browser context, with `options` as newContext takes them.
async function launchChromiumProfile(userDataDir, options = {}) {
  return chromium.launchPersistentContext(userDataDir, { executablePath: chromiumPath(), headless: true, args: CHROMIUM_ARGS, ...options });
}

module.exports = { serve, launchChromium, launchChromiumProfile };
