// What the game's C++ side calls on the page (hosts/web/page.cpp). The page's script
// (site/page.js) sets the handlers on Module.salonPage before the game starts.

mergeInto(LibraryManager.library, {
  salon_page_command: function (text, length) {
    Module['salonPage'].command(UTF8ToString(text, length));
  },
  salon_page_log: function (text, length, level) {
    const line = UTF8ToString(text, length);
    if (level === 0) console.log(line); else console.warn(line);
  },
  salon_page_ended: function () {
    Module['salonPage'].ended();
  },
  salon_page_first_frame: function () {
    Module['salonPage'].firstFrame();
  },
  salon_page_waiting: function (waiting) {
    Module['salonPage'].waiting(waiting !== 0);
  },
  salon_page_trace: function (text, length) {
    Module['salonPage'].trace(UTF8ToString(text, length));
  },
});
