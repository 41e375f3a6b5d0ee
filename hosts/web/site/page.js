// The page around the game: downloads the pack with its own progress, starts the game, and does
// what only a page can do (keys and the history entries for the back key, visibility, unlocking
// sound, the mute switch, the advertisement event). The page's extras are scripts of their own:
// gate.js (the parental gate), fit.js (the row of buttons, the turn-me sign), photos.js,
// parents.js (the parents' corner) and closing.js. The game itself (touches, the frame loop,
// drawing) is the C++ side in salon.js / salon.wasm.
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);

  // What tests and an embedding site may read: the trace lines (with ?trace), the frame count,
  // when the first frame was drawn.
  const salon = {
    // The latest trace lines, `traceLimit` at most (?trace=N sets it), so that a page left open
    // with ?trace does not grow without end; `traceDropped` counts the older lines let go.
    trace: [],
    traceLimit: 100000,
    traceDropped: 0,
    started: false,
    ended: false,
    firstFrameMs: 0,
    gateOutcome: 'none',
    // Where the gate's numbers come from (a test may give a seeded source; a child cannot).
    random: Math.random,
    backs: 0,
    surfaces() { return salon.started ? Module._salon_surfaces() : 0; },
    advance(frames) { if (salon.started) Module._salon_advance(frames); },
    frames() { return salon.started ? Module._salon_frames() : 0; },
    audio() { return Module.salonAudio ? Module.salonAudio.state() : { context: 'none' }; },
    // The page's dialogs open now, the top one last: each has close(how), and a back closes it.
    dialogs: [],
    // Why the game is sent to the background now: 'hidden', 'turned'.
    pauses: new Set(),
    setPaused(why, on) { if (on) salon.pauses.add(why); else salon.pauses.delete(why); applyPauses(); },
    cancelTouches() { if (salon.started) Module._salon_cancel_touches(); },
    // An image of the pack as an address the page's own pictures can show (after the start).
    packImage(name) {
      if (!images.has(name)) {
        const bytes = Module.FS.readFile('/assets/' + name);
        images.set(name, URL.createObjectURL(new Blob([bytes], { type: 'image/png' })));
      }
      return images.get(name);
    },
    isMuted() { return muted; },
    // The game's languages (codes), the one it plays in, and the parent's choice: a code, or null
    // for the browser's; a new choice is remembered and the page starts again in it.
    languages: [],
    language: 'en',
    chosenLanguage() { return chosenLanguage; },
    chooseLanguage(code) {
      try {
        if (code) localStorage.setItem('salon.language', code);
        else localStorage.removeItem('salon.language');
      } catch (e) { /* not kept */ }
      location.reload();
    },
    setMuted(on) { setMuted(on); },
  };
  window.salon = salon;
  const images = new Map();
  const announce = (name) => document.dispatchEvent(new CustomEvent(name));

  // ---- first load: the pack, with progress and a retry ---------------------------------------
  const loaderBar = $('loader-bar');
  const loaderText = $('loader-text');
  const retry = $('loader-retry');

  function showProgress(done, total) {
    const share = total > 0 ? Math.min(1, done / total) : 0;
    loaderBar.style.width = (share * 100).toFixed(1) + '%';
    loaderText.textContent = 'Loading… ' + Math.round(share * 100) + '%';
  }

  function showFailure(why) {
    console.warn('salon: the download failed: ' + why);
    loaderText.textContent = 'The game could not be downloaded. Check the connection and try again.';
    retry.hidden = false;
  }

  async function fetchOk(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    return response;
  }

  // The languages the child reads, best first: ?lang=CODE (for tests), else the one a parent chose
  // in the parents' corner (remembered), else the browser's.
  let chosenLanguage = null;
  try { chosenLanguage = localStorage.getItem('salon.language'); } catch (e) { /* private mode: not kept */ }
  const wanted = query.has('lang') ? [query.get('lang')]
    : chosenLanguage ? [chosenLanguage]
    : (navigator.languages && navigator.languages.length ? Array.from(navigator.languages) : [navigator.language || '']);

  // The pack's folder for them: the first whose language (its region or script aside) the pack
  // has a folder for, as the game chooses; none for English, whose files are the base ones.
  function languageFolder(index) {
    const folders = Object.keys(index.languages || {});
    for (const tag of wanted) {
      const primary = String(tag).toLowerCase().split(/[-_.@]/)[0];
      if (primary === 'en') return null;
      const found = folders.find((code) => code.toLowerCase().split('-')[0] === primary);
      if (found) return found;
    }
    return null;
  }

  // Reads `response` into `bytes` from `at`, calling `progress` with the bytes read so far.
  async function readInto(response, bytes, at, name, progress) {
    const reader = response.body.getReader();
    let done = 0;
    for (;;) {
      const part = await reader.read();
      if (part.done) break;
      if (at + done + part.value.length > bytes.length) throw new Error(name + ' is larger than its index says');
      bytes.set(part.value, at + done);
      done += part.value.length;
      progress(done);
    }
    return done;
  }

  // The pack: one file of every base asset end to end, the chosen language's files in one more,
  // and their index (names, sizes, the build's version).
  async function downloadPack() {
    const index = await (await fetchOk('pack.json')).json();
    const folder = languageFolder(index);
    const own = folder ? index.languages[folder] : { bytes: 0, files: [] };
    const total = index.bytes + own.bytes;
    const bytes = new Uint8Array(total);
    const base = await readInto(await fetchOk('pack.bin'), bytes, 0, 'pack.bin', (n) => showProgress(n, total));
    if (base !== index.bytes) throw new Error('pack.bin ended after ' + base + ' of ' + index.bytes + ' bytes');
    if (folder) {
      const name = 'lang-' + folder + '.bin';
      const got = await readInto(await fetchOk(name), bytes, base, name, (n) => showProgress(base + n, total));
      if (got !== own.bytes) throw new Error(name + ' ended after ' + got + ' of ' + own.bytes + ' bytes');
    }
    keepForOffline(index.version, bytes.subarray(0, index.bytes), folder, bytes.subarray(index.bytes));
    return { index, bytes, folder };
  }

  // The pack (and the language's) go into this build's cache, where the service worker finds them;
  // the worker is registered once they are there, so a first visit downloads them only once.
  async function keepForOffline(version, bytes, folder, languageBytes) {
    if (!('serviceWorker' in navigator) || !window.caches) return;
    try {
      const cache = await caches.open('salon-' + version);
      const kept = [['pack.bin', bytes]];
      if (folder) kept.push(['lang-' + folder + '.bin', languageBytes]);
      for (const [name, data] of kept) {
        if (!(await cache.match(name))) {
          await cache.put(name, new Response(data, { headers: { 'Content-Type': 'application/octet-stream' } }));
        }
      }
      await navigator.serviceWorker.register('sw.js');
    } catch (e) {
      console.warn('salon: no offline copy: ' + e);
    }
  }

  const tracedLimit = parseInt(query.get('trace'), 10);
  if (tracedLimit > 0) salon.traceLimit = tracedLimit;
  function keepTraceLine(line) {
    const lines = salon.trace;
    lines.push(line);
    if (lines.length > salon.traceLimit) {
      // An eighth of the limit at a time, so a full buffer costs no shift for every line.
      const drop = lines.length - salon.traceLimit + Math.floor(salon.traceLimit / 8);
      lines.splice(0, drop);
      salon.traceDropped += drop;
    }
  }

  let runtimeReady = null;
  function loadRuntime() {
    if (runtimeReady) return runtimeReady;
    runtimeReady = new Promise((resolve, reject) => {
      window.Module = {
        canvas: $('canvas'),
        onRuntimeInitialized: resolve,
        onAbort: (what) => { runtimeReady = null; script.remove(); reject(new Error('the game stopped: ' + what)); },
        salonPage: { command, ended, trace: keepTraceLine },
      };
      const script = document.createElement('script');
      script.src = 'salon.js';
      script.onerror = () => { runtimeReady = null; script.remove(); reject(new Error('salon.js did not load')); };
      document.body.appendChild(script);
    });
    return runtimeReady;
  }

  async function load() {
    retry.hidden = true;
    showProgress(0, 1);
    try {
      const [{ index, bytes, folder }] = await Promise.all([downloadPack(), loadRuntime()]);
      start(index, bytes, folder);
    } catch (e) {
      showFailure(e && e.message ? e.message : String(e));
    }
  }
  retry.addEventListener('click', load);

  // ---- the game ------------------------------------------------------------------------------
  function start(index, bytes, folder) {
    const FS = Module.FS;
    FS.mkdir('/assets');
    let at = 0;
    for (const file of index.files) {
      FS.writeFile('/assets/' + file.name, bytes.subarray(at, at + file.size));
      at += file.size;
    }
    if (folder) {
      FS.mkdir('/assets/' + folder);
      for (const file of index.languages[folder].files) {
        FS.writeFile('/assets/' + folder + '/' + file.name, bytes.subarray(at, at + file.size));
        at += file.size;
      }
    }
    const args = ['--assets', '/assets'];
    for (const tag of wanted) args.push('--language', String(tag));
    if (query.has('trace')) args.push('--trace');
    if (query.has('steps')) args.push('--steps', query.get('steps'));
    salon.version = index.version;
    salon.languages = ['en'].concat(Object.keys(index.languages || {}));
    salon.language = folder || 'en';
    $('loader').hidden = true;
    Module.callMain(args);
    salon.started = true;
    Module._salon_set_muted(muted ? 1 : 0);
    requestAnimationFrame(() => { salon.firstFrameMs = performance.now(); });
    keepBackEntries();
    applyPauses();
    announce('salon-started');
  }

  // The closing screen is closing.js's.
  function ended() {
    salon.ended = true;
    announce('salon-ended');
  }

  // ---- back: Escape, and the phone's back gesture through history entries of our own -----------
  // A back closes the page's top dialog, or is the game's back key.
  function back() {
    salon.backs += 1;
    if (salon.dialogs.length) { salon.dialogs[salon.dialogs.length - 1].close('cancelled'); return; }
    if (salon.started && !salon.ended) Module._salon_back();
  }
  addEventListener('keydown', (e) => {
    if (e.key === 'Escape' || (e.key === 'Backspace' && !salon.dialogs.length) || e.key === 'GoBack' || e.key === 'BrowserBack') {
      e.preventDefault();
      back();
    }
  });
  // The page keeps BACK_ENTRIES history entries of its own above the one it was opened on, each
  // carrying its depth. Each back gesture pops one and is one back key. Backs in a burst while the
  // page was busy (a screen being built) pop several before the page hears of the first: they
  // still land on entries of the page's own, so the page stays however fast they come. The page
  // puts the entries back while the player is touching it (a browser skips, on its own back
  // button, entries a page added without the player's touch), so a back before the first touch,
  // or once the game has ended, goes on to where the page came from.
  const BACK_ENTRIES = 8;
  // A reload (Play again) comes back on one of the entries: the page goes on from its depth.
  let backDepth = history.state && Number.isInteger(history.state.salon) ? history.state.salon : 0;
  function keepBackEntries() {
    if (!salon.started || salon.ended || backDepth >= BACK_ENTRIES) return;
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    for (let depth = backDepth + 1; depth <= BACK_ENTRIES; depth += 1) history.pushState({ salon: depth }, '');
    backDepth = BACK_ENTRIES;
  }
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown', 'click']) {
    addEventListener(type, keepBackEntries, { capture: true, passive: true });
  }
  addEventListener('popstate', (e) => {
    if (!salon.started || salon.ended) return;
    backDepth = e.state && Number.isInteger(e.state.salon) ? e.state.salon : 0;
    back();
    keepBackEntries();
  });

  // ---- lifecycle: hidden (or turned, fit.js) sends the game to the background ------------------
  let paused = false;
  function applyPauses() {
    if (!salon.started) return;
    const now = salon.pauses.size > 0;
    if (now === paused) return;
    paused = now;
    Module._salon_set_hidden(now ? 1 : 0);
    if (Module.salonAudio) (now ? Module.salonAudio.suspend : Module.salonAudio.unlock)();
  }
  function visibility() { salon.setPaused('hidden', document.hidden); }
  document.addEventListener('visibilitychange', visibility);
  visibility();

  // ---- sound: unlocked by the first touch or key; a mute switch remembered across visits --------
  function unlock() { if (window.Module && Module.salonAudio && !paused) Module.salonAudio.unlock(); }
  for (const type of ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown']) {
    addEventListener(type, unlock, { capture: true, passive: true });
  }
  let muted = false;
  try { muted = localStorage.getItem('salon.muted') === '1'; } catch (e) { /* private mode: not kept */ }
  const muteButton = $('mute');
  function showMute() { muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false'); }
  showMute();
  function setMuted(on) {
    muted = !!on;
    try { localStorage.setItem('salon.muted', muted ? '1' : '0'); } catch (e) { /* not kept */ }
    showMute();
    if (salon.started) Module._salon_set_muted(muted ? 1 : 0);
    announce('salon-muted');
  }
  muteButton.addEventListener('click', () => setMuted(!muted));
  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  });

  // Nothing on the page opens a menu, zooms or scrolls.
  for (const type of ['contextmenu', 'gesturestart', 'dblclick', 'selectstart']) {
    addEventListener(type, (e) => e.preventDefault());
  }
  // A dialog's list that scrolls (class "scrolls") is the one exception.
  addEventListener('touchmove', (e) => { if (!(e.target.closest && e.target.closest('.scrolls'))) e.preventDefault(); }, { passive: false });

  // ---- commands from the game: more games behind the gate (gate.js), the advertisement request --
  function command(text) {
    if (text === 'Chartboost_othergames') {
      salon.moreGames();
    } else {
      // No advertisement is shown here: an embedding site may answer the request.
      document.dispatchEvent(new CustomEvent('salon-advertisement', { detail: { adUnit: text, gate: salon.gateOutcome } }));
    }
  }

  load();
})();
