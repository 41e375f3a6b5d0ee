// Integrated loudness after ITU-R BS.1770-4 and EBU R128, for one channel.
#include "assetgen/loudness.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace assetgen {
namespace {

// Serves as the absolute gate for blocks and as the lowest value ever returned.
constexpr double silence = -70.0;

// One biquad section, direct form I.
struct biquad {
    double b0, b1, b2, a1, a2;
    // The last two inputs and outputs carry over between calls, so each signal needs its own fresh
    // filter, fed in sample order.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting's two stages, a high shelf (the head) and a high-pass (RLB), designed for any
// sample rate from the analogue prototypes of the recommendation's 48 kHz coefficients.
std::vector<double> k_weighted(std::span<const float> samples, int rate) {
    const double pi = std::numbers::pi;
    double k = std::tan(pi * 1681.974450955533 / rate);
    const double q_shelf = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q_shelf + k * k;
    biquad shelf{(vh + vb * k / q_shelf + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q_shelf + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q_shelf + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / rate);
    const double q_pass = 0.5003270373238773;
    a0 = 1.0 + k / q_pass + k * k;
    // These feed-forward weights sum to zero, so a constant offset in the sound adds no loudness
    // once the filter settles.
    biquad pass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q_pass + k * k) / a0};
    std::vector<double> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        out[i] = pass.step(shelf.step(samples[i]));
    }
    return out;
}

// A mean square of 0.01 gives -20.691. Zero has no logarithm, so it gets a value far below any
// gate.
double loudness_of(double mean_square) { return mean_square > 0 ? -0.691 + 10.0 * std::log10(mean_square) : -1e9; }

}  // namespace

double integrated_loudness(std::span<const float> samples, int rate) {
    if (samples.empty() || rate <= 0) {
        return silence;
    }
    const std::vector<double> y = k_weighted(samples, rate);
    // Blocks last 400 ms and start every 100 ms: 19200 and 4800 samples at 48 kHz, where one
    // second yields 7 overlapping blocks.
    const auto block = static_cast<std::size_t>(rate * 4 / 10);
    const auto hop = static_cast<std::size_t>(rate / 10);
    std::vector<double> blocks;  // mean squares
    // A sound too short for one full block is measured whole, as a single block.
    if (y.size() < block) {
        double sum = 0;
        for (double v : y) {
            sum += v * v;
        }
        blocks.push_back(sum / static_cast<double>(y.size()));
    } else {
        // Trailing samples that don't fill a block are left out.
        for (std::size_t at = 0; at + block <= y.size(); at += hop) {
            double sum = 0;
            for (std::size_t i = at; i < at + block; ++i) {
                sum += y[i] * y[i];
            }
            blocks.push_back(sum / static_cast<double>(block));
        }
    }
    // Averages energies, not decibels, over the blocks strictly louder than the gate; 0 means none
    // passed.
    const auto gated_mean = [&blocks](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double ms : blocks) {
            if (loudness_of(ms) > gate) {
                sum += ms;
                ++n;
            }
        }
        return n > 0 ? sum / static_cast<double>(n) : 0.0;
    };
    const double ungated = gated_mean(silence);
    if (ungated <= 0) {
        return silence;
    }
    // The second gate lies 10 below the first result, so pauses don't drag the level down. With
    // half the blocks at -20 and half at -50, the first mean is about -23, the gate about -33, and
    // the result -20.
    const double level = loudness_of(gated_mean(loudness_of(ungated) - 10.0));
    // A first result near -70 puts the second gate below -70, letting in quieter blocks that could
    // pull the level under the floor.
    return std::max(level, silence);
}

}  // namespace assetgen
