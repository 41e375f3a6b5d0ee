// The service worker: keeps one build of the site in a cache named after the build's version and
// serves from it, so the game loads and plays with the network off. It keeps only what proves
// itself (a file whose SHA-256 is the build's), mends a cache that lost files, and never lets a
// page mix two builds: while its copy is not whole, a visit's page comes from the network. A new
// build installs beside the old one and takes over only when no page of the old one is open; then
// the old cache goes.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'salon-' + VERSION;
const FILES = @FILES@;
const scope = self.registration.scope;
const DIGESTS = new Map(FILES.map((f) => [new URL(f.url, scope).href, f.sha256]));

async function digestOf(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return [...digest].map((x) => x.toString(16).padStart(2, '0')).join('');
}

// The response as a kept copy when its bytes are the build's file `href`; else an error.
async function proved(href, response) {
  if (!response.ok) throw new Error(href + ': ' + response.status);
  const body = await response.arrayBuffer();
  if ((await digestOf(body)) !== DIGESTS.get(href)) throw new Error(href + ' is not this build\'s');
  return new Response(body, { headers: { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream' } });
}

// The other builds' copies: dropped when the storage has no room for two.
async function dropOthers() {
  for (const name of await caches.keys()) {
    if (name.startsWith('salon-') && name !== CACHE) await caches.delete(name);
  }
}

async function keep(cache, href, response) {
  try {
    await cache.put(href, response.clone());
  } catch (e) {
    if (e.name !== 'QuotaExceededError') throw e;
    // Room for one build only: the new one takes it. A page of the old build that is open plays on
    // (it holds every file it needs), and the next visit is the new build's.
    await dropOthers();
    await cache.put(href, response);
  }
}

// Every file of the build into its cache, each proved; the files that could not be had.
async function mend() {
  const cache = await caches.open(CACHE);
  const missing = [];
  for (const href of DIGESTS.keys()) {
    if (await cache.match(href)) continue;
    try {
      await keep(cache, href, await proved(href, await fetch(new Request(href, { cache: 'reload' }))));
    } catch (e) {
      missing.push(e.message);
    }
  }
  return missing;
}

async function whole(cache) {
  for (const href of DIGESTS.keys()) {
    if (!(await cache.match(href))) return false;
  }
  return true;
}

self.addEventListener('install', (event) => {
  event.waitUntil(mend().then((missing) => {
    if (missing.length) throw new Error('the build could not be kept: ' + missing.join('; '));
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    await dropOthers();
    await self.clients.claim();
  })());
});

// A page of this build asks once it has every bundle: files the cache lost come back.
self.addEventListener('message', (event) => {
  if (event.data === 'mend') event.waitUntil(mend());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  url.search = '';
  url.hash = '';
  const href = request.mode === 'navigate' && url.href.endsWith('/') ? scope : url.href;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    if (request.mode === 'navigate' && !(await whole(cache))) {
      // The copy lost files: the page of whatever build the host serves now, whose files all come
      // from there; offline, what is kept.
      try {
        return await fetch(request);
      } catch (e) {
        const kept = await cache.match(href);
        if (kept) return kept;
        throw e;
      }
    }
    const kept = await cache.match(href);
    if (kept) return kept;
    const response = await fetch(request);
    // A file of this build on its way to the page is kept once it proves itself.
    if (response.ok && DIGESTS.has(href)) {
      const copy = response.clone();
      event.waitUntil(proved(href, copy).then((p) => keep(cache, href, p)).catch(() => {}));
    }
    return response;
  })());
});
