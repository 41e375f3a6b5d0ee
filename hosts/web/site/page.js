// The page around the game: downloads the pack with its own progress, starts the game, and does
// what only a page can do (keys and the history entry for the back key, visibility, unlocking
// sound, the mute switch, the parental gate, the advertisement event, the closing screen). The
// game itself (touches, the frame loop, drawing) is the C++ side in salon.js / salon.wasm.
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const config = window.SALON_CONFIG || {};
  const $ = (id) => document.getElementById(id);

  // What tests and an embedding site may read: the trace lines (with ?trace), the frame count,
  // when the first frame was drawn.
  const salon = {
    trace: [],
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
  };
  window.salon = salon;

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

  // The languages the child reads, best first: ?lang=CODE (for tests), else the browser's.
  const wanted = query.has('lang') ? [query.get('lang')]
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

  let runtimeReady = null;
  function loadRuntime() {
    if (runtimeReady) return runtimeReady;
    runtimeReady = new Promise((resolve, reject) => {
      window.Module = {
        canvas: $('canvas'),
        onRuntimeInitialized: resolve,
        onAbort: (what) => { runtimeReady = null; script.remove(); reject(new Error('the game stopped: ' + what)); },
        salonPage: { command, ended, trace: (line) => salon.trace.push(line) },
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
    $('loader').hidden = true;
    Module.callMain(args);
    salon.started = true;
    Module._salon_set_muted(muted ? 1 : 0);
    requestAnimationFrame(() => { salon.firstFrameMs = performance.now(); });
    history.pushState({ salon: true }, '');
    if (document.hidden) Module._salon_set_hidden(1);
  }

  function ended() {
    salon.ended = true;
    $('closing').hidden = false;
  }
  $('play-again').addEventListener('click', () => location.reload());

  // ---- back: Escape, and the phone's back gesture through a history entry of our own -----------
  function back() {
    salon.backs += 1;
    if (!$('gate').hidden) { closeGate('cancelled'); return; }
    if (salon.started && !salon.ended) Module._salon_back();
  }
  addEventListener('keydown', (e) => {
    if (e.key === 'Escape' || (e.key === 'Backspace' && $('gate').hidden) || e.key === 'GoBack' || e.key === 'BrowserBack') {
      e.preventDefault();
      back();
    } else if (!$('gate').hidden && /^[0-9]$/.test(e.key)) {
      typeDigit(e.key);
    } else if (!$('gate').hidden && e.key === 'Backspace') {
      eraseDigit();
    } else if (!$('gate').hidden && e.key === 'Enter') {
      checkGate();
    }
  });
  addEventListener('popstate', () => {
    if (!salon.started || salon.ended) return;
    back();
    history.pushState({ salon: true }, '');
  });

  // ---- lifecycle -----------------------------------------------------------------------------
  function visibility() {
    if (!salon.started) return;
    const hidden = document.hidden;
    Module._salon_set_hidden(hidden ? 1 : 0);
    if (Module.salonAudio) (hidden ? Module.salonAudio.suspend : Module.salonAudio.unlock)();
  }
  document.addEventListener('visibilitychange', visibility);

  // ---- sound: unlocked by the first touch or key; a mute switch remembered across visits --------
  function unlock() { if (window.Module && Module.salonAudio && !document.hidden) Module.salonAudio.unlock(); }
  for (const type of ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown']) {
    addEventListener(type, unlock, { capture: true, passive: true });
  }
  let muted = false;
  try { muted = localStorage.getItem('salon.muted') === '1'; } catch (e) { /* private mode: not kept */ }
  const muteButton = $('mute');
  function showMute() { muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false'); }
  showMute();
  muteButton.addEventListener('click', () => {
    muted = !muted;
    try { localStorage.setItem('salon.muted', muted ? '1' : '0'); } catch (e) { /* not kept */ }
    showMute();
    if (salon.started) Module._salon_set_muted(muted ? 1 : 0);
  });
  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  });

  // Nothing on the page opens a menu, zooms or scrolls.
  for (const type of ['contextmenu', 'gesturestart', 'dblclick', 'selectstart']) {
    addEventListener(type, (e) => e.preventDefault());
  }
  addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // ---- commands from the game: more games behind the gate, the advertisement request ------------
  function command(text) {
    if (text === 'Chartboost_othergames') {
      openGate();
    } else {
      // No advertisement is shown here: an embedding site may answer the request.
      document.dispatchEvent(new CustomEvent('salon-advertisement', { detail: { adUnit: text, gate: salon.gateOutcome } }));
    }
  }

  // The parental gate: a number written out in words, typed as digits. A child who cannot read
  // the words passes one try in a thousand by chance, and the gate closes after three.
  const ones = ['', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten', 'eleven', 'twelve',
    'thirteen', 'fourteen', 'fifteen', 'sixteen', 'seventeen', 'eighteen', 'nineteen'];
  const tens = ['', '', 'twenty', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety'];
  function inWords(n) {
    const parts = [];
    if (n >= 100) parts.push(ones[Math.floor(n / 100)] + ' hundred');
    const rest = n % 100;
    if (rest >= 20) parts.push(tens[Math.floor(rest / 10)] + (rest % 10 ? '-' + ones[rest % 10] : ''));
    else if (rest > 0) parts.push(ones[rest]);
    return parts.join(' and ');
  }
  const gate = { answer: 0, typed: '', tries: 0 };
  const keys = $('gate-keys');
  for (const digit of ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0']) {
    const key = document.createElement('button');
    key.textContent = digit;
    key.dataset.digit = digit;
    key.addEventListener('click', () => typeDigit(digit));
    keys.appendChild(key);
  }
  function typeDigit(d) { if (gate.typed.length < 3) { gate.typed += d; $('gate-answer').textContent = gate.typed; } }
  function eraseDigit() { gate.typed = gate.typed.slice(0, -1); $('gate-answer').textContent = gate.typed; }
  function newQuestion() {
    gate.answer = 100 + Math.floor(salon.random() * 900);
    gate.typed = '';
    $('gate-answer').textContent = '';
    $('gate-question').textContent = 'To go on, type this number: ' + inWords(gate.answer);
    $('gate-question').dataset.words = inWords(gate.answer);
  }
  function openGate() {
    if (salon.started) Module._salon_cancel_touches();
    gate.tries = 0;
    $('gate-note').textContent = '';
    const nothing = !config.moreGamesUrl;
    $('gate-keys').hidden = nothing;
    $('gate-ok').hidden = nothing;
    $('gate-answer').hidden = nothing;
    if (nothing) {
      $('gate-question').textContent = 'There is nothing to show here yet.';
      delete $('gate-question').dataset.words;
    } else {
      newQuestion();
    }
    $('gate').hidden = false;
  }
  function closeGate(outcome) {
    $('gate').hidden = true;
    salon.gateOutcome = outcome;
    const url = outcome === 'passed' ? config.moreGamesUrl : '';
    document.dispatchEvent(new CustomEvent('salon-more-games', { detail: { outcome, url } }));
    if (url) window.open(url, '_blank', 'noopener,noreferrer');
  }
  function checkGate() {
    if (!config.moreGamesUrl) { closeGate('nothing'); return; }
    if (gate.typed === String(gate.answer)) { closeGate('passed'); return; }
    gate.tries += 1;
    if (gate.tries >= 3) { closeGate('failed'); return; }
    $('gate-note').textContent = 'Not quite. Ask a grown-up to help.';
    newQuestion();
  }
  $('gate-ok').addEventListener('click', checkGate);
  $('gate-cancel').addEventListener('click', () => closeGate(config.moreGamesUrl ? 'cancelled' : 'nothing'));

  load();
})();
