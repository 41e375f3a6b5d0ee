#include <engine/sdl/renderer.h>

#include "quad.h"

#include <engine/director.h>
#include <engine/menu.h>
#include <engine/particles.h>
#include <engine/progress_bar.h>
#include <engine/scene.h>
#include <engine/sprite.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

namespace engine::sdl {

namespace {

// Side of the soft round dot drawn for particles that name no image.
constexpr int dot_size = 64;

bool output_size(SDL_Renderer* r, int& w, int& h) {
    if (SDL_Texture* target = SDL_GetRenderTarget(r)) {
        return SDL_QueryTexture(target, nullptr, nullptr, &w, &h) == 0;
    }
    return SDL_GetRendererOutputSize(r, &w, &h) == 0;
}

int round_to_int(double v) { return static_cast<int>(std::lround(v)); }

float lerp(float from, float to, float t) { return from + (to - from) * t; }

std::uint8_t to_byte(float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0F, 1.0F) * 255.0F));
}

// The transform of a square of side `side` centred on `centre`, turned `spin` degrees clockwise.
affine square_transform(point centre, float side, float spin) {
    const double rad = -static_cast<double>(spin) * std::numbers::pi / 180.0;
    affine t;
    t.a = std::cos(rad);
    t.b = std::sin(rad);
    t.c = -t.b;
    t.d = t.a;
    const double half = side * 0.5;
    t.tx = centre.x - (t.a * half + t.c * half);
    t.ty = centre.y - (t.b * half + t.d * half);
    return t;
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

sdl_renderer::sdl_renderer(SDL_Renderer* target, bool present, std::function<void(std::string_view)> warn)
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
    if (dot_ != nullptr) {
        SDL_DestroyTexture(dot_);
        dot_ = nullptr;
    }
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
}

void sdl_renderer::release_stale() {
    // Only called while the cache that owns every key is alive: its textures live as long as it.
    std::erase_if(textures_, [](const auto& item) {
        const auto& [tex, cached] = item;
        if (tex->generation == cached.generation && !tex->pixels.empty()) {
            return false;
        }
        if (cached.handle != nullptr) {
            SDL_DestroyTexture(cached.handle);
        }
        return true;
    });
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
    return it != textures_.end() && it->second.handle != nullptr && it->second.generation == t.generation;
}

void sdl_renderer::warn(std::string_view text) const {
    if (warn_) {
        warn_(text);
    }
}

void sdl_renderer::draw(const director& dir) {
    draw_frame(dir);
    if (present_) {
        SDL_RenderPresent(target_);
    }
}

void sdl_renderer::draw_frame(const director& dir) {
    // Texture pointers belong to one cache; another one may reuse the addresses of textures gone.
    if (const std::uint64_t serial = dir.textures().serial(); serial != cache_serial_) {
        drop_textures();
        cache_serial_ = serial;
    } else {
        release_stale();
    }
    int out_w = 0;
    int out_h = 0;
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
    const scene* root = dir.running_scene();
    const engine::size frame = dir.frame_size();
    if (root == nullptr || !output_size(target_, out_w, out_h) || frame.width <= 0.0F || frame.height <= 0.0F) {
        return;
    }
    // The director thinks in frame pixels; the output may be denser (High-DPI) or another size.
    const double rx = out_w / static_cast<double>(frame.width);
    const double ry = out_h / static_cast<double>(frame.height);
    const rect vp = dir.viewport();
    const double k = dir.view_scale();
    const int left = round_to_int(vp.min_x() * rx);
    const int top = round_to_int(vp.min_y() * ry);
    const SDL_Rect clip{left, top, round_to_int(vp.max_x() * rx) - left, round_to_int(vp.max_y() * ry) - top};
    draw_bands(clip, out_w, out_h, k * std::min(rx, ry));
    // Whatever strays outside the design area stays out of the bands.
    SDL_RenderSetClipRect(target_, &clip);
    const affine base =
        detail::design_to_output(k * rx, k * ry, vp.min_x() * rx, vp.min_y() * ry, dir.design_resolution().height);
    draw_node(*root, base);
    SDL_RenderSetClipRect(target_, nullptr);
}

