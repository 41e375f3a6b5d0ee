// The face layers of the generated pack lie on the girl's face where the screens show them: every
// drawn pixel of an eye, a lipstick, a blush, a shadow, a liner, a lash or a brow falls on the
// character image's head, at the places and scales the makeup and dress-up screens use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sections/dressup/panel_column.h"
#include "sections/dressup/places.h"
#include "support/pack_picture.h"
#include "sections/makeup/face_places.h"
#include "sections/makeup/panel_places.h"

namespace {

std::filesystem::path asset_dir() {
    const char* env = std::getenv("SALON_ASSET_DIR");
    return env != nullptr && *env != '\0' ? env : SALON_ASSET_DIR;
}

struct rgba_image {
    int w = 0;
    int h = 0;
    std::vector<unsigned char> pixels;  // RGBA, rows top down

    [[nodiscard]] int alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            return 0;
        }
        return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 +
                      3];
    }
};

rgba_image load(const std::string& name) {
    std::ifstream in(asset_dir() / name, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    salon::testing::pack_picture picture;
    std::string error;
    if (!salon::testing::read_pack_picture(bytes, picture, error)) {
        return {};
    }
    return {picture.width, picture.height, std::move(picture.rgba)};
}

std::string numbered(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// An image laid on the screen centred on `at`, at `sx` x `sy` of its size (design space, y up).
struct placed {
    const rgba_image* image;
    engine::point at;
    double sx, sy;
};

// Drawn pixels (alpha of at least half) of `layer` that do not lie on a drawn pixel of `face`.
int pixels_off_the_face(const placed& layer, const placed& face) {
    int off = 0;
    const rgba_image& l = *layer.image;
    const rgba_image& f = *face.image;
    for (int py = 0; py < l.h; ++py) {
        for (int px = 0; px < l.w; ++px) {
            if (l.alpha(px, py) < 128) {
                continue;
            }
            const double x = layer.at.x + (px + 0.5 - l.w / 2.0) * layer.sx;
            const double y = layer.at.y + (l.h / 2.0 - py - 0.5) * layer.sy;
            const auto fx = static_cast<int>(std::floor((x - face.at.x) / face.sx + f.w / 2.0));
            const auto fy = static_cast<int>(std::floor(f.h / 2.0 - (y - face.at.y) / face.sy));
            if (f.alpha(fx, fy) < 128) {
                ++off;
            }
        }
    }
    return off;
}

struct layer_family {
    const char* format;  // printf format of item n, or a plain name
    int first, last;
    engine::point at;
    double sx, sy;
};

struct screen_face {
    const char* name;
    const char* character;  // the image the face is drawn on
    engine::point character_at;
    std::vector<layer_family> layers;
};

std::vector<screen_face> screens() {
    namespace du = salon::dressup;
    namespace mu = salon::makeup;
    const auto dressup = [](const char* format, int first, int last, du::face_place p) {
        return layer_family{format, first, last, p.at, p.scale, p.scale};
    };
    const auto makeup = [](const char* format, int first, int last, engine::point at, double sy = 1) {
        return layer_family{format, first, last, at, 1, sy};
    };
    return {
        {"dress-up",
         "dressup_character.png",
         du::character_point,
         {
             dressup("Eye.png", 0, 0, du::eye_face),
             dressup("Lips_Use (%d).png", 1, 10, du::lips_face),
             dressup("Blush_Use (%d).png", 1, 10, du::blush_face),
             dressup("Eye_Shadow_Use (%d).png", 1, 10, du::eye_shadow_face),
             dressup("Eye_Lance_Use (%d).png", 1, 10, du::eyeliner_face),
             dressup("Eye_Lash_Use (%d).png", 1, 10, du::eyelash_face),
             dressup("Eye_Brow_Use_(%d).png", 1, 10, du::eyebrow_face),
         }},
        {"makeup",
         "Character_Body.png",
         mu::character_point,
         {
             makeup("Eye.png", 0, 0, mu::character_point),
             makeup("Lips_Use (%d).png", 1, 10, mu::lips_place),
             makeup("Blush_Use (%d).png", 1, 10, mu::blush_place),
             makeup("Eye_Shadow_Use (%d).png", 1, 10, mu::eye_shadow_place),
             makeup("Eye_Lance_Use (%d).png", 1, 10, mu::eyeliner_place, mu::eyeliner_scale_y),
             makeup("Eye_Lash_Use (%d).png", 1, 10, mu::eyelash_place),
             makeup("Eye_Brow_Use_(%d).png", 1, 10, mu::eyebrow_place),
         }},
    };
}

TEST(face_layers, lie_on_the_girls_face_where_the_screens_show_them) {
    for (const screen_face& s : screens()) {
        SCOPED_TRACE(s.name);
        const rgba_image character = load(s.character);
        ASSERT_GT(character.w, 0) << s.character;
        const placed face{&character, s.character_at, 1, 1};
        for (const layer_family& family : s.layers) {
            for (int n = family.first; n <= family.last; ++n) {
                const std::string name = n == 0 ? family.format : numbered(family.format, n);
                SCOPED_TRACE(name);
                const rgba_image layer = load(name);
                ASSERT_GT(layer.w, 0);
                EXPECT_EQ(pixels_off_the_face({&layer, family.at, family.sx, family.sy}, face), 0);
            }
        }
    }
}

// Drawn pixels of `layer` nearer than `margin` to the screen's right edge, or past it.
int pixels_at_the_right_edge(const placed& layer, double margin) {
    int near = 0;
    const rgba_image& l = *layer.image;
    for (int py = 0; py < l.h; ++py) {
        for (int px = 0; px < l.w; ++px) {
            const double x = layer.at.x + (px + 1 - l.w / 2.0) * layer.sx;
            near += l.alpha(px, py) >= 128 && x > 768 - margin;
        }
    }
    return near;
}

// The choice tiles of the item panels, at their column's place in its first row: each lies whole
// on the panel's art and keeps clear of the screen's right edge. The shoes' tiles are the worn
// shoes themselves, drawn for her feet, and are left out.
TEST(panel_tiles, lie_whole_on_the_panel_clear_of_the_screen_edge) {
    namespace du = salon::dressup;
    namespace mu = salon::makeup;
    struct tile_family {
        const char* format;
        int last;
        engine::point at;
        double scale;
        engine::point panel;
    };
    const auto pt = [](double x, double y) { return engine::point{static_cast<float>(x), static_cast<float>(y)}; };
    const engine::point makeup_panel = pt(mu::panel_x, mu::panel_y);
    const engine::point makeup_at = pt(mu::common_shown_x, mu::common_rows[0]);
    const engine::point brow_at = pt(mu::eyebrow_shown_x, mu::eyebrow_rows[0]);
    const engine::point dressup_at = pt(du::panel_column.shown_x, du::panel_rows[0]);
    const tile_family families[] = {
        {"Panel_Eye_Lance_Button (%d).png", 10, makeup_at, 1, makeup_panel},
        {"Panel_Eye_Lash_Button (%d).png", 10, makeup_at, 1, makeup_panel},
        {"Panel_Eye_Shadow_Button-(%d).png", 10, makeup_at, 1, makeup_panel},
        {"Panel_Lips_Button (%d).png", 10, makeup_at, 1, makeup_panel},
        {"Panel_Blush_Button (%d).png", 10, makeup_at, 1, makeup_panel},
        {"Eye_Brow_Panal_Use_(%d).png", 10, brow_at, 1, makeup_panel},
        {"Panel_Dress_Button (%d).png", 10, dressup_at, 1, du::panel_point},
        {"Panel_Hair-Button (%d).png", 10, dressup_at, 1, du::panel_point},
        {"Panel_Necklace_Button (%d).png", 10, dressup_at, 1, du::panel_point},
        {"Panel_Earing-Button (%d).png", 10, dressup_at, 1, du::panel_point},
        {"Panel_Hair_Net_Button (%d).png", 9, dressup_at, 0.8, du::panel_point},
        {"Panal_Flower_(%d).png", 4, dressup_at, 1, du::panel_point},
    };
    const rgba_image panel = load("comman_Panel.png");
    ASSERT_GT(panel.w, 0);
    for (const tile_family& f : families) {
        for (int n = 1; n <= f.last; ++n) {
            const std::string name = numbered(f.format, n);
            SCOPED_TRACE(name);
            const rgba_image tile = load(name);
            ASSERT_GT(tile.w, 0);
            const placed shown{&tile, f.at, f.scale, f.scale};
            EXPECT_EQ(pixels_at_the_right_edge(shown, 3), 0) << "cut off by the screen's edge";
            EXPECT_EQ(pixels_off_the_face(shown, {&panel, f.panel, 1, 1}), 0) << "off the panel";
        }
    }
}

// Every eye shadow shows as a band of colour above the open eye, not a line along the lid: most of
// its drawn pixels lie where the eye image leaves the skin bare. (The thinnest once showed fewer
// than 1,200 pixels a pair there, the winged ones 3,200.)
TEST(face_layers, every_eye_shadow_shows_above_the_open_eye) {
    namespace mu = salon::makeup;
    const rgba_image eye = load("Eye.png");
    ASSERT_GT(eye.w, 0);
    for (int n = 1; n <= 10; ++n) {
        const std::string name = numbered("Eye_Shadow_Use (%d).png", n);
        SCOPED_TRACE(name);
        const rgba_image shadow = load(name);
        ASSERT_GT(shadow.w, 0);
        EXPECT_GE(pixels_off_the_face({&shadow, mu::eye_shadow_place, 1, 1}, {&eye, mu::character_point, 1, 1}), 3500);
    }
}

// The check itself: the same lips moved off her face by half a head are caught.
TEST(face_layers, a_layer_moved_off_the_face_is_caught) {
    const rgba_image character = load("dressup_character.png");
    const rgba_image lips = load("Lips_Use (1).png");
    ASSERT_GT(character.w, 0);
    ASSERT_GT(lips.w, 0);
    const placed face{&character, salon::dressup::character_point, 1, 1};
    const salon::dressup::face_place p = salon::dressup::lips_face;
    EXPECT_EQ(pixels_off_the_face({&lips, p.at, p.scale, p.scale}, face), 0);
    EXPECT_GT(pixels_off_the_face({&lips, {p.at.x + 70, p.at.y}, p.scale, p.scale}, face), 0);
}

}  // namespace
