// The headless driver on the generated pack: frames alone, and a frame with a dump of the running
// scene to a file on disk after each, on every screen. `x_real_time` is how many seconds of game
// the driver plays in a second of wall time (frames are 1/60 s). And a screenshot of the makeover
// (drawn, read back, encoded, written to disk) at the design size and at four times it, beside the
// window's photo of the same frame (captured by the window's renderer, encoded, written). And the
// dump every frame through the busiest second of each section.

#include "driver/driver.h"
#include "driver/script.h"

#include <engine/sdl/offscreen.h>
#include <engine/sdl/png.h>
#include <engine/sdl/renderer.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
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
// is written. A photo always goes to a name not taken yet (salon-photo-NNN.png), so each one here
// is a new file too; the one before is removed with the timing paused. (A screenshot above
// replaces its file, which costs the file system more: ext4 flushes a file that takes the name of
// another before the rename.)
void window_photo(benchmark::State& state) {
    driven d(makeover);
    std::string error;
    auto window = engine::sdl::offscreen_renderer::create(768, 1024, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto& dir = d.drv.library().director();
    engine::draw_list list;
    engine::build_draw_list(dir, 768, 1024, list);
    window->draw(list);
    engine::image photo;
    engine::sdl::png_encoder encoder;  // the window's, made with it
    std::filesystem::path file;
    std::error_code ec;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file, ec);
        file = bench_file("photo-" + std::to_string(state.iterations()) + ".png");
        state.ResumeTiming();
        // As the window takes it: the frame's list, drawn off screen.
        engine::build_draw_list(dir, 768, 1024, list);
        if (!window->drawer().capture(list, photo, error) || !encoder.write(file, photo, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
    std::filesystem::remove(file, ec);
}

// The PNG encoding of the window's photo alone, without the drawing, the reading back and the file:
// the pieces the file is written from, its rows' bands coded on the encoder's helper threads
// beside the caller, and on the calling thread alone.
void photo_encode(benchmark::State& state, unsigned threads) {
    driven d(makeover);
    std::string error;
    auto window = engine::sdl::offscreen_renderer::create(768, 1024, error);
    engine::image photo;
    engine::draw_list list;
    engine::build_draw_list(d.drv.library().director(), 768, 1024, list);
    if (!window || !window->drawer().capture(list, photo, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::sdl::png_encoder encoder(threads);
    engine::sdl::file_pieces file;
    for (auto _ : state) {
        file = encoder.encode(photo);
        benchmark::DoNotOptimize(file.data());
    }
    std::size_t bytes = 0;
    for (const auto& piece : file) {
        bytes += piece.size();
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

// The busiest second of each section, the frames and a dump after each: the makeover's tweezers
// swept along both brows with the rewards' bursts alive (the web figures' route), the makeup's five
// tools stroking at once, the dress-up finale's second second of falling stars. A second is played
// from a fresh game each time, set up with the timing paused.
struct busy_row {
    const char* name;
    const char* way;  // from the hub to the start of the busiest second
    // The input before frame `i` of that second, or "" for none.
    std::string (*input)(int i);
};

std::string brow_sweep(int i) { return "move " + std::to_string(370 + (i % 30) * 9) + " 600"; }
std::string no_input(int /*i*/) { return {}; }

constexpr const char* to_hub = "wait 12.6\ntap 657 405\nwait 1.5\ntap 590 397\nwait 1\n";

const busy_row busy_seconds[] = {
    {"makeover",
     "tap 192 772\nframes 120\ndrag 120 140 416 488 1\nframes 30\ntap 406 455\nframes 30\ntap 710 191\n"
     "frames 30\ntap 710 191\nframes 30\ndown 232 90\n",
     brow_sweep},
    // Item 1 of every family waits at (900, 686.6) and every chosen tool enters at (900, 417).
    {"makeup", "tap 576 773\nwait 2\ndown 900 686.628967\ndown 900 417\n", no_input},
    {"dressup", "tap 376 348\nwait 2\ntap 708 880\nframes 60\n", no_input},
};

constexpr int busy_frames = 60;

void headless_dump_busy(benchmark::State& state, const busy_row& row) {
    const std::string way = std::string(to_hub) + row.way;
    std::vector<std::vector<salon::driver::command>> inputs;
    for (int i = 0; i < busy_frames; ++i) {
        std::istringstream line(row.input(i));
        inputs.push_back(salon::driver::parse_script(line).commands);
    }
    const auto file = bench_file(std::string("busy-") + row.name + ".jsonl");
    salon::driver::command dump;
    dump.what = salon::driver::command::verb::dump;
    dump.file = file.string();
    std::unique_ptr<driven> d;
    int frame = busy_frames;
    for (auto _ : state) {
        if (frame == busy_frames) {
            state.PauseTiming();
            d = std::make_unique<driven>(screen_row{row.name, way.c_str()});
            frame = 0;
            state.ResumeTiming();
        }
        for (const auto& c : inputs[static_cast<std::size_t>(frame)]) {
            d->drv.play(c);
        }
        d->drv.run_frames(1);
        if (!d->drv.play(dump)) {
            state.SkipWithError(d->drv.error().c_str());
            break;
        }
        ++frame;
    }
    report_real_time_factor(state);
    std::error_code ec;
    state.counters["dump_bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
    std::filesystem::remove(file, ec);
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
    for (const busy_row& row : busy_seconds) {
        benchmark::RegisterBenchmark((std::string("headless_dump_busy/") + row.name).c_str(), headless_dump_busy, row)
            ->Iterations(5 * busy_frames)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("headless_screenshot/768x1024", headless_screenshot, 768, 1024)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("headless_screenshot/3072x4096", headless_screenshot, 3072, 4096)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("window_photo/768x1024", window_photo)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("photo_encode/768x1024", photo_encode, engine::sdl::png_threads)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("photo_encode/768x1024/one_thread", photo_encode, 1U)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

}  // namespace
