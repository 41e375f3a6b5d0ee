// Levelling a sound to a loudness, with a soft limit on its peaks.
#include <algorithm>
#include <cmath>

#include "assetgen/loudness.hpp"
#include "audio.hpp"

namespace assetgen {
namespace {

// Leaves samples under `knee` alone and bends the louder ones smoothly towards 1 (never past).
float soft_limit(float v) {
    constexpr float knee = 0.8f;
    const float a = std::abs(v);
    if (a <= knee) {
        return v;
    }
    const float bent = knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee));
    return std::copysign(bent, v);
}

}  // namespace

void set_loudness(pcm& sound, double lufs) {
    // a gain, then the limit, which takes a little off: two more rounds correct for it
    for (int round = 0; round < 3; ++round) {
        const double now = integrated_loudness(sound.samples, sound.rate);
        const auto gain = static_cast<float>(std::pow(10.0, (lufs - now) / 20.0));
        for (float& v : sound.samples) {
            v = soft_limit(v * gain);
        }
    }
}

}  // namespace assetgen
