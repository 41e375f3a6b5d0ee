#include "band_pattern.h"

#include <engine/render/soft_dot.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace salon::bands {

namespace {

using engine::colour8;
using engine::draw_quad;
using engine::pixel_rect;

// Pastel pink at the top of the output to lilac at its bottom.
constexpr colour8 top_colour{251, 214, 232, 255};
constexpr colour8 bottom_colour{226, 214, 248, 255};
// The shadow's colour, and its strongest alpha where the band meets the picture.
constexpr colour8 shadow_colour{90, 40, 90, 70};
// The dots' alpha.
constexpr std::uint8_t dot_alpha = 150;
// Design units between dots, their side and the shadow's width, and the least pixels of each.
constexpr double dot_step = 72.0;
constexpr double min_step = 8.0;
constexpr double dot_side = 22.0;
constexpr double min_side = 4.0;
constexpr double shadow_width = 14.0;
constexpr double min_shadow = 2.0;

std::uint8_t to_byte(float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0F, 1.0F) * 255.0F));
}

float lerp(float from, float to, float t) { return from + (to - from) * t; }

// The gradient's colour at output row `y` of `out_h`.
colour8 at_height(int y, int out_h) {
    const float t = out_h > 0 ? static_cast<float>(y) / static_cast<float>(out_h) : 0.0F;
    return {to_byte(lerp(top_colour.r / 255.0F, bottom_colour.r / 255.0F, t)),
            to_byte(lerp(top_colour.g / 255.0F, bottom_colour.g / 255.0F, t)),
            to_byte(lerp(top_colour.b / 255.0F, bottom_colour.b / 255.0F, t)), 255};
}

// The colour a smooth blend from `from` to `to` over `n` pixels gives the centre of pixel `i`.
colour8 blended(colour8 from, colour8 to, int i, int n) {
    const double t = (i + 0.5) / n;
    const auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (static_cast<double>(b) - a) * t));
    };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

// Fills `t` with a smooth blend of `n` texels from `from` to `to`, in a row or in a column.
void make_ramp(engine::texture& t, colour8 from, colour8 to, int n, bool row) {
    t.pixels.width = row ? n : 1;
    t.pixels.height = row ? 1 : n;
    t.pixels.rgba.resize(static_cast<std::size_t>(n) * 4U);
    for (int i = 0; i < n; ++i) {
        const colour8 c = blended(from, to, i, n);
        std::uint8_t* px = &t.pixels.rgba[static_cast<std::size_t>(i) * 4U];
        px[0] = c.r;
        px[1] = c.g;
        px[2] = c.b;
        px[3] = c.a;
    }
    t.generation = engine::new_texture_generation();
}

bool intersects(const pixel_rect& a, const pixel_rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The whole of `t` over `r`, mirrored left to right with `mirror`.
draw_quad whole(const engine::texture& t, const pixel_rect& r, colour8 tint, bool mirror = false) {
    draw_quad q;
    q.image = &t;
    q.src_w = static_cast<float>(t.width());
    q.src_h = static_cast<float>(t.height());
    const auto x0 = static_cast<float>(r.x);
    const auto y0 = static_cast<float>(r.y);
    const auto x1 = static_cast<float>(r.x + r.width);
    const auto y1 = static_cast<float>(r.y + r.height);
    q.corners = mirror ? std::array<engine::point, 4>{{{x1, y0}, {x0, y0}, {x0, y1}, {x1, y1}}}
                       : std::array<engine::point, 4>{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
    q.tint = tint;
    return q;
}

// The dot over `d`, cut to `band`.
draw_quad dot_in(const engine::texture& dot, const pixel_rect& d, const pixel_rect& band) {
    const int x0 = std::max(d.x, band.x);
    const int y0 = std::max(d.y, band.y);
    const int x1 = std::min(d.x + d.width, band.x + band.width);
    const int y1 = std::min(d.y + d.height, band.y + band.height);
    draw_quad q = whole(dot, {x0, y0, x1 - x0, y1 - y0}, {255, 255, 255, dot_alpha});
    const float kx = static_cast<float>(dot.width()) / static_cast<float>(d.width);
    const float ky = static_cast<float>(dot.height()) / static_cast<float>(d.height);
    q.src_x = static_cast<float>(x0 - d.x) * kx;
    q.src_y = static_cast<float>(y0 - d.y) * ky;
    q.src_w = x1 - x0 == d.width ? static_cast<float>(dot.width()) : static_cast<float>(x1 - x0) * kx;
    q.src_h = y1 - y0 == d.height ? static_cast<float>(dot.height()) : static_cast<float>(y1 - y0) * ky;
    return q;
}

}  // namespace

band_pattern::band_pattern() {
    dot_.name = "(band dot)";
    dot_.pixels = engine::make_soft_dot(engine::soft_dot_side);
    dot_.generation = engine::new_texture_generation();
    for (engine::texture& t : gradients_) {
        t.name = "(band gradient)";
    }
    for (engine::texture* t : {&shadow_across_, &shadow_down_, &shadow_up_}) {
        t->name = "(band shadow)";
    }
}

void band_pattern::prepare(const engine::draw_list& list, const std::vector<pixel_rect>& bands, int shadow) {
    if (made_w_ == list.output_width && made_h_ == list.output_height && made_viewport_ == list.viewport &&
        made_shadow_ == shadow) {
        return;
    }
    made_w_ = list.output_width;
    made_h_ = list.output_height;
    made_viewport_ = list.viewport;
    made_shadow_ = shadow;
    const int out_h = list.output_height;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const pixel_rect& b = bands[i];
        make_ramp(gradients_[i], at_height(b.y, out_h), at_height(b.y + b.height, out_h), b.height, false);
    }
    const colour8 none{shadow_colour.r, shadow_colour.g, shadow_colour.b, 0};
    make_ramp(shadow_across_, none, shadow_colour, shadow, true);
    make_ramp(shadow_down_, none, shadow_colour, shadow, false);
    make_ramp(shadow_up_, shadow_colour, none, shadow, false);
}

