// Palette quantisation of the pack's pictures (libimagequant), for files about half the size.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace assetgen {

// A picture of at most 256 colours: straight RGBA entries, those with any transparency first (so
// the tRNS chunk is short), and one entry index a pixel, rows top down.
struct palette_image {
    std::vector<std::array<unsigned char, 4>> colours;
    std::vector<unsigned char> indices;
};

// The `w` x `h` straight-RGBA pixels at `rgba` (`stride` bytes a row) on a dithered palette at a
// quality of 85 to 100; none when that quality would need more than 256 colours. The same pixels
// give the same bytes on every machine and at any number of threads.
std::optional<palette_image> quantise(const unsigned char* rgba, int w, int h, std::size_t stride);

}  // namespace assetgen
