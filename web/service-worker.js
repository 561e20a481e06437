// The offline copy of the game. On the first visit it keeps the page, the program, its data and
// the font (packed in the data file) in a cache named after the build; from then on the game
// starts from that cache, with the network or without it.
//
// A new build on the server installs beside the running one, into its own cache, and waits:
// the page says "A new version is ready: RESTART", and only when the player taps RESTART does it
// take over (the page then reloads). Until then this worker serves only its own cache, so no
// file changes under a running game. Once the new one has taken over, the old caches go.
//
// scripts/web writes the build's name and its file list in place of the two marks below.
"use strict";

const BUILD = "@BUILD@";
const FILES = ["./" /*@FILES@*/];
const CACHE = "ragfight-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // Asked again of the server (a conditional request), never taken from an older HTTP cache
      // entry, so the cache holds exactly this build.
      await cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })));
      // The very first worker has no game to wait for: it takes over at once.
      const current = await self.registration.active;
      if (!current) await self.skipWaiting();
    })()
  );
});

self.addEventListener("message", (event) => {
  // The page's RESTART.
  if (event.data === "activate") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) if (name.startsWith("ragfight-") && name !== CACHE) await caches.delete(name);
      await self.clients.claim();
    })()
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page under any address parameters (?scene=..., ?autoplay=1) is the one page.
      const key = request.mode === "navigate" ? "./" : request;
      const kept = await cache.match(key, { ignoreSearch: true });
      return kept || fetch(request);
    })()
  );
});
