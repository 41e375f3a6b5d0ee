#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded pixels of one image: RGBA, 8 bits a channel, rows top to bottom, not premultiplied.
struct image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width == 0 || height == 0; }
};

// One image of the texture cache. The cache owns it for the director's lifetime; sprites keep plain
// pointers. Renderers upload `pixels` and upload again whenever `generation` changes; no two loads
// in the process share a generation, so a texture of a later director at a reused address still
// reads as new.
struct texture {
    std::string name;              // bare asset name it was loaded from
    engine::image pixels;          // empty when the file was missing or unreadable
    std::uint64_t generation = 0;  // new at every load and reload

    int width() const { return pixels.width; }
    int height() const { return pixels.height; }
};

}  // namespace engine
