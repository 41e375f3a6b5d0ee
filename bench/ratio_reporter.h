// The console report of a benchmark program, and at its end how an interleaved benchmark's two
// loops compare: the median of its repetitions' `ratio` counters, with their spread.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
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

}  // namespace salon::bench
