// The page's entry point: reads the page's switches, launches the game on the canvas and leaves
// the frame loop to the browser's animation frames. The functions below are what the page's
// script calls (js/page.js and site/page.js).

#include "session.h"

#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The page's one game; it lives as long as the page.
std::unique_ptr<salon::web::session> game;
// The files of the page's bundles still on their way; the page names them before the game starts.
engine::asset_arrivals arrivals;
// The canvas's context and renderer when the page had them made before the game started.
salon::web::canvas_gl prepared;

salon::web::session_options read_options(const std::vector<std::string_view>& args) {
    salon::web::session_options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--trace") {
            options.trace = true;
        } else if (args[i] == "--steps" && i + 1 < args.size()) {
            const std::string_view n = args[++i];
            int steps = -1;
            const auto r = std::from_chars(n.data(), n.data() + n.size(), steps);
            if (r.ec == std::errc{} && r.ptr == n.data() + n.size() && steps >= 0 && steps <= 600) {
                options.steps_per_frame = steps;
            }
        } else if (args[i] == "--assets" && i + 1 < args.size()) {
            options.asset_dir = std::string(args[++i]);
        } else if (args[i] == "--language" && i + 1 < args.size()) {
            options.languages.emplace_back(args[++i]);
        }
    }
    return options;
}

}  // namespace

namespace salon::web {
session* running_session() { return game.get(); }
}  // namespace salon::web

extern "C" {

// The page's loader, once the program runs and before the first bundle is in: the WebGL context
// and the renderer's shaders are made now, while the bytes still come; the game takes them.
EMSCRIPTEN_KEEPALIVE void salon_prepare() {
    if (!game && prepared.context == 0) {
        prepared = salon::web::make_canvas_gl();
    }
}

// The page's loader: a file or a screen's group of files on its way, and their arrival.
EMSCRIPTEN_KEEPALIVE void salon_expect_file(const char* name) { arrivals.expect(name); }
EMSCRIPTEN_KEEPALIVE void salon_file_arrived(const char* name) { arrivals.arrived(name); }
EMSCRIPTEN_KEEPALIVE void salon_expect_group(const char* name) { arrivals.expect_group(name); }
EMSCRIPTEN_KEEPALIVE void salon_group_arrived(const char* name) { arrivals.group_arrived(name); }

EMSCRIPTEN_KEEPALIVE void salon_back() {
    if (game) {
        game->back_key();
    }
}

EMSCRIPTEN_KEEPALIVE void salon_set_hidden(int hidden) {
    if (game) {
        game->set_hidden(hidden != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void salon_set_muted(int muted) {
    if (game) {
        game->set_muted(muted != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void salon_cancel_touches() {
    if (game) {
        game->cancel_touches();
    }
}

EMSCRIPTEN_KEEPALIVE void salon_advance(int frames) {
    if (game && frames > 0) {
        game->advance(frames);
    }
}

// Draws the running scene again, for the page's photo, which reads the canvas at once: 1 when drawn.
EMSCRIPTEN_KEEPALIVE int salon_redraw() { return game && game->redraw() ? 1 : 0; }

// The design picture on the canvas, in its pixels: side 0 left, 1 top, 2 width, 3 height.
EMSCRIPTEN_KEEPALIVE double salon_picture(int side) {
    if (!game) {
        return 0.0;
    }
    const engine::rect r = game->picture();
    const float sides[] = {r.origin.x, r.origin.y, r.extent.width, r.extent.height};
    return side >= 0 && side < 4 ? static_cast<double>(sides[side]) : 0.0;
}

// Surfaces the game was given since launch: the first, then one per resize, turn or restored context.
EMSCRIPTEN_KEEPALIVE int salon_surfaces() { return game ? game->surfaces() : 0; }

EMSCRIPTEN_KEEPALIVE double salon_frames() { return game ? static_cast<double>(game->frames()) : 0.0; }

}  // extern "C"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        salon::web::session_options options = read_options(args);
        options.arrivals = &arrivals;
        game = std::make_unique<salon::web::session>(options);
        if (!game->start(std::exchange(prepared, {}))) {
            game.reset();
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "salon: cannot start: %s\n", e.what());
        return 1;
    }
    // The browser's animation frames run the game from here on.
    emscripten_exit_with_live_runtime();
    return 0;
}