void sdl_renderer::draw_bands(const SDL_Rect& picture, int out_w, int out_h, double scale) {
    std::vector<SDL_Rect> bands;
    if (picture.x > 0) {
        bands.push_back({0, 0, picture.x, out_h});
    }
    if (picture.x + picture.w < out_w) {
        bands.push_back({picture.x + picture.w, 0, out_w - picture.x - picture.w, out_h});
    }
    if (picture.y > 0) {
        bands.push_back({0, 0, out_w, picture.y});
    }
    if (picture.y + picture.h < out_h) {
        bands.push_back({0, picture.y + picture.h, out_w, out_h - picture.y - picture.h});
    }
    if (bands.empty()) {
        return;
    }
    const auto corner = [](float x, float y, SDL_Color c) { return SDL_Vertex{{x, y}, c, {0, 0}}; };
    const auto gradient = [&](const SDL_Rect& r, SDL_Color from, SDL_Color to, bool across) {
        const auto x0 = static_cast<float>(r.x);
        const auto y0 = static_cast<float>(r.y);
        const auto x1 = static_cast<float>(r.x + r.w);
        const auto y1 = static_cast<float>(r.y + r.h);
        // `across`: from the left edge to the right one, else from the top to the bottom
        const SDL_Vertex v[4] = {corner(x0, y0, from), corner(x1, y0, across ? to : from), corner(x1, y1, to),
                                 corner(x0, y1, across ? from : to)};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(target_, nullptr, v, 4, indices, 6);
    };
    // pastel pink at the top to lilac at the bottom, over the whole output height
    constexpr SDL_Color top{251, 214, 232, 255};
    constexpr SDL_Color bottom{226, 214, 248, 255};
    const auto at_height = [&](int y) {
        const float t = out_h > 0 ? static_cast<float>(y) / static_cast<float>(out_h) : 0.0F;
        return SDL_Color{to_byte(lerp(top.r / 255.0F, bottom.r / 255.0F, t)),
                         to_byte(lerp(top.g / 255.0F, bottom.g / 255.0F, t)),
                         to_byte(lerp(top.b / 255.0F, bottom.b / 255.0F, t)), 255};
    };
    SDL_Texture* dot = soft_dot();
    const double step = std::max(8.0, 72.0 * scale);
    const auto side = static_cast<int>(std::lround(std::max(4.0, 22.0 * scale)));
    const auto shadow = static_cast<int>(std::lround(std::max(2.0, 14.0 * scale)));
    for (const SDL_Rect& band : bands) {
        SDL_RenderSetClipRect(target_, &band);
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
        gradient(band, at_height(band.y), at_height(band.y + band.h), false);
        if (dot != nullptr) {
            SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(dot, 255, 255, 255);
            SDL_SetTextureAlphaMod(dot, 150);
            // a staggered grid anchored on the picture's corner, so both sides mirror each other
            const int rows = static_cast<int>(std::ceil(out_h / step)) + 2;
            const int cols = static_cast<int>(std::ceil(out_w / step)) + 2;
            const double origin_x = picture.x + picture.w / 2.0;
            for (int j = -rows; j <= rows; ++j) {
                for (int i = -cols; i <= cols; ++i) {
                    const double x = origin_x + (i + ((j & 1) != 0 ? 0.5 : 0.0)) * step;
                    const double y = picture.y + (j + 0.5) * step;
                    const SDL_Rect d{static_cast<int>(std::lround(x)) - side / 2,
                                     static_cast<int>(std::lround(y)) - side / 2, side, side};
                    if (SDL_HasIntersection(&d, &band) == SDL_TRUE) {
                        SDL_RenderCopy(target_, dot, nullptr, &d);
                    }
                }
            }
        }
        // a soft shadow where the band meets the picture
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
        constexpr SDL_Color dark{90, 40, 90, 70};
        constexpr SDL_Color none{90, 40, 90, 0};
        if (band.x + band.w == picture.x && band.h == out_h) {
            gradient({picture.x - shadow, 0, shadow, out_h}, none, dark, true);
        } else if (band.x == picture.x + picture.w && band.h == out_h) {
            gradient({band.x, 0, shadow, out_h}, dark, none, true);
        } else if (band.y + band.h == picture.y) {
            gradient({0, picture.y - shadow, out_w, shadow}, none, dark, false);
        } else {
            gradient({0, band.y, out_w, shadow}, dark, none, false);
        }
    }
    SDL_RenderSetClipRect(target_, nullptr);
}

