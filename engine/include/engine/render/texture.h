#pragma once

#include <engine/images/pixel_memory.h>

#include <cstdint>
#include <string>

namespace engine {

// Where the stored pixels of a trimmed image lie in the picture they were cut from: the pack keeps
// only the box around what is not transparent, and everything outside it is transparent.
struct image_trim {
    int full_width = 0;   // the picture's own size, pixels; 0 when the image is stored whole
    int full_height = 0;  // the picture's own size, pixels; 0 when the image is stored whole
    int left = 0;         // the stored box's offset from the picture's top left, pixels
    int top = 0;          // the stored box's offset from the picture's top left, pixels

    friend bool operator==(const image_trim&, const image_trim&) = default;
};

// Decoded pixels of one image: RGBA, 8 bits a channel, rows top to bottom, not premultiplied.
// `width` x `height` pixels are stored; a trimmed image stands for a larger picture (`trim`).
struct image {
    int width = 0;
    int height = 0;
    pixel_bytes rgba;
    image_trim trim;

    bool empty() const { return width == 0 || height == 0; }
    std::size_t byte_count() const { return rgba.size(); }
    // The picture's size: what sprites, boxes and texture rectangles count in.
    int full_width() const { return trim.full_width != 0 ? trim.full_width : width; }
    int full_height() const { return trim.full_height != 0 ? trim.full_height : height; }
};

// A texel rectangle of the picture cut to the part an image stores: `x0 <= x < x1`, `y0 <= y <
// y1` in picture texels (origin top left); (`source_x`, `source_y`) is (x0, y0) in stored texels.
struct stored_texels {
    float x0 = 0.0F;
    float y0 = 0.0F;
    float x1 = 0.0F;
    float y1 = 0.0F;
    float source_x = 0.0F;
    float source_y = 0.0F;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The part of the picture texels [x0, x1) x [y0, y1) that `img` stores (empty when none is): the
// only place that knows a trimmed image's box. The draw list draws just that part, over the
// matching part of the quad, and leaves the rest, which is transparent, undrawn.
stored_texels clip_to_stored(const image& img, float x0, float y0, float x1, float y1);

// One image of the texture cache. The cache owns it for the director's lifetime; sprites keep plain
// pointers. Renderers upload `pixels` and upload again whenever `generation` changes; no two loads
// in the process share a generation, so a texture of a later director at a reused address still
// reads as new. The cache may let go of the pixels of a texture no scene has asked for lately (see
// texture_cache): the object stays, empty, and is decoded again when it is asked for by name.
struct texture {
    std::string name;              // bare asset name it was loaded from
    engine::image pixels;          // empty when the file was missing, unreadable or let go
    std::uint64_t generation = 0;  // new at every load, reload and letting go
    // True while a renderer's copy is the only one of the pixels: `pixels` keeps its sizes and trim
    // but not its bytes (texture_cache::give_back_pixels).
    bool pixels_given_back = false;

    // The picture's size in pixels (a trimmed image stores less: `pixels.width` x `pixels.height`).
    int width() const { return pixels.full_width(); }
    int height() const { return pixels.full_height(); }
};

// A generation no texture of the process has had, for a texture made outside the cache.
std::uint64_t new_texture_generation();

}  // namespace engine
