// Deterministic random numbers: every drawing and sound seeds its own generator, so the pack
// comes out the same on every run.
#pragma once

#include <cstdint>

namespace assetgen {

class rng {
public:
    explicit rng(std::uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 1) {}

    std::uint32_t next() {  // xorshift64*
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<std::uint32_t>((state_ * 0x2545f4914f6cdd1dull) >> 32);
    }
    double uniform(double lo, double hi) {  // in [lo, hi)
        return lo + (hi - lo) * (static_cast<double>(next()) / 4294967296.0);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t state_;
};

}  // namespace assetgen
