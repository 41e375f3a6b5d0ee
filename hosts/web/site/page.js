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
  // when the game first drew.
  const salon = {
    // The latest trace lines, `traceLimit` at most (?trace=N sets it), so that a page left open
    // with ?trace does not grow without end; `traceDropped` counts the older lines let go.
    trace: [],
    traceLimit: 100000,
    traceDropped: 0,
    started: false,
    loaded: false,  // every bundle is in
    waiting: false,  // a screen waits for its files
    waitedMs: 0,  // how long screens waited for their files, all told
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

  // ---- first load: the program and the first bundle, with progress and a retry (loader.js); ----
  // the other bundles follow while the child plays, and a screen whose files are not in yet shows
  // a short wait.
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
    $('waiting').hidden = true;
    $('loader').hidden = false;
    if (location.protocol === 'file:') {
      // Nothing a retry could mend: the browser loads no program from a file.
      loaderText.textContent = 'This game runs from a web address, not from a file. Put the folder on a web ' +
        'server (or run scripts/play --web) and open its address.';
      retry.hidden = true;
      return;
    }
    loaderText.textContent = 'The game could not be downloaded. Check the connection and try again.';
    retry.hidden = false;
  }

  // The languages the child reads, best first: ?lang=CODE (for tests), else the one a parent chose
  // in the parents' corner (remembered), else the browser's.
  let chosenLanguage = null;
  try { chosenLanguage = localStorage.getItem('salon.language'); } catch (e) { /* private mode: not kept */ }
  const wanted = query.has('lang') ? [query.get('lang')]
    : chosenLanguage ? [chosenLanguage]
    : (navigator.languages && navigator.languages.length ? Array.from(navigator.languages) : [navigator.language || '']);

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

  // The page's side of the program (js/page.js calls these).
  const handlers = {
    command,
    ended,
    trace: keepTraceLine,
    firstFrame: () => { salon.firstFrameMs = performance.now(); },
    waiting: showWaiting,
  };

  // A screen waits for its files: after a moment a friendly sign; a download that failed meanwhile
  // says so, with Try again.
  let waitingNow = false;
  let waitedFrom = 0;
  function showWaiting(on) {
    waitingNow = on;
    salon.waiting = on;
    if (on) waitedFrom = performance.now();
    else salon.waitedMs += performance.now() - waitedFrom;
    if (!on) {
      $('waiting').hidden = true;
      if (salon.started) $('loader').hidden = true;
      return;
    }
    if (SalonLoader.failure()) { showFailure(SalonLoader.failure().message); return; }
    setTimeout(() => { if (waitingNow && !SalonLoader.failure()) $('waiting').hidden = false; }, 250);
  }

  function downloadRest(fresh) {
    SalonLoader.rest(fresh).then(keepForOffline, (e) => { if (waitingNow) showFailure(e.message); });
  }

  let tries = 0;
  async function load() {
    retry.hidden = true;
    const fresh = tries++ > 0;
    if (location.protocol === 'file:') { showFailure('opened from a file'); return; }
    if (salon.started) {
      // The game runs: the bundles it waits for are fetched again.
      loaderText.textContent = 'Loading…';
      downloadRest(fresh);
      return;
    }
    showProgress(0, 1);
    try {
      await SalonLoader.first(showProgress, handlers, fresh);
    } catch (e) {
      showFailure(e && e.message ? e.message : String(e));
      return;
    }
    start();
    downloadRest(false);
  }
  retry.addEventListener('click', load);

  // Once every bundle is in, the service worker keeps the build for offline play (the page put the
  // program and the bundles into the build's cache already) and mends a cache that lost files.
  function keepForOffline() {
    salon.loaded = true;
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(() => {
      if (navigator.serviceWorker.controller) navigator.serviceWorker.controller.postMessage('mend');
    }).catch((e) => console.warn('salon: no offline copy: ' + e));
  }

  // ---- the game ------------------------------------------------------------------------------
  function start() {
    const args = ['--assets', '/assets'];
    for (const tag of wanted) args.push('--language', String(tag));
    if (query.has('trace')) args.push('--trace');
    if (query.has('steps')) args.push('--steps', query.get('steps'));
    salon.version = SalonLoader.version;
    salon.languages = ['en'].concat(SalonLoader.languages);
    salon.language = SalonLoader.language || 'en';
    $('loader').hidden = true;
    SalonLoader.starting();
    Module.callMain(args);
    salon.started = true;
    Module._salon_set_muted(muted ? 1 : 0);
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
