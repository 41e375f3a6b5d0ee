// The parental gate: a three-digit number written out in words, to be typed on the gate's keypad
// (or the keyboard) and confirmed with OK. A child who cannot read the words passes one try in a
// thousand by chance, and the gate closes after three wrong answers. It stands before more games
// (when the page has an address for them) and before the parents' corner. With no address, more
// games is a friendly sign a child closes with one tap: there is nothing to guard.
'use strict';

(function () {
  const salon = window.salon;
  const config = window.SALON_CONFIG || {};
  const $ = (id) => document.getElementById(id);
  const gateBox = $('gate');
  const soonBox = $('soon');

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

  // What each use of the gate says and does once passed.
  const PURPOSES = {
    'more-games': { ask: 'To see more games, type this number:' },
    parents: { ask: "To open the parents' corner, type this number:" },
  };

  // The gate open now: its purpose, the answer, what was typed, the wrong tries, and what to do
  // with the outcome.
  let gate = null;

  const keys = $('gate-keys');
  for (const digit of ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0']) {
    const key = document.createElement('button');
    key.textContent = digit;
    key.dataset.digit = digit;
    key.addEventListener('click', () => typeDigit(digit));
    keys.appendChild(key);
  }
  function showTyped() { $('gate-answer').textContent = gate.typed; }
  function typeDigit(d) { if (gate && gate.typed.length < 3) { gate.typed += d; showTyped(); } }
  function eraseDigit() { if (gate) { gate.typed = gate.typed.slice(0, -1); showTyped(); } }
  function newQuestion() {
    gate.answer = 100 + Math.floor(salon.random() * 900);
    gate.typed = '';
    showTyped();
    $('gate-question').textContent = PURPOSES[gate.purpose].ask + '\n' + inWords(gate.answer);
    $('gate-question').dataset.words = inWords(gate.answer);
  }

  // Opens the gate for `purpose`; `done(outcome)` hears "passed", "failed" or "cancelled".
  function open(purpose, done) {
    if (gate) return;
    salon.cancelTouches();
    gate = { purpose, done, answer: 0, typed: '', tries: 0, close: (how) => close(how) };
    $('gate-note').textContent = '';
    newQuestion();
    gateBox.hidden = false;
    salon.dialogs.push(gate);
  }
  function close(outcome) {
    if (!gate) return;
    const closing = gate;
    gate = null;
    gateBox.hidden = true;
    salon.dialogs.splice(salon.dialogs.indexOf(closing), 1);
    closing.done(outcome);
  }
  function check() {
    if (!gate) return;
    if (gate.typed === String(gate.answer)) { close('passed'); return; }
    gate.tries += 1;
    if (gate.tries >= 3) { close('failed'); return; }
    $('gate-note').textContent = 'Not quite. Ask a grown-up to help.';
    newQuestion();
  }
  $('gate-ok').addEventListener('click', check);
  $('gate-cancel').addEventListener('click', () => close('cancelled'));
  $('gate-erase').addEventListener('click', eraseDigit);
  addEventListener('keydown', (e) => {
    if (!gate) return;
    if (/^[0-9]$/.test(e.key)) typeDigit(e.key);
    else if (e.key === 'Backspace') eraseDigit();
    else if (e.key === 'Enter') check();
  });

  // More games, asked for by the game. Each outcome goes out as the DOM event salon-more-games.
  function moreGamesOutcome(outcome) {
    salon.gateOutcome = outcome;
    const url = outcome === 'passed' ? config.moreGamesUrl : '';
    document.dispatchEvent(new CustomEvent('salon-more-games', { detail: { outcome, url } }));
    if (url) window.open(url, '_blank', 'noopener,noreferrer');
  }

  // The sign for more games when there is no address: one tap anywhere on it closes it.
  let soon = null;
  function showSoon() {
    salon.cancelTouches();
    soon = { close: () => closeSoon() };
    soonBox.hidden = false;
    salon.dialogs.push(soon);
  }
  function closeSoon() {
    if (!soon) return;
    salon.dialogs.splice(salon.dialogs.indexOf(soon), 1);
    soon = null;
    soonBox.hidden = true;
    moreGamesOutcome('nothing');
  }
  soonBox.addEventListener('click', closeSoon);

  salon.moreGames = () => {
    if (gate || soon) return;
    if (config.moreGamesUrl) open('more-games', moreGamesOutcome);
    else showSoon();
  };
  salon.openGate = open;
})();
