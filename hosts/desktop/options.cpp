/*
 * Turns the command line into the options the window runs with. Defaults are filled in first and
 * parsing overwrites only what is named, so a given option wins over the environment and the
 * default assets. The first bad argument ends parsing with a message, and the window is never
 * started.
 */
#include "desktop/desktop.h"

#include <engine/languages.h>

#include <charconv>
#include <iostream>

namespace salon::desktop {

namespace {

constexpr int largest_window = 16384;

const char* const usage =
    "usage: salon [--assets DIR] [--frame WxH] [--language CODE] [--report-scenes] [--record FILE]\n"
    "             [--trace FILE] [--script FILE] [--frame-log FILE]\n"
    "       salon --headless [--script FILE] [--trace FILE] [--frame WxH] [--assets DIR] [--language CODE]\n"
    "--language CODE plays in that language (en es fr de it pt-BR nl pl tr ru ar zh-Hans);\n"
    "by default the environment's (LC_ALL, LC_MESSAGES, LANG), else English.\n"
    "In the window: the mouse is the finger, Esc or Backspace the back key, F11 or Alt+Enter\n"
    "fullscreen, M mutes, P saves a photo (salon-photo-NNN.png in the current folder).\n"
    "--record FILE writes what the player does as a script that salon --headless replays;\n"
    "--trace FILE writes the game's trace as salon --headless does;\n"
    "--script FILE plays a script of salon --headless in the window, in real time, then closes it;\n"
    "--frame-log FILE writes what each drawn frame cost, a line a frame.\n";

// Accepts the text only when the number uses all of it: "720" passes, while "720p", an empty text
// or a value too large for int fails. A minus sign does parse, so the caller checks the range.
bool parse_int(std::string_view text, int& out) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

}  // namespace

bool parse_desktop_args(std::span<const std::string_view> args, desktop_options& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool has_value = i + 1 < args.size();
        // These options share the missing-value check; all but --frame then take a path.
        if (arg == "--assets" || arg == "--frame" || arg == "--record" || arg == "--trace" || arg == "--script" ||
            arg == "--frame-log") {
            if (!has_value) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // Stepping i here consumes the value, so the loop does not read it as an option next.
            const std::string_view value = args[++i];
            if (arg != "--frame") {
                if (value.empty()) {
                    error = std::string(arg) + " needs a non-empty path";
                    return false;
                }
                const std::filesystem::path path{std::string(value)};
                (arg == "--assets"   ? out.asset_dir
                 : arg == "--record" ? out.record_file
                 : arg == "--trace"  ? out.trace_file
                 : arg == "--script" ? out.script_file
                                     : out.frame_log_file) = path;
                continue;
            }
            const auto x = value.find('x');
            int w = 0;
            int h = 0;
            // For "1280x720" x is 4, giving "1280" and "720". A second x, as in "800x600x2",
            // leaves "600x2" for the height, which fails. Both sizes are stored only after every
            // test passes.
            if (x == std::string_view::npos || !parse_int(value.substr(0, x), w) ||
                !parse_int(value.substr(x + 1), h) || w <= 0 || h <= 0 || w > largest_window || h > largest_window) {
                error = "--frame takes WIDTHxHEIGHT in window units, 1 to " + std::to_string(largest_window) +
                        " each, not \"" + std::string(value) + "\"";
                return false;
            }
            out.window_width = w;
            out.window_height = h;
        } else if (arg == "--language") {
            if (!has_value) {
                error = "--language needs a value";
                return false;
            }
            // An empty value is allowed here, unlike a path: it asks for no language and replaces
            // the environment's.
            out.language = args[++i];
        } else if (arg == "--report-scenes") {
            out.report_scenes = true;
        } else {
            error = "unknown argument \"" + std::string(arg) + "\"";
            return false;
        }
    }
    return true;
}

int run_desktop_main(std::span<const std::string_view> args, const std::filesystem::path& default_assets) {
    // Looked for before parsing, so help is printed with status 0 even beside a bad argument.
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        }
    }
    desktop_options options;
    // These must be set before parsing, which leaves options that were not given untouched.
    options.asset_dir = default_assets;
    options.language = engine::environment_locale();
    std::string error;
    if (!parse_desktop_args(args, options, error)) {
        std::cerr << "salon: " << error << " (salon --help lists the options)\n";
        return 2;
    }
    return run_desktop(options);
}

}  // namespace salon::desktop
