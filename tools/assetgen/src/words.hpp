// The words on the pack's images, in the row's language: shaped by Pango (HarfBuzz), so Arabic
// joins and runs right to left, in the language's font (assetgen/languages.hpp), and fitted to a
// box however long the translation is: shrunk, or broken at a space onto two lines when that keeps
// it larger, never cut.
#pragma once

#include <cairo.h>

#include <string_view>

#include "assetgen/manifest.hpp"
#include "paint.hpp"

namespace assetgen::words {

// Where the words go, pixels from the image's top left.
struct box {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

// A box of w x h centred on (cx, cy).
constexpr box centred(double cx, double cy, double w, double h) { return {cx - w / 2, cy - h / 2, w, h}; }

// How the words look: the largest size (pixels an em), the fill, an outline of `outline_w` around
// the letters (inside the box too).
struct lettering {
    double size = 0;
    rgba fill{};
    rgba outline{};
    double outline_w = 0;
};

// Draws `text`, written in `language` (a pack language code; empty for English), centred in `where`
// with a margin free inside it: 5 % of its smaller side, at least a pixel.
void draw_text(cairo_t* cr, std::string_view language, std::string_view text, box where, const lettering& style);

// Draws `english`, a text of the translation table, in `language`, centred in `where`.
void draw(cairo_t* cr, std::string_view language, std::string_view english, box where, const lettering& style);

// The same for a row: its language, its own text.
void draw(cairo_t* cr, const asset_row& row, box where, const lettering& style);

// Stops with the package to install when a language's font is missing (cairo and Pango would
// quietly letter it in another); checked once a font.
void check_font(std::string_view language);

// Lets go of the calling thread's fonts (before fontconfig is shut down at exit).
void release_fonts();

}  // namespace assetgen::words