void sdl_renderer::draw_node(const node& n, const affine& parent_to_output) {
    if (!n.visible()) {
        return;
    }
    const affine to_output = parent_to_output * n.node_to_parent_transform();
    const auto& children = n.children();
    std::size_t i = 0;
    // Children below zero go behind their parent, the rest in front, each group in its order.
    for (; i < children.size() && children[i]->z_order() < 0; ++i) {
        draw_node(*children[i], to_output);
    }
    draw_content(n, to_output, parent_to_output);
    for (; i < children.size(); ++i) {
        draw_node(*children[i], to_output);
    }
}

void sdl_renderer::draw_content(const node& n, const affine& to_output, const affine& parent_to_output) {
    switch (n.kind()) {
        case node_kind::sprite: {
            const auto& s = static_cast<const sprite&>(n);
            const texture* tex = s.get_texture();
            SDL_Texture* handle = tex != nullptr ? upload(*tex) : nullptr;
            if (handle == nullptr) {
                return;
            }
            const rect tr = s.texture_rect();
            const int x0 = std::clamp(round_to_int(tr.min_x()), 0, tex->width());
            const int y0 = std::clamp(round_to_int(tr.min_y()), 0, tex->height());
            const int x1 = std::clamp(round_to_int(tr.max_x()), 0, tex->width());
            const int y1 = std::clamp(round_to_int(tr.max_y()), 0, tex->height());
            if (x1 > x0 && y1 > y0) {
                draw_texels(handle, *tex, x0, y0, x1, y1, s.content_size(), to_output, s.flip_x(),
                            {255, 255, 255, s.opacity()}, false);
            }
            return;
        }
        case node_kind::menu_item: {
            const auto& item = static_cast<const menu_item&>(n);
            const texture* tex = item.normal_texture();
            SDL_Texture* handle = tex != nullptr ? upload(*tex) : nullptr;
            if (handle != nullptr) {
                draw_texels(handle, *tex, 0, 0, tex->width(), tex->height(), item.content_size(), to_output, false,
                            {255, 255, 255, item.opacity()}, false);
            }
            return;
        }
        case node_kind::progress: draw_progress(static_cast<const progress_bar&>(n), to_output); return;
        case node_kind::particles: draw_particles(static_cast<const particle_system&>(n), parent_to_output); return;
        case node_kind::node:
        case node_kind::scene:
        case node_kind::layer:
        case node_kind::menu: return;
    }
}

void sdl_renderer::draw_progress(const progress_bar& bar, const affine& to_output) {
    const sprite& s = bar.shown_sprite();
    const texture* tex = s.get_texture();
    SDL_Texture* handle = tex != nullptr ? upload(*tex) : nullptr;
    const engine::size full = bar.content_size();
    const rect tr = s.texture_rect();
    if (handle == nullptr || full.width <= 0.0F || full.height <= 0.0F || tr.extent.width <= 0.0F ||
        tr.extent.height <= 0.0F) {
        return;
    }
    // The shown part in texture pixels: content y grows up, texture rows go down; a flipped sprite
    // reads its columns mirrored.
    const rect shown = bar.shown_rect();
    const double ku = tr.extent.width / static_cast<double>(full.width);
    const double kv = tr.extent.height / static_cast<double>(full.height);
    const bool flip = s.flip_x();
    const double left = flip ? full.width - shown.max_x() : shown.min_x();
    const double right = flip ? full.width - shown.min_x() : shown.max_x();
    const int su0 = std::clamp(round_to_int(tr.min_x() + left * ku), 0, tex->width());
    const int su1 = std::clamp(round_to_int(tr.min_x() + right * ku), 0, tex->width());
    const int sv0 = std::clamp(round_to_int(tr.min_y() + (full.height - shown.max_y()) * kv), 0, tex->height());
    const int sv1 = std::clamp(round_to_int(tr.min_y() + (full.height - shown.min_y()) * kv), 0, tex->height());
    const stored_texels stored = clip_to_stored(tex->pixels, su0, sv0, su1, sv1);
    if (stored.empty()) {
        return;
    }
    const int u0 = stored.x0;
    const int u1 = stored.x1;
    const int v0 = stored.y0;
    const int v1 = stored.y1;
    // Back to content coordinates from the whole pixels, so the part is not stretched by rounding.
    const double tex_left = tr.min_x();
    const double tex_top = tr.min_y();
    double qx0 = (u0 - tex_left) / ku;
    double qx1 = (u1 - tex_left) / ku;
    if (flip) {
        std::tie(qx0, qx1) = std::pair(full.width - qx1, full.width - qx0);
    }
    const double qy0 = full.height - (v1 - tex_top) / kv;
    const double qy1 = full.height - (v0 - tex_top) / kv;
    const rect quad{{static_cast<float>(qx0), static_cast<float>(qy0)},
                    {static_cast<float>(qx1 - qx0), static_cast<float>(qy1 - qy0)}};
    const auto alpha = static_cast<std::uint8_t>(bar.opacity() * s.opacity() / 255);
    draw_quad(handle, tex->pixels.width, tex->pixels.height, stored.source_x, stored.source_y, u1 - u0, v1 - v0, quad,
              to_output, flip, {255, 255, 255, alpha}, false);
}

