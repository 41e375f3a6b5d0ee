// The driver's script reader on any bytes: it either names a bad line that exists with a reason,
// or gives commands whose values keep to the documented limits.

#include "fuzz_check.h"

#include "driver/script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    const auto script = salon::driver::parse_script(in);
    // An upper bound for line numbers: "a\nb" has one newline and two lines. Empty text counts as
    // one line, and a final newline adds an empty last one.
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (script.error) {
        FUZZ_CHECK(script.error->line >= 1 && script.error->line <= lines);
        FUZZ_CHECK(!script.error->reason.empty());
    }
    using verb = salon::driver::command::verb;
    // Line numbers start at 1, so beginning at 0 lets the first command pass. The strict
    // comparison below means commands come in file order and at most one from a line.
    int last_line = 0;
    for (const auto& c : script.commands) {
        FUZZ_CHECK(c.line > last_line && c.line <= lines);
        last_line = c.line;
        for (const auto& p : c.points) {
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
            FUZZ_CHECK(std::abs(p.x) <= 1.0e6F && std::abs(p.y) <= 1.0e6F);
        }
        switch (c.what) {
            case verb::wait:
            case verb::drag: FUZZ_CHECK(c.seconds >= 0.0 && c.seconds <= 86400.0); break;
            // 24 * 3600 * 60 = 5184000, a day of frames at 60 a second, the same span as the 86400
            // seconds above.
            case verb::frames: FUZZ_CHECK(c.count >= 0 && c.count <= 24LL * 3600 * 60); break;
            // Only the magnitude is bounded here; zero and negative sizes pass.
            case verb::surface: FUZZ_CHECK(std::abs(c.width) <= 16384 && std::abs(c.height) <= 16384); break;
            case verb::touch: FUZZ_CHECK(!c.points.empty()); break;
            case verb::dump:
            case verb::screenshot: FUZZ_CHECK(!c.file.empty()); break;
            default: break;
        }
        // A drag needs both its duration, checked in the switch, and exactly two points.
        if (c.what == verb::drag) {
            FUZZ_CHECK(c.points.size() == 2);
        }
        if (c.what == verb::down || c.what == verb::move || c.what == verb::up || c.what == verb::tap) {
            FUZZ_CHECK(c.points.size() == 1);
        }
    }
    return 0;
}
