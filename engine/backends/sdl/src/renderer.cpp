#include <engine/sdl/renderer.h>

#include "quad.h"

#include <engine/director.h>
#include <engine/texture_cache.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace engine::sdl {

namespace {

bool output_size(SDL_Renderer* r, int& w, int& h) {
    if (SDL_Texture* target = SDL_GetRenderTarget(r)) {
        return SDL_QueryTexture(target, nullptr, nullptr, &w, &h) == 0;
    }
    return SDL_GetRendererOutputSize(r, &w, &h) == 0;
}

// Whole texels as SDL_RenderCopy takes them.
bool whole_texels(const draw_quad& q) {
    return q.src_x == std::floor(q.src_x) && q.src_y == std::floor(q.src_y) && q.src_w == std::floor(q.src_w) &&
           q.src_h == std::floor(q.src_h);
}

}  // namespace

bool read_pixels(SDL_Renderer* target, engine::image& out, std::string& error) {
    int w = 0;
    int h = 0;
    if (!output_size(target, w, h) || w <= 0 || h <= 0) {
        error = std::string("no output to read: ") + SDL_GetError();
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4U, 0);
    if (SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        error = std::string("cannot read the pixels back: ") + SDL_GetError();
        out = {};
        return false;
    }
    // The screen is opaque, whatever alpha the blending left in the target.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 255;
    }
    return true;
}

sdl_renderer::sdl_renderer(SDL_Renderer* target, bool present, engine::warning_sink warn)
    : target_(target), present_(present), warn_(std::move(warn)) {
    SDL_RendererInfo info;
    if (target_ != nullptr && SDL_GetRendererInfo(target_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
    }
}

sdl_renderer::~sdl_renderer() { release_all(); }

void sdl_renderer::reset() { release_all(); }

void sdl_renderer::release_all() {
    drop_textures();
    if (capture_target_ != nullptr) {
        SDL_DestroyTexture(capture_target_);
        capture_target_ = nullptr;
        capture_w_ = capture_h_ = 0;
    }
}

void sdl_renderer::drop_textures() {
    for (auto& [tex, cached] : textures_) {
        if (cached.handle != nullptr) {
            SDL_DestroyTexture(cached.handle);
        }
    }
    textures_.clear();
    rules_.forget();
}

void sdl_renderer::release_stale() {
    // Only called while the cache that owns every key is alive (its textures live as long as it),
    // and the host that owns the backdrop's.
    std::erase_if(textures_, [this](const auto& item) {
        const auto& [tex, cached] = item;
        // A copy that stands for bytes given back is the texture's pixels: it goes when the cache lets
        // go of them, not as idle (drawn again, it would have to be decoded again on the spot).
        const bool only_copy = tex->pixels_given_back && tex->generation == cached.use.generation;
        if (only_copy || !rules_.released(*tex, cached.use, frame_, idle_frames_)) {
            return false;
        }
        if (cached.handle != nullptr) {
            SDL_DestroyTexture(cached.handle);
        }
        return true;
    });
}

void sdl_renderer::begin_frame(std::uint64_t serial) {
    // Texture pointers belong to one cache; another one may reuse the addresses of textures gone.
    if (serial != cache_serial_) {
        drop_textures();
        cache_serial_ = serial;
    } else {
        release_stale();
    }
}

std::size_t sdl_renderer::upload_ahead(const texture_cache& cache, std::size_t byte_limit) {
    begin_frame(cache.serial());  // what the cache let go of since the frame goes before anything comes up
    return rules_.upload_ahead(
        cache, byte_limit,
        [this](const texture& t) {
            if (t.pixels_given_back) {
                return true;  // held here, or dropped by a reset: made again when drawn
            }
            const auto it = textures_.find(&t);
            return it != textures_.end() && it->second.use.generation == t.generation;  // held, or failed
        },
        [this](const texture& t) {
            cached_texture& entry = textures_[&t];
            if (make_copy(entry, t) == nullptr) {
                return false;
            }
            entry.use.last_drawn = frame_;
            entry.use.drawn = false;
            return true;
        });
}

void sdl_renderer::give_back_pixels_to(texture_cache* cache) {
    keeper_ = cache;
    keeper_serial_ = cache != nullptr ? cache->serial() : 0;
}

std::size_t sdl_renderer::texture_count() const {
    return static_cast<std::size_t>(std::count_if(textures_.begin(), textures_.end(),
                                                  [](const auto& item) { return item.second.handle != nullptr; }));
}

std::size_t sdl_renderer::texture_bytes() const {
    std::size_t bytes = 0;
    for (const auto& [tex, cached] : textures_) {
        if (cached.handle != nullptr) {
            bytes += static_cast<std::size_t>(cached.width) * static_cast<std::size_t>(cached.height) * 4U;
        }
    }
    return bytes;
}

bool sdl_renderer::holds(const texture& t) const {
    const auto it = textures_.find(&t);
    return it != textures_.end() && it->second.handle != nullptr && it->second.use.generation == t.generation;
}

void sdl_renderer::warn(std::string_view text) const {
    if (warn_) {
        warn_(text);
    }
}

void sdl_renderer::draw(const director& dir) {
    int w = 0;
    int h = 0;
    if (!output_size(target_, w, h)) {
        w = h = 0;
    }
    build_draw_list(dir, w, h, list_);
    if (backdrop_) {
        backdrop_(list_);
    }
    draw(list_);
    if (present_) {
        SDL_RenderPresent(target_);
    }
}

void sdl_renderer::draw(const draw_list& list) {
    ++frame_;
    begin_frame(list.cache_serial);
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, list.clear.r, list.clear.g, list.clear.b, list.clear.a);
    SDL_RenderClear(target_);
    draw_quads(list.backdrop);
    if (list.quads.empty()) {
        return;
    }
    // Whatever strays outside the design area stays out of the bands.
    const SDL_Rect clip{list.viewport.x, list.viewport.y, list.viewport.width, list.viewport.height};
    SDL_RenderSetClipRect(target_, &clip);
    draw_quads(list.quads);
    SDL_RenderSetClipRect(target_, nullptr);
}

