// The console report of a benchmark program, and at its end how an interleaved benchmark's two
// loops compare: the median of its repetitions' `ratio` counters, with their spread.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace salon::bench {

class ratio_reporter : public benchmark::ConsoleReporter {
public:
    // `benchmark`: the function name of the interleaved benchmark; `label`: how the ratio is named.
    ratio_reporter(std::string benchmark, std::string label)
        : benchmark_(std::move(benchmark)), label_(std::move(label)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto ratio = run.counters.find("ratio");
            if (run.error_occurred || run.run_name.function_name != benchmark_ || ratio == run.counters.end()) {
                continue;
            }
            if (run.run_type == Run::RT_Iteration) {
                ratios_.push_back(ratio->second.value);
            } else {
                // With --benchmark_report_aggregates_only only these come.
                aggregates_[run.aggregate_name] = ratio->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratio() const {
        if (ratios_.empty()) {
            const auto median = aggregates_.find("median");
            const auto stddev = aggregates_.find("stddev");
            if (median != aggregates_.end() && stddev != aggregates_.end()) {
                std::printf("%s, interleaved: median %.3f, standard deviation %.3f\n", label_.c_str(), median->second,
                            stddev->second);
            }
            return;
        }
        std::vector<double> sorted = ratios_;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&sorted](double q) {
            const double pos = q * static_cast<double>(sorted.size() - 1);
            const auto lo = static_cast<std::size_t>(pos);
            const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
            return sorted[lo] + (sorted[hi] - sorted[lo]) * (pos - static_cast<double>(lo));
        };
        std::printf("%s, interleaved: median %.3f, quartiles %.3f to %.3f, range %.3f to %.3f over %zu repetitions\n",
                    label_.c_str(), at(0.5), at(0.25), at(0.75), sorted.front(), sorted.back(), sorted.size());
    }

private:
    std::string benchmark_;
    std::string label_;
    std::vector<double> ratios_;
    std::map<std::string, double> aggregates_;
};

// Times `engine_frame` and `plain_frame` (each draws one frame and waits for its pixels) in turns,
// the engine first on even iterations and the plain loop first on odd ones, so that whatever the
// machine does meanwhile falls on both alike. Sets the counters `engine_ms` and `plain_ms` (each
// loop's mean frame) and `ratio` (engine over plain) for the repetition.
template <class Engine, class Plain>
void interleave(benchmark::State& state, Engine&& engine_frame, Plain&& plain_frame) {
    using clock = std::chrono::steady_clock;
    std::chrono::duration<double> engine_time{0};
    std::chrono::duration<double> plain_time{0};
    std::int64_t n = 0;
    for (auto _ : state) {
        for (int half = 0; half < 2; ++half) {
            const bool engine_now = (half == 0) == (n % 2 == 0);
            const auto start = clock::now();
            if (engine_now) {
                engine_frame();
            } else {
                plain_frame();
            }
            (engine_now ? engine_time : plain_time) += clock::now() - start;
        }
        ++n;
    }
    if (n > 0 && plain_time.count() > 0.0) {
        state.counters["engine_ms"] = engine_time.count() * 1e3 / static_cast<double>(n);
        state.counters["plain_ms"] = plain_time.count() * 1e3 / static_cast<double>(n);
        state.counters["ratio"] = engine_time / plain_time;
    }
}

// The `main` of a benchmark program with an interleaved benchmark named `benchmark`: runs what the
// command line selects and ends with the ratio line named `label`.
inline int run_with_ratio(int argc, char** argv, std::string benchmark, std::string label) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ratio_reporter reporter(std::move(benchmark), std::move(label));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio();
    benchmark::Shutdown();
    return 0;
}

}  // namespace salon::bench
