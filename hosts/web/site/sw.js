// The service worker: keeps one build of the site (page, program and pack) in a cache named after
// the build's version, and serves from it, so the game loads and plays with the network off. A new
// build installs beside the old one and takes over only when no page of the old one is open; then
// the old cache goes. A page never mixes files of two builds.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'salon-' + VERSION;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const file of FILES) {
      // The page put the pack here itself when it downloaded it; the rest is fetched afresh.
      if (await cache.match(file)) continue;
      const response = await fetch(new Request(file, { cache: 'reload' }));
      if (!response.ok) throw new Error(file + ': ' + response.status);
      await cache.put(file, response);
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('salon-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
