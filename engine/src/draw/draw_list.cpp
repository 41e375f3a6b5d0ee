#include "quad_runs.h"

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
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

namespace engine {

namespace {

// Below this many pixels a side, a quad covers nothing worth drawing.
constexpr double min_extent = 1e-3;

int round_to_int(double v) { return static_cast<int>(std::lround(v)); }

float lerp(float from, float to, float t) { return from + (to - from) * t; }

// True when `a` and `b` are one float bit for bit (a zero's sign counts; a not-a-number is itself).
bool same_bits(float a, float b) {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// A unit of colour clamped to 0 to 1 (not a number: 0) as 0 to 255, rounded half away from zero as
// std::lround would: a float of 0 to 255 plus a half is exact in a double, so the cut is the rounding.
std::uint8_t to_byte(float unit) {
    const float v = std::min(std::max(0.0F, unit), 1.0F) * 255.0F;
    const double half_up = static_cast<double>(v) + 0.5;
    return static_cast<std::uint8_t>(static_cast<int>(half_up));  // NOLINT(bugprone-incorrect-roundings): see above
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

// The transform of a square of side `side` centred on `centre`, turned by `r`.
affine square_transform(point centre, float side, turn r) {
    affine t;
    t.a = r.cos;
    t.b = r.sin;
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

    // Puts the quads added into the order of their runs (see merge_draws).
    void merge() { runs_.order(out_.quads); }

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
        // Every particle shows the whole texture: what of it is stored is the same for them all.
        const stored_texels stored =
            clip_to_stored(tex->pixels, whole.x, whole.y, whole.x + whole.w, whole.y + whole.h);
        if (whole.w <= 0.0F || whole.h <= 0.0F || stored.empty()) {
            return;
        }
        const float fade = static_cast<float>(opacity) / 255.0F;
        const blend_mode blend = system.description().blend_additive ? blend_mode::additive : blend_mode::alpha;
        // Copies the loop keeps at hand: the quads' stores could otherwise be taken to change them.
        const affine m = parent_to_output;
        const edges picture = edges_of(out_.viewport);
        shortcuts known{never_thin_side(m), false};
        // A particle's quad lies within half a diagonal of its centre, stretched at most by the
        // parent's Frobenius norm: a little more, for the rounding, decides where it surely lies.
        const double reach_per_side = 0.7072 * std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
        // The part of the square's transform that only its turn decides, for the latest turn.
        float spin_of_turned = 0.0F;
        turn r = clockwise_turn(spin_of_turned);
        affine turned = m * affine{r.cos, r.sin, -r.sin, r.cos, 0, 0};
        // Particles live in the parent's coordinates: a moving emitter leaves its trail behind.
        for (const particle& p : system.particles()) {
            const float t = std::clamp(p.progress(), 0.0F, 1.0F);
            const float side = lerp(p.size_start, p.size_end, t);
            if (side <= 0.0F) {
                continue;
            }
            const where w = where_square(m, picture, p.position, side * reach_per_side);
            if (w == where::outside) {
                continue;  // parked far off, or drifted out of the picture: clipped away whole
            }
            const colour8 colour{to_byte(lerp(p.color_start.r, p.color_end.r, t)),
                                 to_byte(lerp(p.color_start.g, p.color_end.g, t)),
                                 to_byte(lerp(p.color_start.b, p.color_end.b, t)),
                                 to_byte(lerp(p.color_start.a, p.color_end.a, t) * fade)};
            if (colour.a == 0) {
                continue;
            }
            const float spin = lerp(p.spin_start, p.spin_end, t);
            if (!same_bits(spin, spin_of_turned)) {
                spin_of_turned = spin;
                r = clockwise_turn(spin);
                turned = m * affine{r.cos, r.sin, -r.sin, r.cos, 0, 0};
            }
            // parent_to_output * square_transform(...), its turned part kept from the particle before.
            const affine square = square_transform(p.position, side, r);
            affine to_output = turned;
            const affine moved = m * affine{1, 0, 0, 1, square.tx, square.ty};
            to_output.tx = moved.tx;
            to_output.ty = moved.ty;
            known.inside = w == where::inside;
            place(*tex, whole, stored, {{0, 0}, {side, side}}, to_output, false, colour, blend, known);
        }
    }

    // Where a quad lies against the viewport, when that is sure.
    enum class where : std::uint8_t { outside, inside, unsure };

    // The edges of a viewport in output pixels.
    struct edges {
        double left, top, right, bottom;
    };
    static edges edges_of(const pixel_rect& vp) {
        return {static_cast<double>(vp.x), static_cast<double>(vp.y), static_cast<double>(vp.x) + vp.width,
                static_cast<double>(vp.y) + vp.height};
    }

    // Where the quad within `reach` output pixels of `centre` placed by `m` lies against `e`. Far
    // off, a margin of a millionth covers the rounding of the corners in floats.
    static where where_square(const affine& m, const edges& e, point centre, double reach) {
        const double x = m.a * centre.x + m.c * centre.y + m.tx;
        const double y = m.b * centre.x + m.d * centre.y + m.ty;
        const double r = reach + 1.0 + 1e-6 * (std::abs(x) + std::abs(y) + reach);
        if (x + r < e.left || x - r > e.right || y + r < e.top || y - r > e.bottom) {
            return where::outside;
        }
        if (x - r > e.left && x + r < e.right && y - r > e.top && y + r < e.bottom) {
            return where::inside;
        }
        return where::unsure;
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
        place(tex, src, stored, whole_quad, t, flip_x, tint, blend, {no_side, false});
    }

    // A side no quad is wider and higher than.
    static constexpr double no_side = std::numeric_limits<double>::infinity();

    // What a caller knows of a quad ahead: a quad wider and higher than `clear_side` is not too thin
    // on the output (see never_thin_side); an `inside` one lies within the viewport.
    struct shortcuts {
        double clear_side;
        bool inside;
    };

    // The same, `stored` being what `tex` stores of `src` (not empty), `src` of some width and
    // height and `tint` not transparent.
    [[gnu::always_inline]] void place(const texture& tex, texels src, const stored_texels& stored,
                                      const rect& whole_quad, const affine& t, bool flip_x, colour8 tint,
                                      blend_mode blend, shortcuts known) {
        // Texel x runs along content x (mirrored when flipped), texel rows down against content y.
        const double kx = whole_quad.extent.width / static_cast<double>(src.w);
        // A square over square texels (every particle) has one ratio for both.
        const double ky = same_bits(whole_quad.extent.height, whole_quad.extent.width) && same_bits(src.h, src.w)
                              ? kx
                              : whole_quad.extent.height / static_cast<double>(src.h);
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
        if ((quad.extent.width <= known.clear_side || quad.extent.height <= known.clear_side) &&
            too_thin(t, quad.extent)) {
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
        if (!known.inside && outside_viewport({top_left, top_right, bottom_right, bottom_left})) {
            return;  // parked far off, or slid out of the picture: clipped away whole
        }
        const std::array<point, 4> corners = flip_x
                                                 ? std::array<point, 4>{top_right, top_left, bottom_left, bottom_right}
                                                 : std::array<point, 4>{top_left, top_right, bottom_right, bottom_left};
        out_.quads.push_back({&tex, src.x, src.y, src.w, src.h, corners, tint, blend, 0});
        runs_.add(out_.quads.data(), out_.quads.size(), &tex, blend);
    }

    // The side above which a quad placed by `parent` times a turn (a particle's square) is never too
    // thin: the parent's least stretch in any direction, |det| over its Frobenius norm or more, bounds
    // both of too_thin's measures from below. Kept a millionth above, and the rounding of the
    // products taken off, so the shortcut decides as too_thin does; no_side where nothing is clear.
    static double never_thin_side(const affine& parent) {
        const double norm =
            std::sqrt(parent.a * parent.a + parent.b * parent.b + parent.c * parent.c + parent.d * parent.d);
        const double least = std::abs(parent.a * parent.d - parent.b * parent.c) / norm - 1e-12 * norm;
        return least > 0.0 && std::isfinite(least) && std::isfinite(norm) ? min_extent * (1 + 1e-6) / least : no_side;
    }

    // True when content of `extent` placed by `t` is too thin on the output along either of the
    // content's axes to show anything. The decision is hypot's: the plain root of the squares is
    // within a few parts in 10^16 of it, so it decides alone wherever it stands clear of the limit.
    static bool too_thin(const affine& t, engine::size extent) {
        const auto thin = [&extent](double sx, double det) {
            return sx * extent.width < min_extent || det / sx * extent.height < min_extent;
        };
        const double det = std::abs(t.a * t.d - t.b * t.c);
        const double squares = t.a * t.a + t.b * t.b;
        if (squares > 1e-150 && squares < 1e150) {
            const double sx = std::sqrt(squares);
            const double wide = sx * extent.width;
            const double high = det / sx * extent.height;
            constexpr double clear_above = min_extent * (1 + 1e-9);
            constexpr double clear_below = min_extent * (1 - 1e-9);
            if (wide > clear_above && high > clear_above) {
                return false;
            }
            if (wide < clear_below || (wide > clear_above && high < clear_below)) {
                return true;
            }
        }
        return thin(std::hypot(t.a, t.b), det);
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
    quad_runs runs_;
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
    builder b(dir, out);
    b.walk(*root, base, 255);
    b.merge();
}

}  // namespace engine
