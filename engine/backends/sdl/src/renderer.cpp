/*
 * Draws lists of textured quads through SDL's 2D renderer and reads the finished pixels back.
 * Textures sit in a table indexed by slot: create_texture fills an entry, and drawing passes over
 * a quad whose entry is empty. begin_frame lifts the clip and clears the target; draw_quads then
 * paints the backdrop unclipped and the scene clipped to the viewport. capture calls draw with an
 * off-screen texture as the target, kept between calls, and read_pixels copies out whatever target
 * is bound at that moment.
 */
#include <engine/sdl/renderer.h>

#include "quad.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace engine::sdl {

namespace {

// Measures the bound target texture when there is one, else the renderer's own output, so
// read_pixels gets a fitting size both inside capture and on the screen.
bool output_size(SDL_Renderer* r, int& w, int& h) {
    if (SDL_Texture* target = SDL_GetRenderTarget(r)) {
        return SDL_QueryTexture(target, nullptr, nullptr, &w, &h) == 0;
    }
    return SDL_GetRendererOutputSize(r, &w, &h) == 0;
}

// Whole texels as SDL_RenderCopy takes them.
bool whole_texels(const draw_quad& q) {
    // draw_one's plain copy casts these four numbers to int, which would turn a source x of 10.5
    // into 10 and shift the picture; such quads must take the triangle path.
    return q.src_x == std::floor(q.src_x) && q.src_y == std::floor(q.src_y) && q.src_w == std::floor(q.src_w) &&
           q.src_h == std::floor(q.src_h);
}

}  // namespace

// When no size can be had, `out` is left as it was; when the read itself fails, it is emptied so
// that no half-filled picture remains.
bool read_pixels(SDL_Renderer* target, engine::image& out, std::string& error) {
    int w = 0;
    int h = 0;
    if (!output_size(target, w, h) || w <= 0 || h <= 0) {
        error = std::string("no output to read: ") + SDL_GetError();
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4U);  // every byte is read back over
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, and a pitch of w * 4
    // matches the vector's rows, which have no padding.
    if (SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        error = std::string("cannot read the pixels back: ") + SDL_GetError();
        out = {};
        return false;
    }
    // The screen is opaque, whatever alpha the blending left in the target: a pixel at a time, as
    // a word whose alpha byte is set.
    constexpr std::uint32_t opaque = std::endian::native == std::endian::little ? 0xFF000000U : 0xFFU;
    std::uint8_t* p = out.rgba.data();
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        // Alpha is the fourth byte in memory, so the top byte of a little-endian word: bytes 10 20
        // 30 00 (hex) load as 0x00302010 and become 0xFF302010. memcpy keeps the word access free
        // of alignment and aliasing rules.
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, p + i, 4);
        pixel |= opaque;
        std::memcpy(p + i, &pixel, 4);
    }
    return true;
}

sdl_renderer::sdl_renderer(SDL_Renderer* target, engine::warning_sink warn)
    : engine::renderer(std::move(warn)), target_(target) {
    SDL_RendererInfo info;
    if (target_ != nullptr && SDL_GetRendererInfo(target_, &info) == 0) {
        // Either the flag or the name marks the software renderer. draw_one uses this to keep
        // skewed quads with whole texels off the triangle path.
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
    }
}

sdl_renderer::~sdl_renderer() { reset(); }

void sdl_renderer::reset_objects() {
    if (capture_target_ != nullptr) {
        SDL_DestroyTexture(capture_target_);
        // The null pointer makes the next capture build a new target, whatever size it asks for.
        capture_target_ = nullptr;
        capture_w_ = capture_h_ = 0;
    }
}

// A slot past the table or already empty is ignored, so create_texture can call this for a slot
// never used. The entry stays as null, which keeps the other slots' indices valid.
void sdl_renderer::destroy_texture(std::uint32_t slot) {
    if (slot < slots_.size() && slots_[slot] != nullptr) {
        SDL_DestroyTexture(slots_[slot]);
        slots_[slot] = nullptr;
    }
}

// The old texture goes first, so a failed upload leaves the slot empty and its quads undrawn
// rather than showing the former image.
bool sdl_renderer::create_texture(std::uint32_t slot, const texture& t) {
    destroy_texture(slot);
    if (slot >= slots_.size()) {
        slots_.resize(slot + 1, nullptr);
    }
    // The stored pixels go up: a trimmed image's box, not its whole picture.
    const int w = t.pixels.width;
    const int h = t.pixels.height;
    SDL_Texture* handle = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (handle == nullptr || SDL_UpdateTexture(handle, nullptr, t.pixels.rgba.data(), w * 4) != 0) {
        // The warning is put together before the handle is destroyed, while SDL's error text still
        // speaks of the upload.
        warn("cannot upload image " + t.name + ": " + SDL_GetError());
        if (handle != nullptr) {
            SDL_DestroyTexture(handle);
        }
        return false;
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    slots_[slot] = handle;
    return true;
}

bool sdl_renderer::begin_frame(const draw_list& list) {
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, list.clear.r, list.clear.g, list.clear.b, list.clear.a);
    SDL_RenderClear(target_);
    return true;
}

