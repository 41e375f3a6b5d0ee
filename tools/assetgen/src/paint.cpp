/*
 * Drawing helpers over a cairo context, in which shape functions build a path and paint functions
 * colour it. A shape adds closed sub-paths to the current path without clearing it, so several can
 * be gathered and painted in one call. A plain fill or stroke then uses the path up, while the
 * keeping variants leave it for another pass. Two further functions set up y-up design
 * coordinates, which have to be in place before the shapes are added.
 */
#include "paint.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "words.hpp"

namespace assetgen {

// Linear in each channel, alpha included: t = 0 gives a and t = 1 gives b. t is not clamped, so
// values outside that range extrapolate.
rgba mix(rgba a, rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void set_colour(cairo_t* cr, rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so the corner arcs cannot overlap: a 10 by 4 box
    // with r = 6 gets r = 2 and round ends.
    r = std::min({r, w / 2, h / 2});
    constexpr double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would make the matrix singular and put the context into an error state.
    // Returning here adds nothing to the path.
    if (rx <= 0 || ry <= 0) {
        return;
    }
    // The path is not part of cairo's saved state, so the ellipse outlasts this scope while the
    // scaling does not, and a later stroke keeps an even width.
    saved s(cr);
    cairo_new_sub_path(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn_degrees) {
    // Outer and inner corners alternate, half a point apart: 5 points give 10 corners at steps of
    // 36 degrees. The first outer corner lies towards negative y.
    const double step = std::numbers::pi / points;
    const double start = -std::numbers::pi / 2 + turn_degrees * std::numbers::pi / 180;
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = start + i * step;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size) {
    const double s = size;
    cairo_new_sub_path(cr);
    // Starts at the tip, 0.55 of the size from the centre, runs up one side to the notch at -0.28,
    // then mirrors those curves back. With y pointing up the heart stands on its head.
    cairo_move_to(cr, cx, cy + 0.55 * s);
    cairo_curve_to(cr, cx - 0.15 * s, cy + 0.35 * s, cx - 0.62 * s, cy + 0.1 * s, cx - 0.55 * s, cy - 0.22 * s);
    cairo_curve_to(cr, cx - 0.5 * s, cy - 0.55 * s, cx - 0.08 * s, cy - 0.6 * s, cx, cy - 0.28 * s);
    cairo_curve_to(cr, cx + 0.08 * s, cy - 0.6 * s, cx + 0.5 * s, cy - 0.55 * s, cx + 0.55 * s, cy - 0.22 * s);
    cairo_curve_to(cr, cx + 0.62 * s, cy + 0.1 * s, cx + 0.15 * s, cy + 0.35 * s, cx, cy + 0.55 * s);
    cairo_close_path(cr);
}

// The turn is in radians, unlike the degrees star takes. Each petal reaches from 0.05 to 1.05 of
// the radius, so radius 20 spans 1 to 21 from the centre.
void flower_petals(cairo_t* cr, double cx, double cy, double radius, int petals, double turn) {
    for (int i = 0; i < petals; ++i) {
        const double a = turn + 2 * std::numbers::pi * i / petals;
        saved s(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        ellipse(cr, radius * 0.55, 0, radius * 0.5, radius * 0.33);
    }
}

void fill(cairo_t* cr, rgba c) {
    set_colour(cr, c);
    cairo_fill(cr);
}

void fill_keep(cairo_t* cr, rgba c) {
    set_colour(cr, c);
    cairo_fill_preserve(cr);
}

void stroke(cairo_t* cr, rgba c, double width) {
    set_colour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void fill_and_line(cairo_t* cr, rgba c, rgba line, double width) {
    fill_keep(cr, c);
    // Stroked after the fill, so the inner half of the line covers the fill's edge.
    stroke(cr, line, width);
}

namespace {
// Fills the current path with a two-stop gradient `p`, which it takes over.
void fill_gradient(cairo_t* cr, cairo_pattern_t* p, rgba from, rgba to, bool keep) {
    cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, p);
    if (keep) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    // The context holds its own reference to the pattern, so this drops only the one handed in.
    cairo_pattern_destroy(p);
}
}  // namespace

void fill_linear(cairo_t* cr, double x0, double y0, rgba c0, double x1, double y1, rgba c1, bool keep) {
    fill_gradient(cr, cairo_pattern_create_linear(x0, y0, x1, y1), c0, c1, keep);
}

void fill_radial(cairo_t* cr, double cx, double cy, double r, rgba centre, rgba edge, bool keep) {
    fill_gradient(cr, cairo_pattern_create_radial(cx, cy, 0, cx, cy, r), centre, edge, keep);
}

void glow(cairo_t* cr, double cx, double cy, double r, rgba c) {
    // The circle joins any path already pending, which the fill would paint too, so start with an
    // empty path.
    circle(cr, cx, cy, r);
    fill_radial(cr, cx, cy, r, c, alpha(c, 0));
}

void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double strength) {
    ellipse(cr, cx, cy, rx, ry);
    fill(cr, {1, 1, 1, strength});
}

// English words outside the translation table, in the kit's lettering (src/words.hpp).
void label(cairo_t* cr, std::string_view text, double cx, double cy, double size, double max_w, rgba fill_colour,
           rgba outline, double outline_w) {
    words::draw_text(cr, {}, text, words::centred(cx, cy, max_w, size * 1.3 + 2 * outline_w),
                     {size, fill_colour, outline, outline_w});
}

void use_design_space(cairo_t* cr, int w, int h, design_point at) {
    // Maps the design point to the middle of the w by h surface, one unit a pixel with y flipped.
    // For 200 by 100 and the point (30, 40), the offsets are 70 and 90, and the point lands on
    // (100, 50). This replaces the current matrix, whereas fit_design_box adds to it.
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, 0, -1, w / 2.0 - at.x, at.y + h / 2.0);
    cairo_set_matrix(cr, &m);
}

void fit_design_box(cairo_t* cr, double x0, double y0, double x1, double y1, double px, double py, double pw,
                    double ph) {
    // The smaller ratio keeps the proportions and fits both sides: 100 by 50 into 60 by 60 scales
    // by 0.6 to 60 by 30, centred. The source box needs a non-zero width and height.
    const double s = std::min(pw / (x1 - x0), ph / (y1 - y0));
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;
    // Cairo applies the latest transform to points first: centre the box on the origin, scale and
    // flip it, then move it to the target's centre.
    cairo_translate(cr, px + pw / 2, py + ph / 2);
    cairo_scale(cr, s, -s);
    cairo_translate(cr, -cx, -cy);
}

rgba palette(int n) {
    static constexpr std::array<rgba, 10> colours{
        hex(0xe8334a),  // red
        hex(0xff7a2f),  // orange
        hex(0xf4c430),  // gold
        hex(0x3fbf5f),  // green
        hex(0x25b8c9),  // turquoise
        hex(0x3b6fe0),  // blue
        hex(0x8a4fd8),  // purple
        hex(0xff5fae),  // pink
        hex(0xa0522d),  // brown
        hex(0x1e2a44),  // navy
    };
    // Numbers count from 1 and wrap both ways. The second remainder handles negatives, as C++
    // keeps the sign: 11 gives index 0, and 0 gives -1, then 9.
    const int i = ((n - 1) % 10 + 10) % 10;
    return colours[static_cast<std::size_t>(i)];
}

}  // namespace assetgen
