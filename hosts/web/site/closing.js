// The closing screen, once the game has ended (the back key on the title): the title's stage and
// the girl from the game's pack, "Thank you for playing!" and a big Play again, which starts the
// game afresh.
'use strict';

(function () {
  const salon = window.salon;
  const $ = (id) => document.getElementById(id);

  document.addEventListener('salon-ended', () => {
    const closing = $('closing');
    try {
      closing.style.backgroundImage = `url("${salon.packImage('main_BG.png')}")`;
      $('closing-girl').src = salon.packImage('main_Character.png');
    } catch (e) {
      // Without the pack's pictures the screen keeps its plain colours.
    }
    closing.hidden = false;
    $('play-again').focus();
  });
  $('play-again').addEventListener('click', () => location.reload());
})();
