// Small drawing helpers over cairo shared by every drawing routine.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string_view>

#include "assetgen/manifest.hpp"
#include "random.hpp"

namespace assetgen {

struct rgba {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
};

constexpr rgba hex(std::uint32_t rgb, double alpha = 1.0) {
    return {static_cast<double>((rgb >> 16) & 0xffu) / 255.0, static_cast<double>((rgb >> 8) & 0xffu) / 255.0,
            static_cast<double>(rgb & 0xffu) / 255.0, alpha};
}

inline constexpr rgba white{1, 1, 1, 1};
inline constexpr rgba black{0, 0, 0, 1};
inline constexpr rgba clear{0, 0, 0, 0};

rgba mix(rgba a, rgba b, double t);
inline rgba lighter(rgba c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
inline rgba darker(rgba c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
inline rgba alpha(rgba c, double a) { return {c.r, c.g, c.b, a}; }

void set_colour(cairo_t* cr, rgba c);

// Saves the cairo state for the scope.
class saved {
public:
    explicit saved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~saved() { cairo_restore(cr_); }
    saved(const saved&) = delete;
    saved& operator=(const saved&) = delete;

private:
    cairo_t* cr_;
};

// ---- paths (new sub-path each)
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void circle(cairo_t* cr, double cx, double cy, double r);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn_degrees = 0);
// A heart whose point is at +y of the current space (downwards on the page in pixel space);
// pass a negative size to turn it over in design space, where y grows upwards.
void heart(cairo_t* cr, double cx, double cy, double size);
// Petals around a centre.
void flower_petals(cairo_t* cr, double cx, double cy, double radius, int petals, double turn = 0);

// ---- painting the current path
void fill(cairo_t* cr, rgba c);                  // fills and clears the path
void fill_keep(cairo_t* cr, rgba c);             // fills and keeps the path
void stroke(cairo_t* cr, rgba c, double width);  // strokes and clears
void fill_and_line(cairo_t* cr, rgba c, rgba line, double width);
// Linear gradient between two points.
void fill_linear(cairo_t* cr, double x0, double y0, rgba c0, double x1, double y1, rgba c1, bool keep = false);
// Radial gradient from the centre colour to the edge colour.
void fill_radial(cairo_t* cr, double cx, double cy, double r, rgba centre, rgba edge, bool keep = false);
// A soft round glow (radial gradient to transparent).
void glow(cairo_t* cr, double cx, double cy, double r, rgba c);
// A round shine highlight.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double strength = 0.8);

// ---- English words, in pixel space (y down), centred on (cx, cy), shrunk to fit max_w
void label(cairo_t* cr, std::string_view text, double cx, double cy, double size, double max_w, rgba fill_colour,
           rgba outline, double outline_w);

// ---- coordinate spaces
// Sets the matrix so that the drawing is in design units with y up: the image (w x h pixels)
// is the one a screen centres on `at` at scale 1.
void use_design_space(cairo_t* cr, int w, int h, design_point at);
// Maps a box of design space (x0..x1, y0..y1, y up) into the pixel box (px, py, pw, ph) of the
// image, keeping the aspect ratio and centring.
void fit_design_box(cairo_t* cr, double x0, double y0, double x1, double y1, double px, double py, double pw,
                    double ph);

// Item palette shared by the families: ten clear, distinct colours (index 1..10, wrapping).
rgba palette(int n);

}  // namespace assetgen
