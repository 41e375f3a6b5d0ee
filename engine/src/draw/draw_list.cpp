#include <engine/director.h>
#include <engine/render/draw_list.h>
#include <engine/menu.h>
#include <engine/particles.h>
#include <engine/progress_bar.h>
#include <engine/scene.h>
#include <engine/sprite.h>
#include <engine/render/texture.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace engine {

namespace {

// Below this many pixels a side, a quad covers nothing worth drawing.
constexpr double min_extent = 1e-3;

int round_to_int(double v) { return static_cast<int>(std::lround(v)); }

float lerp(float from, float to, float t) { return from + (to - from) * t; }

std::uint8_t to_byte(float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0F, 1.0F) * 255.0F));
}

// An opacity seen through a parent's: both 0 to 255.
std::uint8_t through(std::uint8_t parent, std::uint8_t own) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(parent) * own / 255U);
}

// Design units (origin bottom left, y up) to output pixels (origin top left, y down), for a picture
// of `scale_x` x `scale_y` pixels a unit whose top-left corner is at (`left`, `top`) and which is
// `design_height` units high.
affine design_to_output(double scale_x, double scale_y, double left, double top, double design_height) {
    affine t;
    t.a = scale_x;
    t.b = 0.0;
    t.c = 0.0;
    t.d = -scale_y;
    t.tx = left;
    t.ty = top + design_height * scale_y;
    return t;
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

// Texels of a texture to draw, in pixels from its top left.
struct texels {
    float x = 0.0F;
    float y = 0.0F;
    float w = 0.0F;
    float h = 0.0F;
};

class builder {
public:
    builder(const director& dir, draw_list& out) : dot_(dir.particle_dot()), out_(out) {}

    void walk(const node& n, const affine& parent_to_output, std::uint8_t parent_opacity) {
        if (!n.visible()) {
            return;
        }
        const affine to_output = parent_to_output * n.node_to_parent_transform();
        const std::uint8_t opacity = through(parent_opacity, n.opacity());
        const auto& children = n.children();
        std::size_t i = 0;
        // Children below zero go behind their parent, the rest in front, each group in its order.
        for (; i < children.size() && children[i]->z_order() < 0; ++i) {
            walk(*children[i], to_output, opacity);
        }
        content(n, to_output, parent_to_output, opacity);
        for (; i < children.size(); ++i) {
            walk(*children[i], to_output, opacity);
        }
    }

private:
    void content(const node& n, const affine& to_output, const affine& parent_to_output, std::uint8_t opacity) {
        switch (n.kind()) {
            case node_kind::sprite: sprite_quad(static_cast<const sprite&>(n), to_output, opacity); return;
            case node_kind::menu_item: {
                const auto& item = static_cast<const menu_item&>(n);
                if (const texture* tex = item.normal_texture(); drawable(tex)) {
                    add(*tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                        {{0, 0}, item.content_size()}, to_output, false, {255, 255, 255, opacity}, blend_mode::alpha);
                }
                return;
            }
            case node_kind::progress: progress_quad(static_cast<const progress_bar&>(n), to_output, opacity); return;
            case node_kind::particles:
                particle_quads(static_cast<const particle_system&>(n), parent_to_output, opacity);
                return;
            case node_kind::node:
            case node_kind::scene:
            case node_kind::layer:
            case node_kind::menu: return;
        }
    }

    // A renderer refuses (and says so) a texture whose pixels are fewer than its size.
    static bool drawable(const texture* tex) { return tex != nullptr && !tex->pixels.empty(); }

    void sprite_quad(const sprite& s, const affine& to_output, std::uint8_t opacity) {
        const texture* tex = s.get_texture();
        if (!drawable(tex)) {
            return;
        }
        // Whole texels: the part of the texture shown, cut to the texture.
        const rect tr = s.texture_rect();
        const int x0 = std::clamp(round_to_int(tr.min_x()), 0, tex->width());
        const int y0 = std::clamp(round_to_int(tr.min_y()), 0, tex->height());
        const int x1 = std::clamp(round_to_int(tr.max_x()), 0, tex->width());
        const int y1 = std::clamp(round_to_int(tr.max_y()), 0, tex->height());
        if (x1 > x0 && y1 > y0) {
            add(*tex,
                {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                 static_cast<float>(y1 - y0)},
                {{0, 0}, s.content_size()}, to_output, s.flip_x(), {255, 255, 255, opacity}, blend_mode::alpha);
        }
    }

    void progress_quad(const progress_bar& bar, const affine& to_output, std::uint8_t opacity) {
        const sprite& s = bar.shown_sprite();
        const texture* tex = s.get_texture();
        const engine::size full = bar.content_size();
        const rect tr = s.texture_rect();
        if (!drawable(tex) || full.width <= 0.0F || full.height <= 0.0F || tr.extent.width <= 0.0F ||
            tr.extent.height <= 0.0F) {
            return;
        }
        // The shown part in whole texels: content y grows up, texture rows go down; a flipped
        // sprite reads its columns mirrored.
        const rect shown = bar.shown_rect();
        const double ku = tr.extent.width / static_cast<double>(full.width);
        const double kv = tr.extent.height / static_cast<double>(full.height);
        const bool flip = s.flip_x();
        const double left = flip ? full.width - shown.max_x() : shown.min_x();
        const double right = flip ? full.width - shown.min_x() : shown.max_x();
        const int u0 = std::clamp(round_to_int(tr.min_x() + left * ku), 0, tex->width());
        const int u1 = std::clamp(round_to_int(tr.min_x() + right * ku), 0, tex->width());
        const int v0 = std::clamp(round_to_int(tr.min_y() + (full.height - shown.max_y()) * kv), 0, tex->height());
        const int v1 = std::clamp(round_to_int(tr.min_y() + (full.height - shown.min_y()) * kv), 0, tex->height());
        if (u1 <= u0 || v1 <= v0) {
            return;
        }
        // Back to content coordinates from the whole texels, so the part is not stretched by rounding.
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
        add(*tex,
            {static_cast<float>(u0), static_cast<float>(v0), static_cast<float>(u1 - u0), static_cast<float>(v1 - v0)},
            quad, to_output, flip, {255, 255, 255, through(opacity, s.opacity())}, blend_mode::alpha);
    }

    void particle_quads(const particle_system& system, const affine& parent_to_output, std::uint8_t opacity) {
        const texture* tex = system.get_texture();
        if (tex == nullptr) {
            tex = &dot_;
        } else if (!drawable(tex)) {
            return;
        }
        const texels whole{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
        const float fade = static_cast<float>(opacity) / 255.0F;
        const blend_mode blend = system.description().blend_additive ? blend_mode::additive : blend_mode::alpha;
        // Particles live in the parent's coordinates: a moving emitter leaves its trail behind.
        for (const particle& p : system.particles()) {
            const float t = std::clamp(p.progress(), 0.0F, 1.0F);
            const float side = lerp(p.size_start, p.size_end, t);
            const colour8 colour{to_byte(lerp(p.color_start.r, p.color_end.r, t)),
                                 to_byte(lerp(p.color_start.g, p.color_end.g, t)),
                                 to_byte(lerp(p.color_start.b, p.color_end.b, t)),
                                 to_byte(lerp(p.color_start.a, p.color_end.a, t) * fade)};
            if (side <= 0.0F) {
                continue;
            }
            const affine square = square_transform(p.position, side, lerp(p.spin_start, p.spin_end, t));
            add(*tex, whole, {{0, 0}, {side, side}}, parent_to_output * square, false, colour, blend);
        }
    }

    // The picture texels `src` of `tex` over the content rectangle `quad` (y up) placed by
    // `to_output`. Of a trimmed image only the stored part is drawn, over its own part of the quad.
    void add(const texture& tex, texels src, const rect& whole_quad, const affine& t, bool flip_x, colour8 tint,
             blend_mode blend) {
        if (tint.a == 0 || src.w <= 0.0F || src.h <= 0.0F) {
            return;
        }
        const stored_texels stored = clip_to_stored(tex.pixels, src.x, src.y, src.x + src.w, src.y + src.h);
        if (stored.empty()) {
            return;
        }
        // Texel x runs along content x (mirrored when flipped), texel rows down against content y.
        const double kx = whole_quad.extent.width / static_cast<double>(src.w);
        const double ky = whole_quad.extent.height / static_cast<double>(src.h);
        double qx0 = (stored.x0 - src.x) * kx;
        double qx1 = (stored.x1 - src.x) * kx;
        if (flip_x) {
            std::tie(qx0, qx1) = std::pair(whole_quad.extent.width - qx1, whole_quad.extent.width - qx0);
        }
        const double qy0 = whole_quad.extent.height - (stored.y1 - src.y) * ky;
        const double qy1 = whole_quad.extent.height - (stored.y0 - src.y) * ky;
        const rect quad{{static_cast<float>(whole_quad.min_x() + qx0), static_cast<float>(whole_quad.min_y() + qy0)},
                        {static_cast<float>(qx1 - qx0), static_cast<float>(qy1 - qy0)}};
        src = {stored.source_x, stored.source_y, stored.x1 - stored.x0, stored.y1 - stored.y0};
        // Too thin on the output along either of the content's axes: nothing to see.
        const double sx = std::hypot(t.a, t.b);
        if (sx * quad.extent.width < min_extent) {
            return;
        }
        if (std::abs(t.a * t.d - t.b * t.c) / sx * quad.extent.height < min_extent) {
            return;
        }
        const auto map = [&t](double x, double y) {
            return point{static_cast<float>(t.a * x + t.c * y + t.tx), static_cast<float>(t.b * x + t.d * y + t.ty)};
        };
        const double x0 = quad.min_x();
        const double y0 = quad.min_y();
        const double x1 = quad.max_x();
        const double y1 = quad.max_y();
        // Content y grows up, so the texture's top row lies along the content's top edge.
        const point top_left = map(x0, y1);
        const point top_right = map(x1, y1);
        const point bottom_right = map(x1, y0);
        const point bottom_left = map(x0, y0);
        if (outside_viewport({top_left, top_right, bottom_right, bottom_left})) {
            return;  // parked far off, or slid out of the picture: clipped away whole
        }
        draw_quad q;
        q.image = &tex;
        q.src_x = src.x;
        q.src_y = src.y;
        q.src_w = src.w;
        q.src_h = src.h;
        q.corners = flip_x ? std::array<point, 4>{top_right, top_left, bottom_left, bottom_right}
                           : std::array<point, 4>{top_left, top_right, bottom_right, bottom_left};
        q.tint = tint;
        q.blend = blend;
        out_.quads.push_back(q);
    }

    bool outside_viewport(const std::array<point, 4>& c) const {
        const pixel_rect& vp = out_.viewport;
        const auto [min_x, max_x] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
        const auto [min_y, max_y] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
        return max_x < static_cast<float>(vp.x) || min_x > static_cast<float>(vp.x + vp.width) ||
               max_y < static_cast<float>(vp.y) || min_y > static_cast<float>(vp.y + vp.height);
    }

    const texture& dot_;
    draw_list& out_;
};

}  // namespace

void build_draw_list(const director& dir, int output_width, int output_height, draw_list& out) {
    out.quads.clear();
    out.backdrop.clear();
    out.output_width = std::max(output_width, 0);
    out.output_height = std::max(output_height, 0);
    out.viewport = {};
    out.scale = 1.0;
    out.clear = {0, 0, 0, 255};
    out.requests.clear();
    out.textures = &dir.textures();
    const scene* root = dir.running_scene();
    const engine::size frame = dir.frame_size();
    if (root == nullptr || output_width <= 0 || output_height <= 0 || frame.width <= 0.0F || frame.height <= 0.0F) {
        return;
    }
    // The director thinks in frame pixels; the output may be denser (High-DPI) or another size.
    const double rx = output_width / static_cast<double>(frame.width);
    const double ry = output_height / static_cast<double>(frame.height);
    const rect vp = dir.viewport();
    const double k = dir.view_scale();
    const int left = round_to_int(vp.min_x() * rx);
    const int top = round_to_int(vp.min_y() * ry);
    out.viewport = {left, top, round_to_int(vp.max_x() * rx) - left, round_to_int(vp.max_y() * ry) - top};
    out.scale = k * std::min(rx, ry);
    const affine base =
        design_to_output(k * rx, k * ry, vp.min_x() * rx, vp.min_y() * ry, dir.design_resolution().height);
    builder(dir, out).walk(*root, base, 255);
    merge_draws(out.quads);
}

}  // namespace engine
