// The page's loader: the program and the pack's bundles, in the order a child meets the screens.
// The game starts once the program and the first bundle are in; the other bundles follow one by
// one behind the loading screen, each written into the game's folder and announced to the engine
// as it arrives. Every download counts in the progress, is checked against the digest in the
// page's index before it is used or kept, and fails when it makes no progress for a while.
'use strict';

window.SalonLoader = (function () {
  const index = JSON.parse(document.getElementById('salon-index').textContent);
  const query = new URLSearchParams(location.search);
  // How long a download may go without a byte (`?stall=MS` for tests).
  const stallMs = query.has('stall') ? Math.max(1, Number(query.get('stall')) || index.stallMs) : index.stallMs;
  const cacheName = 'salon-' + index.version;

  // The child's language, as the game chooses it: `?lang=CODE` (tests), else the one a parent chose
  // in the parents' corner (remembered), else the browser's; the first whose language (its region
  // or script aside) the pack has a folder for; none for English, whose files are the base ones.
  const languages = [...new Set(index.bundles.filter((b) => b.language).map((b) => b.language))];
  function chooseLanguage() {
    let chosen = null;
    try { chosen = localStorage.getItem('salon.language'); } catch (e) { /* private mode: not kept */ }
    const wanted = query.has('lang') ? [query.get('lang')] : chosen ? [chosen]
      : (navigator.languages && navigator.languages.length ? Array.from(navigator.languages) : [navigator.language || '']);
    for (const tag of wanted) {
      const primary = String(tag).toLowerCase().split(/[-_.@]/)[0];
      if (primary === 'en') return '';
      const found = languages.find((code) => code.toLowerCase().split('-')[0] === primary);
      if (found) return found;
    }
    return '';
  }
  const language = chooseLanguage();
  const bundles = index.bundles.filter((b) => !b.language || b.language === language);
  // A screen is in once every bundle up to its own (and its language's) is.
  const screens = {};
  for (const [screen, last] of Object.entries(index.screens)) {
    let upTo = -1;
    bundles.forEach((b, i) => { if (b.name === last) upTo = i; });
    screens[screen] = upTo;
  }

  const state = { arrived: 0, bytes: 0, started: false, failure: null, resting: null };
  const kept = new Map();  // file -> verified bytes, so a retry fetches only what is missing
  let stops = new Set();   // aborts the downloads under way

  // ---- checking: SHA-256, by the browser where it can (secure pages), else here ---------------
  const K = new Uint32Array([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01,
    0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc,
    0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
    0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
    0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2]);
  function sha256Here(bytes) {
    const h = new Uint32Array([0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]);
    const padded = new Uint8Array(((bytes.length + 72) >> 6) << 6);
    padded.set(bytes);
    padded[bytes.length] = 0x80;
    const view = new DataView(padded.buffer);
    view.setUint32(padded.length - 8, Math.floor(bytes.length / 0x20000000));
    view.setUint32(padded.length - 4, (bytes.length << 3) >>> 0);
    const w = new Uint32Array(64);
    const rot = (x, n) => (x >>> n) | (x << (32 - n));
    for (let at = 0; at < padded.length; at += 64) {
      for (let i = 0; i < 16; i++) w[i] = view.getUint32(at + i * 4);
      for (let i = 16; i < 64; i++) {
        const s0 = rot(w[i - 15], 7) ^ rot(w[i - 15], 18) ^ (w[i - 15] >>> 3);
        const s1 = rot(w[i - 2], 17) ^ rot(w[i - 2], 19) ^ (w[i - 2] >>> 10);
        w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
      }
      let [a, b, c, d, e, f, g, k] = h;
      for (let i = 0; i < 64; i++) {
        const t1 = (k + (rot(e, 6) ^ rot(e, 11) ^ rot(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i]) | 0;
        const t2 = ((rot(a, 2) ^ rot(a, 13) ^ rot(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) | 0;
        k = g; g = f; f = e; e = (d + t1) | 0; d = c; c = b; b = a; a = (t1 + t2) | 0;
      }
      h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += k;
    }
    return [...h].map((x) => x.toString(16).padStart(8, '0')).join('');
  }
  async function sha256(bytes) {
    if (window.crypto && crypto.subtle) {
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      return [...digest].map((x) => x.toString(16).padStart(2, '0')).join('');
    }
    return sha256Here(bytes);
  }

  // ---- downloads ----------------------------------------------------------------------------
  // The bytes of `entry` ({file, bytes, sha256}), checked; `counted` hears of each part. `fresh`
  // goes past the browser's HTTP cache (a retry after a damaged or refused answer).
  function download(entry, counted, fresh) {
    if (kept.has(entry.file)) return Promise.resolve(kept.get(entry.file));
    return new Promise((resolve, reject) => {
      const abort = new AbortController();
      let timer = 0;
      const stop = (why) => { clearTimeout(timer); stops.delete(stop); abort.abort(); reject(why); };
      const watch = () => {
        clearTimeout(timer);
        timer = setTimeout(() => stop(new Error(entry.file + ': no progress for ' + stallMs / 1000 + ' s')), stallMs);
      };
      stops.add(stop);
      watch();
      (async () => {
        const response = await fetch(entry.file, { signal: abort.signal, cache: fresh ? 'reload' : 'default' });
        if (!response.ok) throw new Error(entry.file + ': ' + response.status + ' ' + response.statusText);
        const bytes = new Uint8Array(entry.bytes);
        const reader = response.body.getReader();
        let done = 0;
        for (;;) {
          const part = await reader.read();
          if (part.done) break;
          if (done + part.value.length > bytes.length) throw new Error(entry.file + ' is larger than its index says');
          bytes.set(part.value, done);
          done += part.value.length;
          watch();
          counted(part.value.length);
        }
        if (done !== bytes.length) throw new Error(entry.file + ' ended after ' + done + ' of ' + bytes.length + ' bytes');
        if ((await sha256(bytes)) !== entry.sha256) throw new Error(entry.file + ' is damaged: its digest is not the index\'s');
        clearTimeout(timer);
        stops.delete(stop);
        kept.set(entry.file, bytes);
        keep(entry.file, bytes);
        resolve(bytes);
      })().catch((e) => stop(e && e.message ? e : new Error(String(e))));
    });
  }

  // Stops every download under way: one part failed, so the load has.
  function stopAll() {
    const now = stops;
    stops = new Set();
    for (const stop of now) stop(new Error('stopped'));
  }

  // A checked file goes into this build's cache for offline play (the service worker serves it).
  const types = { '.wasm': 'application/wasm', '.js': 'text/javascript', '.bin': 'application/octet-stream' };
  function keep(file, bytes) {
    if (!window.caches || !window.isSecureContext) return;
    const type = types[file.slice(file.lastIndexOf('.'))] || 'application/octet-stream';
    caches.open(cacheName)
      .then((cache) => cache.match(file).then((there) => there || cache.put(file, new Response(bytes, { headers: { 'Content-Type': type } }))))
      .catch((e) => console.warn('salon: no offline copy of ' + file + ': ' + e));
  }

  // ---- the game's folder and the engine's view of what is on its way ---------------------------
  function safePath(name) {
    const parts = String(name).split('/');
    if (parts.some((p) => p === '' || p === '.' || p === '..')) throw new Error('a bundle names a file outside the game: ' + name);
    return parts;
  }
  function write(bundle, bytes) {
    const FS = Module.FS;
    let at = 0;
    for (const file of bundle.files) {
      const parts = safePath(file.name);
      let dir = '/assets';
      for (const folder of parts.slice(0, -1)) {
        dir += '/' + folder;
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      FS.writeFile(dir + '/' + parts[parts.length - 1], bytes.subarray(at, at + file.size));
      at += file.size;
    }
  }
  const bare = (name) => name.slice(name.lastIndexOf('/') + 1);
  function announce() {
    for (const b of bundles.slice(state.arrived)) {
      for (const f of b.files) Module.ccall('salon_expect_file', null, ['string'], [bare(f.name)]);
    }
    for (const [screen, upTo] of Object.entries(screens)) {
      if (upTo >= state.arrived) Module.ccall('salon_expect_group', null, ['string'], [screen]);
    }
  }
  function arrive(bundle, bytes) {
    write(bundle, bytes);
    state.arrived += 1;
    if (!state.started) return;
    for (const f of bundle.files) Module.ccall('salon_file_arrived', null, ['string'], [bare(f.name)]);
    for (const [screen, upTo] of Object.entries(screens)) {
      if (upTo === state.arrived - 1) Module.ccall('salon_group_arrived', null, ['string'], [screen]);
    }
    if (Module.salonAudio) Module.salonAudio.arrived();
  }

  // ---- the program ----------------------------------------------------------------------------
  let runtime = null;
  function startRuntime(js, compiled, handlers) {
    if (runtime) return runtime;
    runtime = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      const failed = (e) => { runtime = null; script.remove(); reject(e); };
      window.Module = {
        canvas: document.getElementById('canvas'),
        instantiateWasm(imports, receive) {
          compiled.then((module) => WebAssembly.instantiate(module, imports))
            .then((instance) => receive(instance), (e) => failed(new Error('the game could not start: ' + e)));
          return {};
        },
        onRuntimeInitialized: resolve,
        onAbort: (what) => failed(new Error('the game stopped: ' + what)),
        salonPage: handlers,
      };
      script.src = URL.createObjectURL(new Blob([js], { type: 'text/javascript' }));
      script.onerror = () => failed(new Error(index.code.js.file + ' did not run'));
      document.body.appendChild(script);
    });
    return runtime;
  }

  // The canvas's WebGL context is made while the bytes come (the program then takes it as it is).
  function warmUp() {
    try {
      document.getElementById('canvas').getContext('webgl', { alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: false });
    } catch (e) { /* the program says so when it starts */ }
  }

  // ---- the load -------------------------------------------------------------------------------
  // The program and the first bundle, with progress(done, total) over all their bytes; resolves
  // once the game can start (`handlers` are the page's side of the program).
  async function first(progress, handlers, fresh) {
    state.failure = null;
    const total = index.code.js.bytes + index.code.wasm.bytes + bundles[0].bytes;
    let done = [index.code.js, index.code.wasm, bundles[0]].reduce((n, e) => n + (kept.has(e.file) ? e.bytes : 0), 0);
    const counted = (n) => { if (!state.failure) progress((done += n), total); };
    progress(done, total);
    try {
      const wasm = download(index.code.wasm, counted, fresh);
      const compiled = wasm.then((bytes) => WebAssembly.compile(bytes));
      compiled.catch(() => {});
      const js = download(index.code.js, counted, fresh);
      const parts = Promise.all([js, download(bundles[0], counted, fresh), compiled]);
      warmUp();  // once the downloads are asked for: the context is made while they come
      // The program runs as soon as it is in, and makes its renderer's shaders while the first
      // bundle still comes.
      const running = Promise.all([js, compiled])
        .then(([code]) => startRuntime(code, compiled, handlers))
        .then(() => Module._salon_prepare());
      running.catch(() => {});
      const [, firstBundle] = await parts;
      performance.mark('salon-first-bytes');  // the program and the first bundle are in and checked
      await running;
      if (!Module.FS.analyzePath('/assets').exists) Module.FS.mkdir('/assets');
      if (state.arrived === 0) arrive(bundles[0], firstBundle);
    } catch (e) {
      state.failure = e;
      stopAll();
      throw e;
    }
  }

  // Called right before the game starts: the engine hears of the files still on their way, and
  // of each as it arrives from then on.
  function starting() {
    announce();
    state.started = true;
  }

  // The other bundles, one after the other; resolves when every one is in, rejects at the first
  // that fails (rest() again goes on from there).
  function rest(fresh) {
    if (state.resting) return state.resting;
    state.failure = null;
    state.resting = (async () => {
      try {
        while (state.arrived < bundles.length) {
          const b = bundles[state.arrived];
          arrive(b, await download(b, () => {}, fresh));
        }
      } catch (e) {
        state.failure = e;
        stopAll();
        throw e;
      } finally {
        state.resting = null;
      }
    })();
    return state.resting;
  }

  return {
    first,
    starting,
    rest,
    language,
    languages,
    // True once every bundle is in.
    complete: () => state.arrived === bundles.length,
    failure: () => state.failure,
    files: () => [index.code.js, index.code.wasm, ...bundles].map((e) => e.file),
    version: index.version,
  };
})();
