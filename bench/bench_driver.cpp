// The headless driver on the generated pack: frames alone, and a frame with a dump of the running
// scene to a file on disk after each, on every screen. `x_real_time` is how many seconds of game
// the driver plays in a second of wall time (frames are 1/60 s). And a screenshot of the makeover
// (drawn, read back, encoded, written to disk) at the design size and at four times it, beside the
// window's photo of the same frame (captured by the window's renderer, encoded, written).

#include "driver/driver.h"
#include "driver/script.h"

#include <engine/sdl/offscreen.h>
#include <engine/sdl/png.h>
#include <engine/sdl/renderer.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct screen_row {
    const char* name;
    const char* script;  // from launch to the screen, settled
};

constexpr screen_row screens[] = {
    {"loading", "wait 3"},
    {"title", "wait 12.6\ntap 657 405\nwait 1.5"},
    {"hub", "wait 12.6\ntap 657 405\nwait 1.5\ntap 590 397\nwait 1"},
    {"makeover", "wait 12.6\ntap 657 405\nwait 1.5\ntap 590 397\nwait 1\ntap 192 773\nwait 2"},
    {"makeup", "wait 12.6\ntap 657 405\nwait 1.5\ntap 590 397\nwait 1\ntap 576 773\nwait 2"},
    {"dressup", "wait 12.6\ntap 657 405\nwait 1.5\ntap 590 397\nwait 1\ntap 376 348\nwait 2"},
};

// A driver as the salon program makes it, played to one of the screens.
struct driven {
    explicit driven(const screen_row& screen, int width = 768, int height = 1024) : drv(make_options(width, height)) {
        std::istringstream in(screen.script);
        salon::driver::script_reader script(in);
        while (auto c = script.next()) {
            drv.play(*c);
        }
    }
    static salon::driver::options make_options(int width, int height) {
        salon::driver::options opts;
        opts.asset_dir = SALON_ASSET_DIR;
        opts.frame_width = width;
        opts.frame_height = height;
        return opts;
    }
    salon::driver::headless_driver drv;
};

void report_real_time_factor(benchmark::State& state) {
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

void headless_frames(benchmark::State& state, const screen_row& screen) {
    driven d(screen);
    for (auto _ : state) {
        d.drv.run_frames(1);
    }
    report_real_time_factor(state);
}

void headless_dump_per_frame(benchmark::State& state, const screen_row& screen) {
    driven d(screen);
    const auto file = std::filesystem::temp_directory_path() /
                      ("salon-bench-dump-" + std::to_string(::getpid()) + "-" + screen.name + ".jsonl");
    salon::driver::command dump;
    dump.what = salon::driver::command::verb::dump;
    dump.file = file.string();
    for (auto _ : state) {
        d.drv.run_frames(1);
        if (!d.drv.play(dump)) {
            state.SkipWithError(d.drv.error().c_str());
            break;
        }
    }
    report_real_time_factor(state);
    std::error_code ec;
    std::filesystem::remove(file, ec);
}
// The dump's text alone, without the file: what formatting the scene costs.
void headless_dump_text(benchmark::State& state, const screen_row& screen) {
    driven d(screen);
    std::ostringstream out;
    for (auto _ : state) {
        out.str("");
        d.drv.write_dump(out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(out.str().size());
}

std::filesystem::path bench_file(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("salon-bench-" + std::to_string(::getpid()) + "-" + name);
}

constexpr const screen_row& makeover = screens[3];

// `screenshot FILE` as a script plays it, at a surface of `width` x `height` pixels.
void headless_screenshot(benchmark::State& state, int width, int height) {
    driven d(makeover, width, height);
    const auto file = bench_file("shot.png");
    salon::driver::command shot;
    shot.what = salon::driver::command::verb::screenshot;
    shot.file = file.string();
    for (auto _ : state) {
        if (!d.drv.play(shot)) {
            state.SkipWithError(d.drv.error().c_str());
            break;
        }
    }
    std::error_code ec;
    state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
    std::filesystem::remove(file, ec);
}

// The window's photo (P): its renderer draws the frame off screen and reads it back, then the PNG
// is written.
void window_photo(benchmark::State& state) {
    driven d(makeover);
    std::string error;
    auto window = engine::sdl::offscreen_renderer::create(768, 1024, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto& dir = d.drv.library().director();
    window->draw(dir);
    const auto file = bench_file("photo.png");
    engine::image photo;
    for (auto _ : state) {
        if (!window->drawer().capture(dir, photo, error) || !engine::sdl::write_png(file, photo, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// The PNG encoding of the window's photo alone, without the drawing, the reading back and the file.
void photo_encode(benchmark::State& state) {
    driven d(makeover);
    std::string error;
    auto window = engine::sdl::offscreen_renderer::create(768, 1024, error);
    engine::image photo;
    if (!window || !window->drawer().capture(d.drv.library().director(), photo, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = engine::sdl::encode_png(photo).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

// One benchmark a screen, named after it: headless_frames/hub, headless_dump_per_frame/makeup, ...
const bool registered = [] {
    for (const screen_row& screen : screens) {
        const std::string name = screen.name;
        benchmark::RegisterBenchmark(("headless_frames/" + name).c_str(), headless_frames, screen)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("headless_dump_per_frame/" + name).c_str(), headless_dump_per_frame, screen)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("headless_dump_text/" + name).c_str(), headless_dump_text, screen)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("headless_screenshot/768x1024", headless_screenshot, 768, 1024)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("headless_screenshot/3072x4096", headless_screenshot, 3072, 4096)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("window_photo/768x1024", window_photo)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("photo_encode/768x1024", photo_encode)->Unit(benchmark::kMillisecond)->UseRealTime();
    return true;
}();

}  // namespace