void sdl_renderer::draw_quads(const std::vector<draw_quad>& quads) {
    for (const draw_quad& q : quads) {
        if (q.image == nullptr) {
            continue;
        }
        if (SDL_Texture* handle = upload(*q.image)) {
            draw_one(handle, *q.image, q);
        }
    }
}

void sdl_renderer::draw_one(SDL_Texture* tex, const texture& image, const draw_quad& q) {
    SDL_SetTextureBlendMode(tex, q.blend == blend_mode::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const detail::copy_placement at = detail::place_copy(q);
    // A skew (a turned child of a stretched parent) is beyond RenderCopyEx, and so are texels cut
    // inside: draw two triangles. The software renderer is spared skews: it crashes on big textured
    // triangles.
    if ((at.sheared && !software_) || !whole_texels(q)) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        const auto tw = static_cast<float>(image.pixels.width);  // stored texels
        const auto th = static_cast<float>(image.pixels.height);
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
    SDL_SetTextureColorMod(tex, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(tex, q.tint.a);
    const SDL_Rect src{static_cast<int>(q.src_x), static_cast<int>(q.src_y), static_cast<int>(q.src_w),
                       static_cast<int>(q.src_h)};
    const SDL_FRect dst{at.x, at.y, at.w, at.h};
    SDL_RenderCopyExF(target_, tex, &src, &dst, at.angle, nullptr, at.mirror_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

SDL_Texture* sdl_renderer::upload(const texture& t) {
    if (t.pixels.empty()) {
        return nullptr;
    }
    cached_texture& entry = textures_[&t];
    entry.use.last_drawn = frame_;
    entry.use.drawn = true;
    if (entry.use.generation == t.generation && entry.width == t.pixels.width && entry.height == t.pixels.height) {
        if (entry.handle != nullptr || entry.failed) {
            return entry.handle;
        }
    }
    return make_copy(entry, t);
}

SDL_Texture* sdl_renderer::make_copy(cached_texture& entry, const texture& t) {
    // The stored pixels go up: a trimmed image's box, not its whole picture.
    const int w = t.pixels.width;
    const int h = t.pixels.height;
    if (entry.handle != nullptr) {
        SDL_DestroyTexture(entry.handle);
    }
    entry = {nullptr, {t.generation, frame_, entry.use.drawn}, w, h, true};
    if (t.pixels_given_back && !(giving_back() && keeper_->restore_pixels(t))) {
        if (!giving_back()) {
            warn("cannot upload image " + t.name + ": its pixels were given back to another renderer's cache");
        }
        return nullptr;  // the cache said why, and let go of the texture
    }
    if (t.pixels.rgba.size() < static_cast<std::size_t>(w) * h * 4U) {
        warn("cannot upload image " + t.name + ": fewer pixels than its size");
        return nullptr;
    }
    SDL_Texture* handle = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (handle == nullptr || SDL_UpdateTexture(handle, nullptr, t.pixels.rgba.data(), w * 4) != 0) {
        warn("cannot upload image " + t.name + ": " + SDL_GetError());
        if (handle != nullptr) {
            SDL_DestroyTexture(handle);
        }
        return nullptr;
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    ++uploads_;
    entry.handle = handle;
    entry.failed = false;
    if (giving_back()) {
        keeper_->give_back_pixels(t);  // the copy is the pixels now (textures of the host's stay)
    }
    return handle;
}

bool sdl_renderer::capture(const director& dir, engine::image& out, std::string& error) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(target_, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("no output size: ") + SDL_GetError();
        return false;
    }
    if (capture_target_ == nullptr || capture_w_ != w || capture_h_ != h) {
        if (capture_target_ != nullptr) {
            SDL_DestroyTexture(capture_target_);
        }
        capture_target_ = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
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
    draw_list& list = list_;
    build_draw_list(dir, w, h, list);
    if (backdrop_) {
        backdrop_(list);
    }
    draw(list);
    const bool ok = read_pixels(target_, out, error);
    SDL_SetRenderTarget(target_, previous);
    return ok;
}

}  // namespace engine::sdl
