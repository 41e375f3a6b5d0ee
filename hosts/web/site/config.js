// The page's settings, written by the build (see docs/web.md).
window.SALON_CONFIG = {
  // Where "more games" leads once a grown-up has passed the gate; empty: nowhere.
  moreGamesUrl: "@MORE_GAMES_URL@",
};
