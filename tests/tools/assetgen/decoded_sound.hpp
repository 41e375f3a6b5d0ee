// The asset-pack tests' view of a sound file: the samples a player hears, decoded by libmpg123
// with its gapless handling (the LAME tag's encoder delay and padding are taken off).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace asset_test {

struct decoded_sound {
    std::vector<float> samples;  // mono, -1 .. 1
    int rate = 0;
    std::string error;  // empty when the file decoded

    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

decoded_sound decode_mp3(const std::filesystem::path& file);

// `samples` at `from` Hz resampled to `to` Hz through a windowed-sinc low-pass.
std::vector<float> resample(std::span<const float> samples, int from, int to);

// How much louder the sharpest change at `at` is than the sharpest change in the `around`
// samples either side of it (second differences; the few samples next to `at` are left out of
// the comparison). A click or a cut makes it large; music running on stays near or under 1.
double jump_ratio(std::span<const float> samples, std::size_t at, std::size_t around);

}  // namespace asset_test
