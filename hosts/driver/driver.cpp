#include "driver/driver.h"

#include "common/shared_selections.h"

#include <engine/headless/dump.h>

#include <cmath>
#include <fstream>

#if SALON_HAVE_SDL
#include <engine/sdl/offscreen.h>
#endif

namespace salon::driver {

namespace {
constexpr double frame_seconds = 1.0 / 60.0;
}

headless_driver::headless_driver(const options& opts)
    : host_(trace_),
      audio_(trace_, host_, opts.asset_dir),
      library_(std::make_unique<native_library>(audio_, host_, opts.asset_dir)) {
    trace_.set_output(opts.trace_out);
    trace_.set_time(0.0);
    // Launch: the library is loaded and the surface created at t = 0.
    library_->on_load(this);
    library_->native_init(opts.frame_width, opts.frame_height);
}

headless_driver::~headless_driver() {
    // The game goes before the renderer it draws with and the trace it reports to.
    library_.reset();
    screenshot_renderer_.reset();
}

void headless_driver::run_frames(long long n) {
    for (long long i = 0; i < n && !ended(); ++i) {
        ++frames_;
        trace_.set_time(time());
        library_->frame(frame_seconds);
    }
}

engine::point headless_driver::to_view(engine::point design) const {
    return library_->director().convert_to_ui(design);
}

void headless_driver::send(engine::touch_phase phase, std::span<const engine::point> design_points) {
    std::vector<engine::touch_input> touches;
    touches.reserve(design_points.size());
    int id = 0;
    for (const engine::point p : design_points) {
        const engine::point v = to_view(p);
        touches.push_back({id++, v.x, v.y});
    }
    library_->touches(phase, touches);
}

void headless_driver::write_dump(std::ostream& out) const {
    engine::headless::named_values globals;
    for (const auto& s : shared_selections) {
        globals.emplace_back(s.name, *s.value);
    }
    engine::headless::write_dump(out, time(), library_->director(), globals);
}

bool headless_driver::play(const command& c) {
    using verb = command::verb;
    if (ended()) {
        return false;
    }
    switch (c.what) {
        case verb::wait: run_frames(std::llround(c.seconds * 60.0)); break;
        case verb::frames: run_frames(c.count); break;
        case verb::down: send(engine::touch_phase::began, c.points); break;
        case verb::move: send(engine::touch_phase::moved, c.points); break;
        case verb::up: send(engine::touch_phase::ended, c.points); break;
        case verb::tap:
            send(engine::touch_phase::began, c.points);
            run_frames(1);
            if (!ended()) {
                send(engine::touch_phase::ended, c.points);
            }
            break;
        case verb::drag: {
            const engine::point from = c.points[0];
            const engine::point to = c.points[1];
            const long long n = std::llround(c.seconds * 60.0);
            send(engine::touch_phase::began, std::span(&from, 1));
            for (long long i = 1; i <= n && !ended(); ++i) {
                run_frames(1);
                const double f = static_cast<double>(i) / static_cast<double>(n);
                const engine::point p = i == n ? to
                                               : engine::point{static_cast<float>(from.x + (to.x - from.x) * f),
                                                               static_cast<float>(from.y + (to.y - from.y) * f)};
                if (!ended()) {
                    send(engine::touch_phase::moved, std::span(&p, 1));
                }
            }
            if (!ended()) {
                send(engine::touch_phase::ended, std::span(&to, 1));
            }
            break;
        }
        case verb::touch: send(c.phase, c.points); break;
        case verb::back: library_->back_key(); break;
        case verb::pause: library_->on_pause(); break;
        case verb::resume: library_->on_resume(); break;
        case verb::surface: library_->native_init(c.width, c.height); break;
        case verb::dump: {
            std::ofstream out(c.file);
            if (!out) {
                error_ = "line " + std::to_string(c.line) + ": cannot write " + c.file;
                return false;
            }
            write_dump(out);
            break;
        }
        case verb::screenshot:
            if (!screenshot(c.file)) {
                error_ = "line " + std::to_string(c.line) + ": " + error_;
                return false;
            }
            break;
    }
    return !ended();
}

int headless_driver::run(const std::vector<command>& commands) {
    for (const command& c : commands) {
        if (!play(c)) {
            break;
        }
    }
    return error_.empty() ? 0 : 1;
}

bool headless_driver::screenshot(const std::filesystem::path& file) {
#if SALON_HAVE_SDL
    const engine::size frame = library_->director().frame_size();
    std::string why;
    if (!screenshot_renderer_) {
        screenshot_renderer_ =
            engine::sdl::offscreen_renderer::create(static_cast<int>(frame.width), static_cast<int>(frame.height), why);
        if (!screenshot_renderer_) {
            error_ = "no offscreen renderer: " + why;
            return false;
        }
    }
    auto& r = static_cast<engine::sdl::offscreen_renderer&>(*screenshot_renderer_);
    r.draw(library_->director());
    if (!r.save_png(file, why)) {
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
