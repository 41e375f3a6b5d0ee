/*
 * Plays script commands against the game library on a simulated clock, recording through a trace,
 * a host and an audio object that the driver owns. Time is the count of frames run, so only
 * commands that run frames move it; touches, keys and surface changes arrive between frames. Each
 * command goes through play(), which stops the run once the game has ended, the trace has failed
 * or a file could not be written. The reason is kept in error_, and finish() turns it into the
 * exit status.
 */
#include "driver/driver.h"

#include "common/shared_selections.h"

#include <engine/render/draw_list.h>
#include <engine/contract/dump.h>
#include <engine/languages.h>

#include <cmath>

#if SALON_HAVE_SDL
#include <engine/sdl/offscreen.h>
#endif

namespace salon::driver {

// The screenshots' renderer and the list it draws, where the build has SDL.
struct headless_driver::camera {
#if SALON_HAVE_SDL
    // Held by pointer because creation can fail and hands back null along with a reason.
    std::unique_ptr<engine::sdl::offscreen_renderer> offscreen;
#endif
    engine::draw_list list;  // reused shot to shot
};

// Members are initialised in the order the class declares them: language_ comes before audio_ and
// library_, which read its code, and trace_ and host_ before the objects built on them. The trace
// gets its output and time 0 before the warning and native_init, so what those two report is
// written, and stamped with the launch time.
headless_driver::headless_driver(const options& opts)
    : language_(engine::choose_language({opts.language})),
      trace_(opts.keep_events ? engine::contract::trace::keeping::events : engine::contract::trace::keeping::nothing),
      host_(trace_, engine::contract::recording_host::repeats::counted),
      audio_(trace_, host_, engine::asset_place(opts.asset_dir, std::string(language_.code))),
      library_(std::make_unique<native_library>(audio_, host_,
                                                engine::asset_place(opts.asset_dir, std::string(language_.code)))),
      trace_name_(opts.trace_name) {
    trace_.set_output(opts.trace_out);
    trace_.set_time(0.0);
    if (!language_.warning.empty()) {
        host_.warning(language_.warning);
    }
    // Launch: the library is loaded and the surface created at t = 0.
    library_->native_init(opts.frame_width, opts.frame_height);
}

// Left to themselves, members are destroyed in reverse order of declaration, camera_ before
// library_; the explicit resets turn that round.
headless_driver::~headless_driver() {
    // The game goes before the renderer it draws with and the trace it reports to.
    library_.reset();
    camera_.reset();
}

void headless_driver::run_frames(long long n) {
    for (long long i = 0; i < n && going(); ++i) {
        // Counted before the time is set, so the first frame runs at 1/60 s and time 0 belongs to
        // the launch alone. going() is asked before each frame, so a long wait ends as soon as the
        // game or the trace does.
        ++frames_;
        trace_.set_time(time());
        // A player's frames take real time, in which the engine's decoding ahead finishes long
        // before the next screen: the driver, far faster, lets the cache's workers decode what the
        // budget has room for first, as a player would; the frame then makes it resident.
        library_->director().textures().wait_for_preload();
        library_->frame(salon::frame_seconds);
    }
}

engine::point headless_driver::to_view(engine::point design) const {
    return library_->director().convert_to_ui(design);
}

void headless_driver::send(engine::touch_phase phase, std::span<const engine::point> design_points,
                           std::span<const int> ids) {
    std::vector<engine::touch_input> touches;
    touches.reserve(design_points.size());
    // With no ids, touches are numbered by position, so a single-point down, move and up all speak
    // of touch 0 and form one gesture.
    for (std::size_t i = 0; i < design_points.size(); ++i) {
        const engine::point v = to_view(design_points[i]);
        touches.push_back({i < ids.size() ? ids[i] : static_cast<int>(i), v.x, v.y});
    }
    library_->touches(phase, touches);
}

namespace {
engine::contract::named_values globals(engine::director& dir) {
    engine::contract::named_values values;
    const shared_selection_values& chosen = selections_of(dir);
    for (const auto& s : shared_selections) {
        values.emplace_back(s.name, chosen.*s.value);
    }
    return values;
}
}  // namespace

void headless_driver::write_dump(std::ostream& out) const {
    engine::contract::write_dump(out, time(), library_->director(), globals(library_->director()));
}

bool headless_driver::dump(const std::string& file) {
    dump_text_.clear();
    // The text is built whole in memory before any file is touched, so one write covers the dump.
    // Clearing the string rather than replacing it lets its storage be used again.
    dump_writer_.append(dump_text_, time(), library_->director(), globals(library_->director()));
    std::string why;
    if (!dump_files_.replace(file, dump_text_, why)) {
        error_ = "cannot write " + file + ": " + why;
        return false;
    }
    return true;
}

bool headless_driver::trace_written() {
    // The first error is kept: a dump that failed earlier is not overwritten by a later trace
    // failure.
    if (trace_.failed() && error_.empty()) {
        error_ = "cannot write " + trace_name_ + ": " + trace_.failure();
    }
    return !trace_.failed();
}

bool headless_driver::play(const command& c) {
    using verb = command::verb;
    if (ended() || !trace_written()) {
        return false;
    }
    switch (c.what) {
        // Rounded to the nearest whole frame: 0.5 s is 30 frames, 0.01 s (0.6 of a frame) is one,
        // and 0.008 s (0.48) is none.
        case verb::wait: run_frames(std::llround(c.seconds * frames_per_second)); break;
        case verb::frames: run_frames(c.count); break;
        case verb::down: send(engine::touch_phase::began, c.points); break;
        case verb::move: send(engine::touch_phase::moved, c.points); break;
        case verb::up: send(engine::touch_phase::ended, c.points); break;
        // The frame between lets the game run once with the finger down. No frame follows the
        // release; the next command that runs frames provides it.
        case verb::tap:
            send(engine::touch_phase::began, c.points);
            run_frames(1);
            if (going()) {
                send(engine::touch_phase::ended, c.points);
            }
            break;
        // Each step runs a frame and then moves the finger. A drag of 0.05 s is 3 steps, so from x
        // 0 to x 300 the moves are at 100, 200 and 300. The last one uses `to` itself, free of
        // rounding. With 0 frames the loop is skipped, which also avoids dividing by zero, and the
        // touch begins at `from` and ends at `to`.
        case verb::drag: {
            const engine::point from = c.points[0];
            const engine::point to = c.points[1];
            const long long n = std::llround(c.seconds * frames_per_second);
            send(engine::touch_phase::began, std::span(&from, 1));
            for (long long i = 1; i <= n && going(); ++i) {
                run_frames(1);
                const double f = static_cast<double>(i) / static_cast<double>(n);
                const engine::point p = i == n ? to
                                               : engine::point{static_cast<float>(from.x + (to.x - from.x) * f),
                                                               static_cast<float>(from.y + (to.y - from.y) * f)};
                if (going()) {
                    send(engine::touch_phase::moved, std::span(&p, 1));
                }
            }
            if (going()) {
                send(engine::touch_phase::ended, std::span(&to, 1));
            }
            break;
        }
        case verb::touch: send(c.phase, c.points, c.ids); break;
        case verb::back: library_->back_key(); break;
        case verb::pause: library_->on_pause(); break;
        case verb::resume: library_->on_resume(); break;
        case verb::surface: library_->native_init(c.width, c.height); break;
        case verb::dump:
            if (!dump(c.file)) {
                // dump() and screenshot() know nothing of the script, so the line number is put in
                // front of their message here.
                error_ = "line " + std::to_string(c.line) + ": " + error_;
                return false;
            }
            break;
        case verb::screenshot:
            if (!screenshot(c.file)) {
                error_ = "line " + std::to_string(c.line) + ": " + error_;
                return false;
            }
            break;
    }
    return trace_written() && !ended();
}

int headless_driver::finish() {
    host_.report_repeats();
    // The result is not needed: a failure while writing the repeat counts leaves its reason in
    // error_, which the next line reads.
    trace_written();
    return error_.empty() ? 0 : 1;
}

int headless_driver::run(const std::vector<command>& commands) {
    for (const command& c : commands) {
        if (!play(c)) {
            break;
        }
    }
    return finish();
}

int headless_driver::run(script_reader& script) {
    bool stopped = false;
    while (!stopped) {
        const auto c = script.next();
        if (!c) {
            break;
        }
        stopped = !play(*c);
    }
    const int status = finish();
    // A failed write outranks a bad line. When play() stopped the run, the reader was not asked
    // for another line, so an error further down goes unseen.
    if (status == 0 && !stopped && script.error()) {
        return 2;
    }
    return status;
}

bool headless_driver::screenshot(const std::filesystem::path& file) {
#if SALON_HAVE_SDL
    const engine::director& dir = library_->director();
    const engine::size frame = dir.frame_size();
    const int w = static_cast<int>(std::lround(frame.width));
    const int h = static_cast<int>(std::lround(frame.height));
    std::string why;
    // Made at the first screenshot, so a run without any needs no renderer. camera_ is set only
    // after creation succeeds, so a failed attempt leaves it null.
    if (!camera_) {
        auto offscreen = engine::sdl::offscreen_renderer::create(w, h, why);
        if (!offscreen) {
            error_ = "no offscreen renderer: " + why;
            return false;
        }
        camera_ = std::make_unique<camera>();
        camera_->offscreen = std::move(offscreen);
    }
    // As a host draws a frame: the list at the surface's size, the bands around the picture.
    engine::build_draw_list(dir, w, h, camera_->list);
    bands_.add_to(camera_->list);
    camera_->offscreen->draw(camera_->list);
    if (!camera_->offscreen->save_png(file, why)) {
        error_ = "cannot write " + file.string() + ": " + why;
        return false;
    }
    return true;
#else
    error_ = "screenshots need the SDL backend, which this build lacks (" + file.string() + ")";
    return false;
#endif
}

}  // namespace salon::driver
