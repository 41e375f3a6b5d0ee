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
  // when the game first drew.
  const salon = {
    trace: [],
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
  };
  window.salon = salon;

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

  // The page's side of the program (js/page.js calls these).
  const handlers = {
    command,
    ended,
    trace: (line) => salon.trace.push(line),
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
    if (query.has('trace')) args.push('--trace');
    if (query.has('steps')) args.push('--steps', query.get('steps'));
    $('loader').hidden = true;
    SalonLoader.starting();
    Module.callMain(args);
    salon.started = true;
    Module._salon_set_muted(muted ? 1 : 0);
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
