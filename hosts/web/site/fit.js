// How the page fits the screen around the game: its row of buttons, in the bands beside the
// picture where there is room and on a solid backing over the picture's corner where there is
// not; and the turn-me sign of a phone held sideways, too low for the portrait picture, which
// sends the game to the background until the phone is turned back.
'use strict';

(function () {
  const salon = window.salon;
  const $ = (id) => document.getElementById(id);
  const row = $('controls');
  const canvas = $('canvas');
  const turn = $('turn');

  // The buttons' size and gaps, CSS pixels (as fit.css has them), and the room a band needs.
  const BUTTON = 52;
  const GAP = 10;
  const MARGIN = 8;
  const BAND_ROOM = BUTTON + 2 * MARGIN;
  // Lower than this in landscape on a touch screen is a phone held sideways: the portrait picture
  // would be a narrow column with every target a third of its size.
  const LOW_LANDSCAPE = 500;

  // The design picture on the page, in CSS pixels, as the game laid it out.
  function picture() {
    const css = canvas.clientWidth > 0 && canvas.width > 0 ? canvas.clientWidth / canvas.width : 1;
    const side = (i) => Module._salon_picture(i) * css;
    return { left: side(0), top: side(1), width: side(2), height: side(3) };
  }

  function placeRow() {
    if (!salon.started) return;
    const p = picture();
    const buttons = row.querySelectorAll('button:not([hidden])').length;
    const long = buttons * BUTTON + (buttons - 1) * GAP;
    let where = 'backing';
    if (p.top >= BAND_ROOM && innerWidth >= long + 2 * MARGIN) where = 'top-band';
    else if (p.left >= BAND_ROOM && innerHeight >= long + 2 * MARGIN) where = 'side-band';
    row.dataset.where = where;
    row.style.top = where === 'top-band' ? Math.max(MARGIN, (p.top - BUTTON) / 2) + 'px' : '';
    row.style.right = where === 'side-band' ? Math.max(MARGIN, (p.left - BUTTON) / 2) + 'px' : '';
  }

  function lowLandscape() {
    const touch = matchMedia('(pointer: coarse)').matches || (navigator.maxTouchPoints > 0 && !matchMedia('(pointer: fine)').matches);
    return touch && innerWidth > innerHeight && innerHeight < LOW_LANDSCAPE;
  }

  function checkTurn() {
    if (salon.ended) {
      // The game is over: the closing screen fits any way up, and the game hears nothing more.
      turn.hidden = true;
      row.classList.remove('turned');
      return;
    }
    const low = salon.started && lowLandscape();
    const pic = $('turn-picture');
    if (low && !pic.src) {
      try {
        pic.src = salon.packImage('Portrait_Pic.png');
      } catch (e) {
        // Not in yet: the phone turns without her picture.
      }
    }
    turn.hidden = !low;
    row.classList.toggle('turned', low);
    salon.setPaused('turned', low);
  }

  function fit() {
    checkTurn();
    placeRow();
  }
  addEventListener('resize', fit);
  addEventListener('orientationchange', fit);
  document.addEventListener('salon-started', fit);
  document.addEventListener('salon-ended', fit);
  // The game takes the canvas's new size at its next animation frame; the row follows after it.
  new ResizeObserver(() => requestAnimationFrame(() => requestAnimationFrame(placeRow))).observe(canvas);
  salon.fit = fit;
})();
