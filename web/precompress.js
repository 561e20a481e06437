// Writes the site's compressed copies beside its files, NAME.br (brotli) and NAME.gz (gzip), for
// a server that sends a file's compressed copy to a browser that takes it (the README's
// "Serving the browser build"), and prints the download of the page: raw, gzip and brotli.
//
//   node web/precompress.js SITE_DIR
//
// Only the text and program files are compressed (.html .js .wasm .data .json .css .svg .txt);
// a copy is made again only when its file is newer. Pictures are compressed already.
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const COMPRESSED = new Set([".html", ".js", ".wasm", ".data", ".json", ".css", ".svg", ".txt", ".webmanifest"]);

function brotli(bytes) {
  return zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
}
const gzip = (bytes) => zlib.gzipSync(bytes, { level: 9 });

// The files of the site, under it, as paths relative to it.
function siteFiles(dir, rel = "") {
  const out = [];
  for (const entry of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
    const name = path.join(rel, entry.name);
    if (entry.isDirectory()) out.push(...siteFiles(dir, name));
    else if (!/\.(br|gz)$/.test(entry.name)) out.push(name);
  }
  return out.sort();
}

// Writes the copies that are missing or older than their file; returns each file's sizes.
function precompress(dir) {
  const sizes = [];
  for (const rel of siteFiles(dir)) {
    const file = path.join(dir, rel);
    const bytes = fs.readFileSync(file);
    const row = { file: rel, raw: bytes.length, gzip: bytes.length, brotli: bytes.length };
    if (COMPRESSED.has(path.extname(rel))) {
      const mtime = fs.statSync(file).mtimeMs;
      for (const [key, suffix, squeeze] of [["gzip", ".gz", gzip], ["brotli", ".br", brotli]]) {
        const copy = file + suffix;
        if (!fs.existsSync(copy) || fs.statSync(copy).mtimeMs < mtime) fs.writeFileSync(copy, squeeze(bytes));
        row[key] = fs.statSync(copy).size;
      }
    }
    sizes.push(row);
  }
  return sizes;
}

module.exports = { precompress, siteFiles };

if (require.main === module) {
  const dir = process.argv[2];
  if (!dir || !fs.existsSync(dir) || !fs.statSync(dir).isDirectory()) {
    console.error(`precompress.js: ${dir ? `no such folder: ${dir}` : "usage: precompress.js SITE_DIR"}`);
    process.exit(2);
  }
  const sizes = precompress(dir);
  const total = { raw: 0, gzip: 0, brotli: 0 };
  for (const s of sizes) for (const k of Object.keys(total)) total[k] += s[k];
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  for (const s of sizes.filter((s) => s.raw >= 16384))
    console.log(`precompress: ${s.file}: ${kb(s.raw)}, gzip ${kb(s.gzip)}, brotli ${kb(s.brotli)}`);
  console.log(`precompress: the whole site: ${kb(total.raw)}, gzip ${kb(total.gzip)}, brotli ${kb(total.brotli)}`);
}
