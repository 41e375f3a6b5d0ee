#pragma once

// The draw list as the GPU takes it: four vertices a quad, and runs of consecutive quads that share
// a texture and a blend, each run one draw call. Plain data, no GL.

#include <engine/render/draw_list.h>

#include <cstdint>
#include <vector>

namespace engine::gles2::detail {

// One corner of a quad: output pixels, texture coordinates (0 to 1 across the texture), tint.
struct vertex {
    float x = 0.0F;
    float y = 0.0F;
    float u = 0.0F;
    float v = 0.0F;
    colour8 tint;
};
static_assert(sizeof(vertex) == 20, "the vertex layout the shaders' attributes point into");

// Quads `first` to `first + count - 1` of the vertices, drawn with one texture and one blend.
struct batch {
    const texture* image = nullptr;
    blend_mode blend = blend_mode::alpha;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t slot = 0;  // the texture's GPU copy (draw_quad::slot)
};

// Most quads one draw call takes: their vertices are indexed by 16 bits (GLES2 has no wider index
// without an extension).
inline constexpr std::uint32_t max_batch_quads = 65536 / 4;

// Appends to `vertices` (top left, top right, bottom right, bottom left of each quad) and to
// `batches` the `quads` that can show anything: quads of an empty texture, an empty source or no
// opacity are left out. A run longer than `max_quads` is split; a batch never spans two calls.
void add_batches(const std::vector<draw_quad>& quads, std::vector<vertex>& vertices, std::vector<batch>& batches,
                 std::uint32_t max_quads = max_batch_quads);

}  // namespace engine::gles2::detail
