// The headless driver on the generated pack: frames alone, and a frame with a dump of the running
// scene to a file on disk after each, on every screen. `x_real_time` is how many seconds of game
// the driver plays in a second of wall time (frames are 1/60 s).

#include "driver/driver.h"
#include "driver/script.h"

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
    explicit driven(const screen_row& screen) : drv(make_options()) {
        std::istringstream in(screen.script);
        salon::driver::script_reader script(in);
        while (auto c = script.next()) {
            drv.play(*c);
        }
    }
    static salon::driver::options make_options() {
        salon::driver::options opts;
        opts.asset_dir = SALON_ASSET_DIR;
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
    return true;
}();

}  // namespace