void band_pattern::add_to(engine::draw_list& list) {
    const pixel_rect& p = list.viewport;
    const int out_w = list.output_width;
    const int out_h = list.output_height;
    if (p.width <= 0 || p.height <= 0 || out_w <= 0 || out_h <= 0) {
        return;
    }
    std::vector<pixel_rect> bands;
    if (p.x > 0) {
        bands.push_back({0, 0, p.x, out_h});
    }
    if (p.x + p.width < out_w) {
        bands.push_back({p.x + p.width, 0, out_w - p.x - p.width, out_h});
    }
    const bool beside = !bands.empty();
    if (p.y > 0) {
        bands.push_back({0, 0, out_w, p.y});
    }
    if (p.y + p.height < out_h) {
        bands.push_back({0, p.y + p.height, out_w, out_h - p.y - p.height});
    }
    if (bands.empty()) {
        return;
    }
    const bool overlapping = beside && (p.y > 0 || p.y + p.height < out_h);
    const double scale = list.scale;
    const double step = std::max(min_step, dot_step * scale);
    const auto side = static_cast<int>(std::lround(std::max(min_side, dot_side * scale)));
    const auto shadow = static_cast<int>(std::lround(std::max(min_shadow, shadow_width * scale)));
    prepare(list, bands, shadow);
    std::vector<draw_quad> gradients;
    std::vector<draw_quad> dots;
    std::vector<draw_quad> shadows;
    const int rows = static_cast<int>(std::ceil(out_h / step)) + 2;
    const int cols = static_cast<int>(std::ceil(out_w / step)) + 2;
    const double origin_x = p.x + p.width / 2.0;
    const colour8 plain{255, 255, 255, 255};
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const pixel_rect& band = bands[k];
        gradients.push_back(whole(gradients_[k], band, plain));
        // A staggered grid anchored on the picture's corner, so both sides mirror each other.
        for (int j = -rows; j <= rows; ++j) {
            for (int i = -cols; i <= cols; ++i) {
                const double x = origin_x + (i + ((j & 1) != 0 ? 0.5 : 0.0)) * step;
                const double y = p.y + (j + 0.5) * step;
                const pixel_rect d{static_cast<int>(std::lround(x)) - side / 2,
                                   static_cast<int>(std::lround(y)) - side / 2, side, side};
                if (intersects(d, band)) {
                    dots.push_back(dot_in(dot_, d, band));
                }
            }
        }
        // A soft shadow where the band meets the picture.
        if (band.x + band.width == p.x && band.height == out_h) {
            shadows.push_back(whole(shadow_across_, {p.x - shadow, 0, shadow, out_h}, plain));
        } else if (band.x == p.x + p.width && band.height == out_h) {
            shadows.push_back(whole(shadow_across_, {band.x, 0, shadow, out_h}, plain, true));
        } else if (band.y + band.height == p.y) {
            shadows.push_back(whole(shadow_down_, {0, p.y - shadow, out_w, shadow}, plain));
        } else {
            shadows.push_back(whole(shadow_up_, {0, band.y, out_w, shadow}, plain));
        }
        if (overlapping) {
            // Bands both beside and above the picture (a denser output's rounding) overlap at the
            // corners: each is laid whole before the next.
            for (auto* layer : {&gradients, &dots, &shadows}) {
                list.backdrop.insert(list.backdrop.end(), layer->begin(), layer->end());
                layer->clear();
            }
        }
    }
    // The bands do not overlap: each layer is laid on all of them before the next one.
    for (const auto* layer : {&gradients, &dots, &shadows}) {
        list.backdrop.insert(list.backdrop.end(), layer->begin(), layer->end());
    }
}

}  // namespace salon::bands
