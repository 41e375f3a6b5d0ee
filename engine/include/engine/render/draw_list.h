#pragma once

// What one frame draws, as plain data: the engine builds it from the running scene once a frame and
// every renderer (SDL on the desktop, GLES2 on a phone and in the browser) only consumes it.

#include <engine/geometry.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class director;
class texture_cache;
struct texture;

// How a quad's colour meets the pixels already drawn.
enum class blend_mode : std::uint8_t {
    alpha,     // source over destination, straight (not premultiplied) alpha
    additive,  // source times its alpha, added to the destination
};

// A colour of 8 bits a channel. On a quad it multiplies the texels; `a` carries the opacity.
struct colour8 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    friend bool operator==(const colour8&, const colour8&) = default;
};

// A rectangle of whole output pixels, origin top left, y down.
struct pixel_rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const pixel_rect&, const pixel_rect&) = default;
};

// One textured quad: the texels `source` of `image` stretched over `corners`.
struct draw_quad {
    // Never null: the soft dot of particles that name no image is an engine texture too.
    const texture* image = nullptr;
    // Texels of `image->pixels` (origin top left, y down): whole ones in the engine's quads; a host's
    // quad cut at a band's edge may end inside one.
    float src_x = 0.0F;
    float src_y = 0.0F;
    float src_w = 0.0F;
    float src_h = 0.0F;
    // Output pixels (origin top left, y down) of the source's top-left, top-right, bottom-right and
    // bottom-left texel corners; a flipped sprite simply has them mirrored.
    std::array<point, 4> corners{};
    colour8 tint;
    blend_mode blend = blend_mode::alpha;
    // The backend's slot of `image`'s GPU copy, set by the renderer before the backend draws.
    std::uint32_t slot = 0;
};

// Where a texture's GPU copy stands, as the renderer's core decides it each frame.
enum class texture_state : std::uint8_t {
    to_create,   // the backend makes the copy from the texture's pixels
    to_update,   // the backend replaces what the copy holds by the texture's new pixels
    to_destroy,  // the backend lets the copy go
    resident,    // the copy is up: quads draw from it
};

// One thing the backend does to one GPU copy before it draws.
struct texture_request {
    texture_state state = texture_state::to_create;
    std::uint32_t slot = 0;          // the backend's slot of the copy (1 and up)
    const texture* image = nullptr;  // whose pixels go up; null for to_destroy
};

// One frame: clear the whole output to `clear`, draw `backdrop` in order over the whole output, then
// draw `quads` in order, clipped to `viewport`.
struct draw_list {
    int output_width = 0;   // pixels of the target drawn into
    int output_height = 0;  // pixels of the target drawn into
    pixel_rect viewport;    // the show-all picture inside the output; the bands lie outside it
    double scale = 1.0;     // output pixels per design unit in the picture
    colour8 clear{0, 0, 0, 255};
    // The cache the quads' textures belong to, alive while the list is drawn; null with no scene.
    const texture_cache* textures = nullptr;
    std::vector<draw_quad> quads;
    // Not clipped: what the host lays around the picture (the desktop's bands), each quad cut to
    // where it belongs. The engine leaves it empty; its textures are the host's.
    std::vector<draw_quad> backdrop;
    // What the backend does to the GPU copies before drawing this frame: the renderer fills it.
    std::vector<texture_request> requests;
};

// Fills `out` with the running scene of `dir` drawn into an output of `output_width` x
// `output_height` pixels (the frame size, or denser on a High-DPI surface), reusing its storage.
// With no running scene or an empty output the list has no quads and an empty viewport. Quads wholly
// outside the viewport are left out, and the rest come grouped by texture and blend wherever that
// leaves the picture unchanged (see merge_draws).
void build_draw_list(const director& dir, int output_width, int output_height, draw_list& out);

// Moves quads next to earlier ones of the same texture and blend where no quad between them
// overlaps the one moved, so that a renderer draws each run in one call and the picture is the same.
void merge_draws(std::vector<draw_quad>& quads);

// The runs of quads in a row that share texture and blend: the draw calls a batching renderer makes.
std::size_t draw_runs(const std::vector<draw_quad>& quads);

}  // namespace engine
