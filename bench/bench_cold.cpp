// Costs that only show in a fresh process, each run started anew: a screen's cold first visit
// (salon_cold_visit, with the engine's decoder and with libspng), a full-screen background's first
// decode, and the peak resident memory of the headless program playing every screen
// (playthrough.txt). A long benchmark's heap has pages left over from earlier runs, and the
// engine keeps freed pixel blocks for the next image, which hides the page faults a first visit
// pays for.

#include "spawn.h"

#include "common/screens.h"

#include <engine/images/png_decoder.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct outcome {
    bool ok = false;
    std::string out;      // what the child printed
    double peak_mib = 0;  // its peak resident memory
};

// Runs `args` (args[0] a program path) to its end, reading its standard output.
outcome run(std::vector<std::string> args) {
    outcome r;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) {
        return r;
    }
    const pid_t pid = salon::bench::spawn(std::move(args), {.stdout_fd = pipe_fds[1], .close_fd = pipe_fds[0]});
    ::close(pipe_fds[1]);
    if (pid == 0) {
        ::close(pipe_fds[0]);
        return r;
    }
    std::array<char, 256> buf{};
    for (ssize_t n = 0; (n = ::read(pipe_fds[0], buf.data(), buf.size())) > 0;) {
        r.out.append(buf.data(), static_cast<std::size_t>(n));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        r.ok = true;
        r.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
    }
    return r;
}

// Times `salon_cold_visit first second`, which prints nanoseconds.
void cold_run(benchmark::State& state, const std::string& first, const std::string& second) {
    for (auto _ : state) {
        const outcome r = run({SALON_COLD_VISIT, first, second});
        if (!r.ok) {
            state.SkipWithError("salon_cold_visit failed");
            break;
        }
        state.SetIterationTime(std::stod(r.out) * 1e-9);
    }
}

void playthrough_peak_memory(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        const outcome r = run({SALON_PROGRAM, "--headless", "--assets", SALON_ASSET_DIR, "--script", SALON_PLAYTHROUGH,
                               "--trace", "/dev/null"});
        if (!r.ok) {
            state.SkipWithError("the salon program failed");
            break;
        }
        peak = r.peak_mib;
    }
    state.counters["peak_MiB"] = peak;
}

const bool registered = [] {
    for (const salon::screen_name& row : salon::screen_names) {
        const char* screen = row.name;
        for (const char* decoder : {"engine", "libspng"}) {
            benchmark::RegisterBenchmark((std::string("cold_first_visit/") + screen + "/" + decoder).c_str(), cold_run,
                                         screen, decoder)
                ->UseManualTime()
                ->Iterations(15)
                ->Unit(benchmark::kMillisecond);
        }
    }
    std::vector<std::string> backgrounds;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(SALON_ASSET_DIR, ec)) {
        if (entry.path().extension() == ".png" && engine::png_file_rgba_bytes(entry.path()) == 768U * 1024U * 4U) {
            backgrounds.push_back(entry.path().filename().string());
        }
    }
    std::sort(backgrounds.begin(), backgrounds.end());
    for (const std::string& name : backgrounds) {
        // The decode alone, the cache started; the cache's start-up and the decode together; the
        // decode alone in a cache that made no memory ready for it.
        struct decode_row {
            const char* row;
            const char* mode;  // salon_cold_visit's
        };
        static constexpr decode_row rows[] = {{"engine", "decode"},
                                              {"engine_with_start", "decode_with_start"},
                                              {"engine_unprepared", "decode_unprepared"}};
        for (const decode_row& r : rows) {
            benchmark::RegisterBenchmark(("cold_decode/" + name + "/" + r.row).c_str(), cold_run, r.mode, name)
                ->UseManualTime()
                ->Iterations(15)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("playthrough_peak_memory", playthrough_peak_memory)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