void sdl_renderer::draw_texels(SDL_Texture* handle, const texture& tex, int x0, int y0, int x1, int y1,
                               engine::size content, const affine& to_output, bool flip_x, tint colour, bool additive) {
    const stored_texels stored = clip_to_stored(tex.pixels, x0, y0, x1, y1);
    if (stored.empty()) {
        return;
    }
    // The stored part's place in the content rectangle: x along the texels (mirrored when flipped),
    // y up against the rows.
    const double kx = content.width / static_cast<double>(x1 - x0);
    const double ky = content.height / static_cast<double>(y1 - y0);
    double qx0 = (stored.x0 - x0) * kx;
    double qx1 = (stored.x1 - x0) * kx;
    if (flip_x) {
        std::tie(qx0, qx1) = std::pair(content.width - qx1, content.width - qx0);
    }
    const double qy0 = content.height - (stored.y1 - y0) * ky;
    const double qy1 = content.height - (stored.y0 - y0) * ky;
    const rect quad{{static_cast<float>(qx0), static_cast<float>(qy0)},
                    {static_cast<float>(qx1 - qx0), static_cast<float>(qy1 - qy0)}};
    draw_quad(handle, tex.pixels.width, tex.pixels.height, stored.source_x, stored.source_y, stored.x1 - stored.x0,
              stored.y1 - stored.y0, quad, to_output, flip_x, colour, additive);
}

void sdl_renderer::draw_particles(const particle_system& system, const affine& parent_to_output) {
    SDL_Texture* handle = nullptr;
    int w = dot_size;
    int h = dot_size;
    const texture* tex = system.get_texture();
    if (tex != nullptr) {
        handle = upload(*tex);
        w = tex->width();
        h = tex->height();
    } else {
        handle = soft_dot();
    }
    if (handle == nullptr) {
        return;
    }
    const float opacity = system.opacity() / 255.0F;
    const bool additive = system.description().blend_additive;
    // Particles live in the parent's coordinates: a moving emitter leaves its trail behind.
    for (const particle& p : system.particles()) {
        const float t = std::clamp(p.progress(), 0.0F, 1.0F);
        const float side = lerp(p.size_start, p.size_end, t);
        const tint colour{to_byte(lerp(p.color_start.r, p.color_end.r, t)),
                          to_byte(lerp(p.color_start.g, p.color_end.g, t)),
                          to_byte(lerp(p.color_start.b, p.color_end.b, t)),
                          to_byte(lerp(p.color_start.a, p.color_end.a, t) * opacity)};
        if (side <= 0.0F || colour.a == 0) {
            continue;
        }
        const affine square = square_transform(p.position, side, lerp(p.spin_start, p.spin_end, t));
        if (tex != nullptr) {
            draw_texels(handle, *tex, 0, 0, w, h, {side, side}, parent_to_output * square, false, colour, additive);
        } else {
            draw_quad(handle, w, h, 0, 0, w, h, {{0, 0}, {side, side}}, parent_to_output * square, false, colour,
                      additive);
        }
    }
}

