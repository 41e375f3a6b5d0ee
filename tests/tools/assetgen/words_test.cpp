// The painter's lettering, read from the pixels: every word of the translation table, in every
// language, drawn into the tightest boxes the pack's images give it, lies inside its box with the
// margin kept free (never cut, however long the word), and still fills most of the box one way.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "assetgen/languages.hpp"
#include "words.hpp"

namespace {

namespace words = assetgen::words;

// The fonts go back before the process ends, as the painter gives them back, so that the leak
// check at exit sees none of fontconfig's caches.
class fonts_released : public ::testing::Environment {
public:
    void TearDown() override {
        words::release_fonts();
        cairo_debug_reset_static_data();
        FcFini();
    }
};
const auto* const release_at_end = ::testing::AddGlobalTestEnvironment(new fonts_released);

struct word_place {
    std::string_view where;
    double w, h, size, outline;
};

// The boxes of the kit's drawings: a category button's label, a round corner button's word, the
// Done pill, a hanging sign, the title logo.
constexpr std::array<word_place, 5> places{{
    {"category button", 104, 24, 15, 2.5},
    {"corner button", 62, 22, 16, 2},
    {"pill", 120, 48, 39, 3.5},
    {"hanging sign", 240, 75, 44, 4},
    {"title", 590, 116, 96, 9},
}};

struct drawn {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // the box around the drawn pixels
};

// Draws the words on a surface with `pad` pixels of room all round the box, and finds them.
drawn draw_and_find(std::string_view language, std::string_view english, const word_place& p, int pad) {
    const int w = static_cast<int>(p.w) + 2 * pad;
    const int h = static_cast<int>(p.h) + 2 * pad;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), &cairo_surface_destroy);
    {
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
        words::draw(cr.get(), language, english, {static_cast<double>(pad), static_cast<double>(pad), p.w, p.h},
                    {p.size, assetgen::white, assetgen::black, p.outline});
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    drawn out;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24U) > 8) {
                out.x0 = std::min(out.x0, x);
                out.y0 = std::min(out.y0, y);
                out.x1 = std::max(out.x1, x);
                out.y1 = std::max(out.y1, y);
            }
        }
    }
    return out;
}

TEST(lettering, every_word_in_every_language_fits_its_box_with_a_margin) {
    constexpr int pad = 40;
    for (const assetgen::painted_language& lang : assetgen::painted_languages()) {
        for (const std::string_view english : assetgen::translated_texts()) {
            for (const word_place& p : places) {
                SCOPED_TRACE(std::string(lang.code) + " \"" + std::string(assetgen::translated(lang.code, english)) +
                             "\" on a " + std::string(p.where));
                const drawn d = draw_and_find(lang.code, english, p, pad);
                ASSERT_GE(d.x1, 0) << "nothing drawn";
                // the fitter keeps 5 % of the smaller side free; a pixel is left for smoothing
                const double margin = std::max(1.0, 0.05 * std::min(p.w, p.h)) - 1;
                EXPECT_GE(d.x0, pad + margin);
                EXPECT_GE(d.y0, pad + margin);
                EXPECT_LE(d.x1 + 1, pad + p.w - margin);
                EXPECT_LE(d.y1 + 1, pad + p.h - margin);
                // shrunk no further than it had to be: most of the box's width or height is used
                const double used = std::max((d.x1 - d.x0 + 1) / p.w, (d.y1 - d.y0 + 1) / p.h);
                EXPECT_GT(used, 0.5) << "shrunk too far";
            }
        }
    }
}

// Arabic is shaped: the letters of a word join, so it is drawn narrower than its letters on their
// own, and one word runs right to left as one piece (its joined letters leave no gap).
TEST(lettering, arabic_letters_join_as_pango_shapes_them) {
    constexpr word_place wide{"wide box", 2000, 120, 80, 0};
    const drawn joined = draw_and_find("ar", "SHOES", wide, 0);  // أحذية
    ASSERT_GE(joined.x1, 0);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2000, 120), &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
    // the same letters apart (joiners off: U+200C between each) take more room
    const std::string apart = "أ\u200cح\u200cذ\u200cي\u200cة";
    words::draw_text(cr.get(), "ar", apart, {0, 0, 2000, 120}, {80, assetgen::white, assetgen::black, 0});
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    int x0 = 2000;
    int x1 = -1;
    for (int y = 0; y < 120; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < 2000; ++x) {
            if ((row[x] >> 24U) > 8) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        }
    }
    EXPECT_LT(joined.x1 - joined.x0, x1 - x0) << "joined letters take less room than the same letters apart";
}

}  // namespace