void sdl_renderer::draw_quads(const draw_list& list) {
    // Painted before the clip is set, so the backdrop can fill the bands around the viewport.
    draw_all(list.backdrop);
    if (list.quads.empty()) {
        return;
    }
    // Whatever strays outside the design area stays out of the bands.
    const SDL_Rect clip{list.viewport.x, list.viewport.y, list.viewport.width, list.viewport.height};
    SDL_RenderSetClipRect(target_, &clip);
    draw_all(list.quads);
    SDL_RenderSetClipRect(target_, nullptr);
}

void sdl_renderer::draw_all(const std::vector<draw_quad>& quads) {
    for (const draw_quad& q : quads) {
        // A slot whose upload failed is null here. For a live slot, q.image must be non-null,
        // since it is dereferenced.
        if (q.slot < slots_.size() && slots_[q.slot] != nullptr) {
            draw_one(slots_[q.slot], *q.image, q);
        }
    }
}
void sdl_renderer::draw_one(SDL_Texture* tex, const texture& image, const draw_quad& q) {
    // Blend mode and tint are state of the texture and outlast the call, so they are set anew for
    // each quad sharing it.
    SDL_SetTextureBlendMode(tex, q.blend == blend_mode::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    // For a quad with top left (10,0), top right (0,0) and bottom left (10,10), right is (-10,0)
    // and down is (0,10); their cross product is -100, so the copy is mirrored with angle 0.
    const detail::copy_placement at = detail::place_copy(q);
    // A skew (a turned child of a stretched parent) is beyond RenderCopyEx, and so are texels cut
    // inside: draw two triangles. The software renderer is spared skews: it crashes on big textured
    // triangles.
    if ((at.sheared && !software_) || !whole_texels(q)) {
        // The tint travels in the vertices here, so the texture's own modulation, perhaps left
        // from an earlier quad, is made neutral.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        const auto tw = static_cast<float>(image.pixels.width);  // stored texels
        const auto th = static_cast<float>(image.pixels.height);
        // Geometry takes fractions of the stored texture: src_x 10.5 and src_w 20 in a width of 64
        // give 0.164 to 0.477, keeping the half texel.
        const float ul = q.src_x / tw;
        const float ur = (q.src_x + q.src_w) / tw;
        const float vt = q.src_y / th;
        const float vb = (q.src_y + q.src_h) / th;
        const SDL_Color c{q.tint.r, q.tint.g, q.tint.b, q.tint.a};
        // Bottom left, bottom right, top left, top right of the texels: two triangles meeting on the
        // diagonal from the bottom right to the top left.
        const SDL_Vertex v[4] = {
            {{q.corners[3].x, q.corners[3].y}, c, {ul, vb}},
            {{q.corners[2].x, q.corners[2].y}, c, {ur, vb}},
            {{q.corners[0].x, q.corners[0].y}, c, {ul, vt}},
            {{q.corners[1].x, q.corners[1].y}, c, {ur, vt}},
        };
        const int indices[6] = {0, 1, 2, 2, 1, 3};
        SDL_RenderGeometry(target_, tex, v, 4, indices, 6);
        return;
    }
    // A skewed quad on the software renderer also comes here, and is drawn as the unskewed
    // rectangle about the same centre.
    SDL_SetTextureColorMod(tex, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(tex, q.tint.a);
    const SDL_Rect src{static_cast<int>(q.src_x), static_cast<int>(q.src_y), static_cast<int>(q.src_w),
                       static_cast<int>(q.src_h)};
    const SDL_FRect dst{at.x, at.y, at.w, at.h};
    // The null centre means the middle of dst, the point place_copy's angle turns about.
    SDL_RenderCopyExF(target_, tex, &src, &dst, at.angle, nullptr, at.mirror_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

bool sdl_renderer::capture(draw_list& list, engine::image& out, std::string& error) {
    const int w = list.output_width;
    const int h = list.output_height;
    if (w <= 0 || h <= 0) {
        error = "no output size to draw a photo at";
        return false;
    }
    if (capture_target_ == nullptr || capture_w_ != w || capture_h_ != h) {
        if (capture_target_ != nullptr) {
            SDL_DestroyTexture(capture_target_);
        }
        capture_target_ = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        // Noted even if creation failed; the null pointer alone makes the next call try again.
        capture_w_ = w;
        capture_h_ = h;
        if (capture_target_ == nullptr) {
            error = std::string("cannot draw off screen: ") + SDL_GetError();
            return false;
        }
    }
    SDL_Texture* previous = SDL_GetRenderTarget(target_);
    if (SDL_SetRenderTarget(target_, capture_target_) != 0) {
        error = std::string("cannot draw off screen: ") + SDL_GetError();
        return false;
    }
    draw(list);
    // Must come before the previous target is restored, because read_pixels reads the bound one.
    const bool ok = read_pixels(target_, out, error);
    SDL_SetRenderTarget(target_, previous);
    return ok;
}

}  // namespace engine::sdl