void sdl_renderer::draw_quad(SDL_Texture* tex, int tex_w, int tex_h, int src_x, int src_y, int src_w, int src_h,
                             const rect& quad, const affine& to_output, bool flip_x, tint colour, bool additive) {
    const detail::quad_placement at = detail::place_quad(to_output, quad);
    if (at.empty || colour.a == 0) {
        return;
    }
    SDL_SetTextureBlendMode(tex, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (at.sheared && !software_) {
        // A skew (a turned child of a stretched parent) is beyond RenderCopyEx: draw two triangles.
        // The software renderer is spared: it crashes on big textured triangles.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        const float ul = static_cast<float>(flip_x ? src_x + src_w : src_x) / static_cast<float>(tex_w);
        const float ur = static_cast<float>(flip_x ? src_x : src_x + src_w) / static_cast<float>(tex_w);
        const float vt = static_cast<float>(src_y) / static_cast<float>(tex_h);
        const float vb = static_cast<float>(src_y + src_h) / static_cast<float>(tex_h);
        const SDL_Color c{colour.r, colour.g, colour.b, colour.a};
        const SDL_Vertex v[4] = {
            {{at.corners[0].x, at.corners[0].y}, c, {ul, vb}},
            {{at.corners[1].x, at.corners[1].y}, c, {ur, vb}},
            {{at.corners[2].x, at.corners[2].y}, c, {ul, vt}},
            {{at.corners[3].x, at.corners[3].y}, c, {ur, vt}},
        };
        const int indices[6] = {0, 1, 2, 2, 1, 3};
        SDL_RenderGeometry(target_, tex, v, 4, indices, 6);
        return;
    }
    SDL_SetTextureColorMod(tex, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(tex, colour.a);
    const SDL_Rect src{src_x, src_y, src_w, src_h};
    const SDL_FRect dst{at.x, at.y, at.w, at.h};
    const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) | (at.mirror_y ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_RenderCopyExF(target_, tex, &src, &dst, at.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

SDL_Texture* sdl_renderer::upload(const texture& t) {
    if (t.pixels.empty()) {
        return nullptr;
    }
    cached_texture& entry = textures_[&t];
    // The stored pixels are uploaded: a trimmed image's box, not its whole picture.
    const int w = t.pixels.width;
    const int h = t.pixels.height;
    if (entry.generation == t.generation && entry.width == w && entry.height == h) {
        if (entry.handle != nullptr || entry.failed) {
            return entry.handle;
        }
    }
    if (entry.handle != nullptr) {
        SDL_DestroyTexture(entry.handle);
    }
    entry = {nullptr, t.generation, w, h, true};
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
    entry.handle = handle;
    entry.failed = false;
    return handle;
}

SDL_Texture* sdl_renderer::soft_dot() {
    if (dot_ != nullptr) {
        return dot_;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(dot_size) * dot_size * 4U);
    const float radius = dot_size * 0.5F;
    for (int y = 0; y < dot_size; ++y) {
        for (int x = 0; x < dot_size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5F - radius) / radius;
            const float dy = (static_cast<float>(y) + 0.5F - radius) / radius;
            // Opaque at the heart, fading smoothly to nothing at the rim.
            const float edge = std::clamp(1.0F - std::sqrt(dx * dx + dy * dy), 0.0F, 1.0F);
            const float a = std::min(1.0F, 2.0F * edge * edge * (3.0F - 2.0F * edge));
            std::uint8_t* px = &pixels[(static_cast<std::size_t>(y) * dot_size + x) * 4U];
            px[0] = px[1] = px[2] = 255;
            px[3] = to_byte(a);
        }
    }
    dot_ = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, dot_size, dot_size);
    if (dot_ == nullptr || SDL_UpdateTexture(dot_, nullptr, pixels.data(), dot_size * 4) != 0) {
        warn(std::string("cannot make the particle dot: ") + SDL_GetError());
        if (dot_ != nullptr) {
            SDL_DestroyTexture(dot_);
            dot_ = nullptr;
        }
        return nullptr;
    }
    SDL_SetTextureScaleMode(dot_, SDL_ScaleModeLinear);
    return dot_;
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
    draw_frame(dir);
    const bool ok = read_pixels(target_, out, error);
    SDL_SetRenderTarget(target_, previous);
    return ok;
}

}  // namespace engine::sdl
