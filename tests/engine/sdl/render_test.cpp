// Screenshots of small scenes through the offscreen renderer, checked at a few known pixels.

#include "stage.h"

#include "bands/band_pattern.h"

#include <engine/menu.h>
#include <engine/particles.h>
#include <engine/progress_bar.h>
#include <engine/sdl/offscreen.h>
#include <engine/sdl/renderer.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace salon_test {
namespace {

// The images the drawing cases share.
void standard_images(stage& s) {
    // Sizes matter to the probes: a 100 x 100 sprite centred at 300 covers 250 to 350, and
    // background.png at (384, 512) covers the 768 x 1024 design area exactly.
    s.solid_image("red.png", 100, 100, red);
    s.solid_image("blue.png", 100, 100, blue);
    s.solid_image("bar.png", 200, 20, green);
    s.solid_image("background.png", 768, 1024, red);
    s.image("halves.png", 100, 50, [](int x, int) { return x < 50 ? red : blue; });
}

// A design point and the colour expected under it.
struct probe {
    float x;
    float y;
    rgba expected;
};

// Uses EXPECT, so one wrong point does not hide the others. The tolerance is for the rounding of
// scaling and blending. Design y grows upwards, unlike the rows of an image.
void check(stage& s, const engine::image& shot, const std::vector<probe>& probes, int tolerance = 3) {
    for (const probe& p : probes) {
        const rgba got = s.at(shot, p.x, p.y);
        EXPECT_TRUE(near(got, p.expected, tolerance))
            << "at design (" << p.x << ", " << p.y << "): " << got << ", expected " << p.expected;
    }
}

// A band pixel: the soft pattern, light and pastel, never black and never the picture's red.
bool band_colour(rgba c) { return c.r > 150 && c.g > 150 && c.b > 150; }

TEST(ShowAll, BandsShowASoftPatternAndThePictureFillsTheRest) {
    struct frame_probe {
        // Pixels of the frame itself, counted from the top left, not design points: the bands lie
        // outside the design area.
        int x, y;
        bool in_band;
        rgba expected;  // inside the picture
    };
    struct case_ {
        std::string name;
        int w, h;
        std::vector<frame_probe> probes;
    };
    // The scale is the smaller of w / 768 and h / 1024, and the rest is split evenly. For 1920 x
    // 1080 it is 1080 / 1024, so the picture is 810 wide and starts at (1920 - 810) / 2 = 555. The
    // probes take the pixels on both sides of such edges, 554 and 555 here, to catch an error of
    // one.
    const std::vector<case_> cases = {
        {"portrait 1080x1920: 240-pixel bands above and below, nothing spills into them",
         1080,
         1920,
         {{540, 0, true, {}},
          {540, 150, true, {}},
          {540, 239, true, {}},
          {540, 240, false, green},
          {540, 280, false, red},
          {540, 1679, false, red},
          {540, 1680, true, {}},
          {540, 1919, true, {}},
          {0, 960, false, red},
          {1079, 960, false, red}}},
        {"the design size itself: no bands",
         768,
         1024,
         {{0, 0, false, red}, {767, 1023, false, red}, {384, 512, false, red}}},
        {"landscape 1024x768: bands left and right",
         1024,
         768,
         {{223, 384, true, {}}, {224, 384, false, red}, {799, 384, false, red}, {800, 384, true, {}}}},
        {"a wide window, 1920x1080: the picture 810 wide in the middle, the pattern beside it",
         1920,
         1080,
         {{0, 0, true, {}},
          {300, 540, true, {}},
          {554, 540, true, {}},
          {555, 540, false, red},
          {960, 1079, false, red},
          {1364, 540, false, red},
          {1365, 540, true, {}},
          {1919, 1079, true, {}}}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        stage s(c.w, c.h);
        standard_images(s);
        // Added first, so the bar lands on top of it. The bar, 20 high and scaled by 10, spans y
        // 1000 to 1200, and its lowest 24 units are inside. At 1080 x 1920 these are about 34
        // pixels from row 240 down, which is why 240 is green, 280 red and 239 still band.
        s.add_sprite("background.png", 384, 512);
        // Reaches 176 units above the design area: only its part inside may show.
        s.add_sprite("bar.png", 384, 1100)->set_scale(1.0F, 10.0F);
        const engine::image shot = s.shoot();
        // Stops the test on a wrong size, as the probes below index the shot by the expected one.
        ASSERT_EQ(shot.width, c.w);
        ASSERT_EQ(shot.height, c.h);
        for (const frame_probe& p : c.probes) {
            const rgba got = pixel(shot, p.x, p.y);
            if (p.in_band) {
                EXPECT_TRUE(band_colour(got)) << "band at frame (" << p.x << ", " << p.y << "): " << got;
            } else {
                EXPECT_TRUE(near(got, p.expected)) << "at frame (" << p.x << ", " << p.y << "): " << got;
            }
        }
        // Only in this case is the left band, 555 pixels wide, sure to hold the whole 500 x 200
        // block sampled below.
        if (c.w == 1920) {
            // the pattern is a pattern: dots lighter than the gradient under them
            int lightest = 0;
            // Starts at the largest sum three channels can have, so the first pixel replaces it.
            int darkest = 255 * 3;
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 500; ++x) {
                    const rgba p = pixel(shot, x, y);
                    lightest = std::max(lightest, p.r + p.g + p.b);
                    darkest = std::min(darkest, p.r + p.g + p.b);
                }
            }
            EXPECT_GT(lightest - darkest, 30) << "the band is one flat colour";
            // Keeps the wide shot in the working directory for looking at. The error code form
            // does not throw, and ec is not read, so a failed copy leaves the test's result alone.
            std::error_code ec;
            std::filesystem::copy_file(s.assets() / "shot.png", "wide_bands_1920x1080.png",
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
}

TEST(Drawing, NodesShowWhereTheirTransformsPutThem) {
    // build puts nodes on an empty stage and probes name the colours expected afterwards. Black
    // stands for the bare background, so a black probe just outside a shape checks its extent.
    struct case_ {
        std::string name;
        std::function<void(stage&)> build;
        std::vector<probe> probes;
    };
    const std::vector<case_> cases = {
        {"a sprite is centred on its position",
         [](stage& s) { s.add_sprite("red.png", 300, 300); },
         {{300, 300, red}, {255, 345, red}, {300, 360, black}, {240, 300, black}}},
        {"anchor and scale",
         [](stage& s) {
             // With the anchor at the lower left corner, the position is that corner and scaling
             // grows away from it: 100 units doubled cover 100 to 300 on both axes.
             auto* sp = s.add_sprite("red.png", 100, 100);
             sp->set_anchor({0, 0});
             sp->set_scale(2.0F);
         },
         {{110, 110, red}, {290, 290, red}, {310, 200, black}, {90, 150, black}}},
        {"scale x and y apart",
         [](stage& s) { s.add_sprite("red.png", 400, 400)->set_scale(3.0F, 0.5F); },
         {{260, 400, red}, {540, 400, red}, {400, 440, black}, {560, 400, black}}},
        {"a child sits in its parent's content coordinates and on top",
         [](stage& s) { s.add_sprite("blue.png", 0, 0, s.add_sprite("red.png", 300, 300)); },
         {{230, 230, blue}, {260, 260, blue}, {320, 320, red}}},
        {"a hidden node hides its children",
         [](stage& s) {
             // The child's (50, 50) counts from the parent's lower left corner at (250, 250), so
             // both are centred at (300, 300). Any child still drawn would show as blue at the
             // probes.
             auto* parent = s.add_sprite("red.png", 300, 300);
             s.add_sprite("blue.png", 50, 50, parent);
             parent->set_visible(false);
         },
         {{300, 300, black}, {270, 270, black}}},
        {"opacity 0 draws nothing",
         [](stage& s) { s.add_sprite("red.png", 300, 300)->set_opacity(0); },
         {{300, 300, black}}},
        {"opacity 128 draws half",
         [](stage& s) { s.add_sprite("red.png", 300, 300)->set_opacity(128); },
         {{300, 300, {128, 0, 0}}}},
        {"opacity is seen through the parent's: a half-transparent parent halves its child",
         [](stage& s) {
             // The child lands at (400, 300) and covers x 350 to 450, beside the parent's 250 to
             // 350. Without overlap, each probe sees one half-strength layer over black, and 128
             // in blue proves the parent's opacity reached the child.
             auto* parent = s.add_sprite("red.png", 300, 300);
             parent->set_opacity(128);
             s.add_sprite("blue.png", 150, 50, parent);
         },
         {{270, 300, {128, 0, 0}}, {400, 300, {0, 0, 128}}}},
        {"flip x mirrors the picture",
         [](stage& s) { s.add_sprite("halves.png", 300, 300)->set_flip_x(true); },
         {{270, 300, blue}, {330, 300, red}}},
        {"a quarter turn clockwise takes the right half down",
         [](stage& s) { s.add_sprite("halves.png", 400, 500)->set_rotation(90.0F); },
         {{400, 530, red}, {400, 470, blue}, {440, 500, black}}},
        {"a rotated bar covers the rotated point",
         [](stage& s) { s.add_sprite("bar.png", 400, 500)->set_rotation(30.0F); },
         {{469.3F, 460, green}, {330.7F, 540, green}, {480, 500, black}, {400, 500, green}}},
        {"higher z draws on top whatever the order added",
         [](stage& s) {
             // Red covers x 250 to 350 and blue 270 to 370. At 310 both are present and the higher
             // z must win although blue came later; at 360 there is only blue.
             s.add_sprite("red.png", 300, 300, nullptr, 1);
             s.add_sprite("blue.png", 320, 300, nullptr, 0);
         },
         {{310, 300, red}, {360, 300, blue}}},
        {"equal z: the later one on top",
         [](stage& s) {
             s.add_sprite("red.png", 300, 300);
             s.add_sprite("blue.png", 320, 300);
         },
         {{310, 300, blue}, {260, 300, red}}},
        {"a child below zero draws behind its parent",
         [](stage& s) { s.add_sprite("blue.png", 120, 120, s.add_sprite("red.png", 300, 300), -1); },
         {{300, 300, red}, {340, 340, red}, {400, 400, blue}}},
        {"a menu item inside a menu inside a node",
         [](stage& s) {
             // Three offsets add up: 200 + 100 + 50 puts the item's centre at 350, covering 300 to
             // 400. Neither the plain node nor the menu may shift its children by a size or anchor
             // of its own, or the probe at (305, 395) would miss.
             auto holder = std::make_unique<engine::node>(s.dir());
             holder->set_position({200, 200});
             auto* group = s.root().add_child(std::move(holder));
             auto m = engine::menu::create(s.dir());
             m->set_position({100, 100});
             auto* menu = group->add_child(std::move(m));
             // Nothing presses the item, so the first picture shows; red at a probe would mean the
             // second one was drawn.
             auto item = engine::menu_item::create(s.dir(), "blue.png", "red.png", {});
             item->set_position({50, 50});
             menu->add_child(std::move(item));
         },
         {{350, 350, blue}, {305, 395, blue}, {410, 350, black}}},
        {"a turned parent carries its child round",
         [](stage& s) {
             // Positive angles turn clockwise, so the child's offset of 100 to the right becomes
             // 100 down: (400, 300) rather than (500, 400).
             auto holder = std::make_unique<engine::node>(s.dir());
             holder->set_position({400, 400});
             holder->set_rotation(90.0F);
             auto* group = s.root().add_child(std::move(holder));
             s.add_sprite("red.png", 100, 0, group);
         },
         {{400, 300, red}, {500, 400, black}}},
        {"a turned child of a stretched parent is skewed, not just turned",
         [](stage& s) {
             auto holder = std::make_unique<engine::node>(s.dir());
             holder->set_position({400, 500});
             // The stretch applies after the child's own turn, so the two cannot be folded into
             // one angle and one scale. The 40-unit square turned by 45 degrees reaches 28.3 each
             // way, and doubling x makes that 56.6. An 80 x 40 rectangle merely turned would miss
             // (448, 500), which lies 34 from its long axis where it reaches only 20.
             holder->set_scale(2.0F, 1.0F);
             auto* group = s.root().add_child(std::move(holder));
             auto* sp = s.add_sprite("red.png", 0, 0, group);
             sp->set_scale(0.4F);
             sp->set_rotation(45.0F);
         },
         // A rhombus 113 wide and 57 high.
         {{448, 500, red}, {352, 500, red}, {400, 524, red}, {430, 520, black}, {370, 480, black}}},
        {"a missing image draws nothing", [](stage& s) { s.add_sprite("nothing.png", 384, 512); }, {{384, 512, black}}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case, so no node of an earlier case can colour a later probe.
        stage s;
        standard_images(s);
        c.build(s);
        check(s, s.shoot(), c.probes);
    }
}

TEST(Drawing, ProgressBarShowsOnlyTheGrownPartInPlace) {
    struct case_ {
        float percentage;
        std::vector<probe> probes;
    };
    // A 100 x 100 picture, yellow above blue, centred at (384, 512): it spans y 462 to 562.
    const std::vector<case_> cases = {
        {50.0F,
         {{384, 470, blue},
          {384, 508, blue},
          {340, 490, blue},
          {430, 490, blue},
          {384, 520, black},
          {384, 555, black}}},
        {90.0F, {{384, 480, blue}, {384, 540, yellow}, {384, 558, black}}},
        {0.0F, {{384, 470, black}, {384, 540, black}}},
        {100.0F, {{384, 470, blue}, {384, 558, yellow}}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE("percentage " + std::to_string(c.percentage));
        stage s;
        // Row 0 is the top of the image, so yellow is the upper half, y 512 to 562. The two
        // colours tell a cropped bar from a squeezed one: at 50 percent a squeezed picture would
        // show yellow at y 508.
        s.image("portrait.png", 100, 100, [](int, int y) { return y < 50 ? yellow : blue; });
        auto bar = engine::progress_bar::create(s.dir(), engine::sprite::create(s.dir(), "portrait.png"));
        bar->set_position({384, 512});
        // With a change rate of 0 in x the full width always shows, which the probes at x 340 and
        // 430 check. In y the bar grows from midpoint 0, the bottom: 90 percent shows 462 to 552,
        // so 540 is yellow and 558 black.
        bar->set_midpoint({1, 0});
        bar->set_bar_change_rate({0, 1});
        bar->set_percentage(c.percentage);
        s.root().add_child(std::move(bar));
        check(s, s.shoot(), c.probes);
    }
}

TEST(Drawing, ParticlesLiveInTheirParentsCoordinatesAndBlendAsDescribed) {
    struct case_ {
        std::string name;
        std::string texture;
        engine::color4 colour;
        bool additive;
        rgba centre;
    };
    // A background with half its blue set tells the blend modes apart: adding keeps the 128 under
    // the particle's colour, while alpha blending at full alpha replaces it.
    const rgba navy{0, 0, 128};
    const std::vector<case_> cases = {
        {"soft dot, additive", "", {1, 0, 0, 1}, true, {255, 0, 128}},
        {"textured, alpha blended", "white.png", {0, 1, 0, 1}, false, green},
        {"textured, additive", "white.png", {0, 1, 0, 1}, true, {0, 255, 128}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        stage s;
        s.solid_image("navy.png", 768, 1024, navy);
        s.solid_image("white.png", 8, 8, white);
        s.add_sprite("navy.png", 384, 512);
        auto holder = std::make_unique<engine::node>(s.dir());
        holder->set_position({300, 300});
        auto* parent = s.root().add_child(std::move(holder));
        engine::particle_description d;
        d.texture = c.texture;
        d.emission_rate = 600.0F;
        // 600 a second over 0.02 seconds asks for 12 particles, so this cap decides the 5 asserted
        // below. A life of 10 seconds keeps them all alive.
        d.max_particles = 5;
        d.life = 10.0F;
        d.start_size = 40.0F;
        // Start and end colours are equal, so a particle's age cannot change the colour expected.
        d.start_color = c.colour;
        d.end_color = c.colour;
        d.blend_additive = c.additive;
        auto system = std::make_unique<engine::particle_system>(s.dir(), "test.plist", d);
        system->set_position({100, 100});
        // The tree owns the system from here on; the pointer returned stays usable as long as the
        // node is in the tree.
        auto* emitter = parent->add_child(std::move(system));
        emitter->update(0.02);
        ASSERT_EQ(emitter->particles().size(), 5U);
        // Emitted at (100, 100) of the parent, which sits at (300, 300).
        check(s, s.shoot(), {{400, 400, c.centre}, {200, 200, navy}, {400, 440, navy}}, 4);
    }
}

// The stored box (x, y, w, h) of `whole`, as the pack keeps a trimmed image.
engine::image trimmed(const engine::image& whole, int x, int y, int w, int h) {
    engine::image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int row = 0; row < h; ++row) {
        // Rows are copied one at a time because the box is narrower than its source. For the box
        // (9, 7, 17, 14) of a 40-wide image, the first row starts at byte (7 * 40 + 9) * 4 = 1156
        // and is 68 bytes long.
        std::copy_n(&whole.rgba[((static_cast<std::size_t>(y + row) * static_cast<std::size_t>(whole.width)) +
                                 static_cast<std::size_t>(x)) *
                                4],
                    static_cast<std::size_t>(w) * 4, &out.rgba[static_cast<std::size_t>(row) * w * 4]);
    }
    // Records the whole picture's size and the box's corner in it, which is what lets the texture
    // go on reporting 40 x 30 once only 17 x 14 pixels are stored.
    out.trim = {whole.width, whole.height, x, y};
    return out;
}

// A trimmed image keeps its picture's size, and draws as the whole picture would: a sprite turned
// and scaled, flipped, showing part of its texture (the part outside the box, the part across its
// edge), a progress bar part grown, a menu item and particles.
TEST(Drawing, ATrimmedImageDrawsLikeItsWholePicture) {
    struct case_ {
        std::string name;
        std::function<void(stage&)> build;
    };
    const auto sprite_case = [](float scale, float angle, bool flip, std::optional<engine::rect> part) {
        // Captures by value, as the returned function runs long after sprite_case's parameters are
        // gone.
        return [=](stage& s) {
            engine::sprite* sp = s.add_sprite("picture.png", 384, 512);
            sp->set_scale(scale);
            sp->set_rotation(angle);
            sp->set_flip_x(flip);
            if (part) {
                sp->set_texture_rect(*part);
            }
        };
    };
    const std::vector<case_> cases = {
        {"turned and scaled", sprite_case(5.3F, 30.0F, false, std::nullopt)},
        {"flipped", sprite_case(4.0F, 0.0F, true, std::nullopt)},
        {"a part across the box's edge", sprite_case(6.0F, 0.0F, true, engine::rect{{4, 2}, {20, 16}})},
        {"a part outside the box", sprite_case(6.0F, 0.0F, false, engine::rect{{0, 0}, {8, 6}})},
        {"progress bar",
         [](stage& s) {
             auto bar = engine::progress_bar::create(s.dir(), engine::sprite::create(s.dir(), "picture.png"));
             bar->set_position({384, 512});
             bar->set_scale(7.0F);
             // Grows from the left to 60 percent of 40, that is 24 columns. The cut falls inside
             // the stored box, x 9 to 25, so the cropping has to work with the box's offset.
             bar->set_midpoint({0, 0});
             bar->set_bar_change_rate({1, 0});
             bar->set_percentage(60.0F);
             s.root().add_child(std::move(bar));
         }},
        {"menu item",
         [](stage& s) {
             auto item = engine::menu_item::create(s.dir(), "picture.png", "picture.png", {});
             item->set_scale(3.5F);
             auto m = engine::menu::create(s.dir());
             m->set_position({384, 512});
             m->add_child(std::move(item));
             s.root().add_child(std::move(m));
         }},
        {"particles",
         [](stage& s) {
             engine::particle_description d;
             d.texture = "picture.png";
             d.emission_rate = 600.0F;
             d.max_particles = 1;  // one quad: stacked ones would add up their rounding
             d.life = 10.0F;
             d.start_size = 150.0F;
             d.end_size = 150.0F;
             // Start and end are equal for spin as for size, so the quad's angle and extent do not
             // depend on its age.
             d.start_spin = 20.0F;
             d.end_spin = 20.0F;
             auto system = std::make_unique<engine::particle_system>(s.dir(), "test.plist", d);
             system->set_position({384, 512});
             // 600 a second over 0.01 seconds would give 6 particles; the cap leaves one. It is
             // updated once, before the first shot, so both shots show the same state.
             s.root().add_child(std::move(system))->update(0.01);
         }},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        stage s;
        s.solid_image("navy.png", 768, 1024, {0, 0, 128});
        s.add_sprite("navy.png", 384, 512);
        // 40 x 30, transparent but for a gradient in x 10..25, y 8..20.
        s.image("picture.png", 40, 30, [](int x, int y) {
            const bool inside = x >= 10 && x < 25 && y >= 8 && y < 20;
            // Over x 10 to 24 and y 8 to 19 each channel stays in range: red 100 to 240, green 175
            // down to 65, alpha 170 to 240. The partial alpha lets the navy through, so a shifted
            // sample changes the blend as well.
            return inside ? rgba{x * 10, 255 - y * 10, 90, 120 + x * 5} : rgba{0, 0, 0, 0};
        });
        c.build(s);
        // Taken before the trim, which replaces the texture's pixels in place.
        const engine::image whole_shot = s.shoot();
        // The nodes already built draw from this same texture, so changing it here changes the
        // second shot without building the scene again.
        engine::texture* tex = s.dir().textures().find("picture.png");
        ASSERT_NE(tex, nullptr);
        // Keeps one transparent pixel around the gradient on every side, x 9 to 25 and y 7 to 20,
        // so a filter that samples neighbours finds the same ones at the gradient's edge in both
        // shots.
        tex->pixels = trimmed(tex->pixels, 9, 7, 17, 14);
        tex->generation += 1000000;  // uploaded anew
        EXPECT_EQ(tex->width(), 40);
        EXPECT_EQ(tex->height(), 30);
        const engine::image trimmed_shot = s.shoot();
        // Equal sizes keep the loop below, which indexes both shots with one counter, inside both
        // buffers.
        ASSERT_EQ(trimmed_shot.rgba.size(), whole_shot.rgba.size());
        int off = 0;
        for (std::size_t i = 0; i < whole_shot.rgba.size(); ++i) {
            // The bytes are promoted to int before subtracting, so a negative difference survives
            // to abs. One step is allowed for rounding, as the two shots get their texture
            // coordinates from images of different sizes.
            off += std::abs(whole_shot.rgba[i] - trimmed_shot.rgba[i]) > 1 ? 1 : 0;
        }
        EXPECT_EQ(off, 0) << "channels more than one step apart";
    }
}

TEST(Textures, UploadAgainOnANewGenerationAndAfterAReset) {
    stage s;
    s.solid_image("swatch.png", 100, 100, red);
    s.add_sprite("swatch.png", 300, 300);
    std::string error;
    // One renderer serves every frame of this test, because what it keeps between frames is the
    // thing being checked.
    auto r = engine::sdl::offscreen_renderer::create(768, 1024, error);
    ASSERT_TRUE(r) << error;
    const auto file = s.assets() / "shot.png";
    // Uses EXPECT inside because gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns a colour.
    auto shoot = [&] {
        draw_frame(*r, s.dir());
        engine::image shot;
        EXPECT_TRUE(r->save_png(file, error)) << error;
        EXPECT_TRUE(engine::decode_png_file(file, shot));
        return s.at(shot, 300, 300);
    };
    EXPECT_EQ(shoot(), red);

    // A reload brings new pixels and a new generation: the next frame shows them.
    engine::texture* tex = s.dir().textures().find("swatch.png");
    ASSERT_NE(tex, nullptr);
    // Steps a whole pixel at a time and swaps red for green, leaving blue and alpha alone. The
    // name and size stay the same, so neither can reveal the change.
    for (std::size_t i = 0; i < tex->pixels.rgba.size(); i += 4) {
        tex->pixels.rgba[i] = 0;
        tex->pixels.rgba[i + 1] = 255;
    }
    // The signal that the pixels were edited in place; without it the renderer would have no
    // reason to upload them again.
    ++tex->generation;
    EXPECT_EQ(shoot(), green);

    // The generation is not raised here, so the picture must come back after a reset without one.
    r->drawer().reset();
    EXPECT_EQ(shoot(), green);

    // Another director's texture of the same name is its own.
    stage other;
    // Same name and size as the first stage's texture but blue: a renderer that told textures
    // apart by name alone would show green.
    other.solid_image("swatch.png", 100, 100, blue);
    other.add_sprite("swatch.png", 300, 300);
    draw_frame(*r, other.dir());
    engine::image shot;
    ASSERT_TRUE(r->save_png(file, error)) << error;
    ASSERT_TRUE(engine::decode_png_file(file, shot));
    EXPECT_EQ(other.at(shot, 300, 300), blue);
}

TEST(Offscreen, RefusesEmptySizesAndUnwritableFiles) {
    std::string error;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 10}, {10, 0}, {-4, 4}}) {
        // Emptied on each pass, so the message checked below comes from this call and not the one
        // before.
        error.clear();
        EXPECT_EQ(engine::sdl::offscreen_renderer::create(w, h, error), nullptr) << w << "x" << h;
        EXPECT_FALSE(error.empty());
    }
    auto r = engine::sdl::offscreen_renderer::create(16, 16, error);
    ASSERT_TRUE(r) << error;
    error.clear();
    // The renderer itself is valid and only the folder is absent, so this failure belongs to the
    // saving: it must return false with a message.
    EXPECT_FALSE(r->save_png(std::filesystem::temp_directory_path() / "no-such-folder-here" / "x.png", error));
    EXPECT_FALSE(error.empty());
}

// A surface made again at another size is photographed at that size: the picture follows the
// director's frame, with the design in the middle and bands beside it.
TEST(Offscreen, ThePictureFollowsTheFrameSize) {
    stage s;
    s.solid_image("swatch.png", 768, 1024, red);
    s.add_sprite("swatch.png", 384, 512);
    std::string error;
    salon::bands::band_pattern bands;
    auto r = engine::sdl::offscreen_renderer::create(768, 1024, error);
    ASSERT_TRUE(r) << error;
    const auto file = s.assets() / "shot.png";
    // One renderer goes wider, then smaller, then back to its first size. At 1536 x 1024 the scale
    // is 1, leaving 384 pixels of band on each side; 384 x 512 has the design's own proportions,
    // so the picture reaches the corner and pixel (0, 0) is red.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1536, 1024}, {384, 512}, {768, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The frame size has to be set before drawing, as the renderer takes its picture's size
        // from the director's frame.
        ASSERT_TRUE(s.dir().set_frame_size(static_cast<float>(w), static_cast<float>(h)));
        draw_frame(*r, s.dir(), &bands);
        ASSERT_TRUE(r->save_png(file, error)) << error;
        engine::image shot;
        ASSERT_TRUE(engine::decode_png_file(file, shot));
        EXPECT_EQ(shot.width, w);
        EXPECT_EQ(shot.height, h);
        EXPECT_EQ(s.at(shot, 384, 512), red);
        if (w == 1536) {
            EXPECT_TRUE(band_colour(pixel(shot, 0, 0))) << "a band beside the picture when it is wide";
        } else {
            EXPECT_EQ(pixel(shot, 0, 0), red);
        }
    }
}

// The user's choice of SDL render driver is honoured, whatever the default would be.
TEST(Offscreen, HonoursTheRenderDriverHint) {
    // SDL reads this hint when a renderer is created, so it has to be set before create is called.
    ASSERT_TRUE(SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software"));
    std::string error;
    auto r = engine::sdl::offscreen_renderer::create(64, 64, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->driver_name(), "software");
    // A 64 x 64 frame scales the design by 1 / 16 to 48 x 64, in columns 8 to 55, so the probe at
    // (32, 32) is well inside the picture.
    stage s(64, 64);
    s.solid_image("swatch.png", 768, 1024, blue);
    s.add_sprite("swatch.png", 384, 512);
    draw_frame(*r, s.dir());
    const auto file = s.assets() / "shot.png";
    ASSERT_TRUE(r->save_png(file, error)) << error;
    engine::image shot;
    ASSERT_TRUE(engine::decode_png_file(file, shot));
    EXPECT_EQ(pixel(shot, 32, 32), blue);
    // The renderer goes first, then the hint. The hint belongs to the whole process, so clearing
    // it gives later tests the default driver again.
    r.reset();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
}

}  // namespace
}  // namespace salon_test
