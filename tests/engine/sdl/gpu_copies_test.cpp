// The renderer's GPU copies of textures follow the texture cache: a copy is held only while its
// texture holds the pixels it was made from, whatever the cache let go of, decoded again or reloaded,
// and whichever director is drawn.

#include "stage.h"

#include "engine/test_design.h"

#include <engine/contract/trace.h>
#include <engine/scene.h>
#include <engine/sdl/offscreen.h>
#include <engine/sdl/renderer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace salon_test {
namespace {

constexpr int side = 100;
constexpr std::size_t image_bytes = std::size_t{side} * side * 4U;

// The textures of `names` that the cache holds pixels of now.
std::size_t resident(const engine::texture_cache& cache, const std::vector<std::string>& names) {
    std::size_t n = 0;
    for (const std::string& name : names) {
        const engine::texture* t = cache.find(name);
        n += t != nullptr && !t->pixels.empty() ? 1 : 0;
    }
    return n;
}

// A tour of more screens than the budget holds, each with an image of its own and one they share:
// after every frame the renderer holds a copy of exactly the drawn textures whose pixels the cache
// holds, and each frame shows its own image. A screen visited again shows its image decoded anew.
// The same whether the renderer keeps the decoded bytes or gives them back to the cache.
TEST(GpuCopies, FollowTheCacheThroughATourOfMoreImagesThanTheBudgetHolds) {
    for (const bool giving_back : {false, true}) {
        SCOPED_TRACE(giving_back ? "giving the bytes back" : "keeping the bytes");
        stage s;
        const std::vector<rgba> colours = {red,           green,         blue,          yellow,
                                           {255, 0, 255}, {0, 255, 255}, {128, 64, 32}, {64, 128, 192}};
        std::vector<std::string> names;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            names.push_back("look_" + std::to_string(i) + ".png");
            s.solid_image(names.back(), side, side, colours[i]);
        }
        s.solid_image("frame.png", 20, 20, white);
        s.dir().textures().set_budget(3 * image_bytes + std::size_t{20} * 20 * 4);  // three looks and the frame
        auto r = make_offscreen_renderer();
        ASSERT_TRUE(r);
        engine::sdl::sdl_renderer& drawer = r->drawer();
        const engine::texture_cache& cache = s.dir().textures();
        if (giving_back) {
            drawer.give_back_pixels_to(&s.dir().textures());
        }

        std::vector<std::string> drawn = {"frame.png"};
        const auto visit = [&](std::size_t i) {
            SCOPED_TRACE("visit of " + names[i]);
            show(s.dir(), {names[i], "frame.png"});
            const engine::image shot = draw_offscreen(*r, s.dir());
            EXPECT_EQ(s.at(shot, 384, 512), colours[i]);
            EXPECT_EQ(s.at(shot, 50, 50), white);
            if (std::find(drawn.begin(), drawn.end(), names[i]) == drawn.end()) {
                drawn.push_back(names[i]);
            }
            for (const std::string& name : drawn) {
                const engine::texture* t = cache.find(name);
                ASSERT_NE(t, nullptr) << name;
                EXPECT_EQ(drawer.holds(*t), !t->pixels.empty()) << name;
            }
            EXPECT_EQ(drawer.texture_count(), resident(cache, drawn));
            EXPECT_LE(drawer.texture_bytes(), cache.bytes());
            EXPECT_LE(cache.bytes(), cache.budget());
        };
        for (std::size_t i = 0; i < names.size(); ++i) {
            visit(i);
        }
        // The tour let go of most looks, and with them their copies.
        EXPECT_EQ(resident(cache, names), 3U);
        EXPECT_EQ(drawer.texture_count(), 4U);
        visit(0);
        visit(1);
        EXPECT_EQ(drawer.texture_count(), 4U);
    }
}

// A texture let go of and decoded again from a changed file shows the new pixels: its old copy is
// neither drawn nor kept, whether a frame was drawn while it was let go or not.
TEST(GpuCopies, ATextureDecodedAgainIsUploadedAgainWithItsNewPixels) {
    struct case_ {
        const char* name;
        bool draw_while_let_go;
    };
    for (const case_& c : {case_{"a frame drawn while it was let go", true},
                           case_{"let go and decoded again between two frames", false}}) {
        SCOPED_TRACE(c.name);
        stage s;
        s.solid_image("swatch.png", side, side, red);
        const std::vector<std::string> others = {"other_0.png", "other_1.png", "other_2.png"};
        for (const std::string& name : others) {
            s.solid_image(name, side, side, blue);
        }
        s.dir().textures().set_budget(3 * image_bytes);
        auto r = make_offscreen_renderer();
        ASSERT_TRUE(r);
        const engine::sdl::sdl_renderer& drawer = r->drawer();

        show(s.dir(), {"swatch.png"});
        EXPECT_EQ(s.at(draw_offscreen(*r, s.dir()), 384, 512), red);
        const engine::texture* swatch = s.dir().textures().find("swatch.png");
        ASSERT_NE(swatch, nullptr);
        EXPECT_TRUE(drawer.holds(*swatch));

        for (const std::string& name : others) {
            show(s.dir(), {name});
            if (c.draw_while_let_go) {
                EXPECT_EQ(s.at(draw_offscreen(*r, s.dir()), 384, 512), blue);
            }
        }
        ASSERT_TRUE(swatch->pixels.empty()) << "the tour should have let go of the swatch";
        if (c.draw_while_let_go) {
            EXPECT_FALSE(drawer.holds(*swatch));
            EXPECT_EQ(drawer.texture_count(), resident(s.dir().textures(), others));
        }

        s.solid_image("swatch.png", side, side, green);
        show(s.dir(), {"swatch.png"});
        ASSERT_EQ(s.dir().textures().find("swatch.png"), swatch) << "the same texture object, decoded again";
        EXPECT_EQ(s.at(draw_offscreen(*r, s.dir()), 384, 512), green);
        EXPECT_TRUE(drawer.holds(*swatch));
        // The others drawn and still held, and the swatch.
        EXPECT_EQ(drawer.texture_count(), c.draw_while_let_go ? resident(s.dir().textures(), others) + 1 : 1U);
    }
}

// A copy no frame has drawn for the idle frames goes, though its texture still holds its pixels
// (the screen before the last one, whose images the cache keeps); drawn again, it comes back. The
// backdrop's textures, the host's, follow the same rule.
TEST(GpuCopies, OnesNoFrameDrewLatelyAreReleased) {
    stage s;
    s.solid_image("old.png", side, side, red);
    s.solid_image("new.png", side, side, blue);
    engine::texture backdrop;
    backdrop.name = "(backdrop)";
    backdrop.pixels.width = backdrop.pixels.height = 4;
    backdrop.pixels.rgba.assign(std::size_t{4} * 4 * 4, 255);
    backdrop.generation = engine::new_texture_generation();
    auto r = make_offscreen_renderer();
    ASSERT_TRUE(r);
    r->drawer().set_idle_frames(3);
    bool with_backdrop = true;
    const auto add_backdrop = [&](engine::draw_list& list) {
        if (with_backdrop) {
            engine::draw_quad q;
            q.image = &backdrop;
            q.src_w = q.src_h = 4;
            q.corners = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
            list.backdrop.push_back(q);
        }
    };
    show(s.dir(), {"old.png"});
    EXPECT_EQ(s.at(draw_offscreen(*r, s.dir(), add_backdrop), 384, 512), red);
    const engine::texture* old = s.dir().textures().find("old.png");
    ASSERT_NE(old, nullptr);
    show(s.dir(), {"new.png"});
    with_backdrop = false;
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " without the old image");
        EXPECT_EQ(s.at(draw_offscreen(*r, s.dir(), add_backdrop), 384, 512), blue);
        ASSERT_FALSE(old->pixels.empty()) << "the cache keeps the screen before";
        EXPECT_EQ(r->drawer().holds(*old), frame <= 3);
        EXPECT_EQ(r->drawer().holds(backdrop), frame <= 3);
    }
    EXPECT_EQ(r->drawer().texture_count(), 1U);
    show(s.dir(), {"old.png"});
    EXPECT_EQ(s.at(draw_offscreen(*r, s.dir(), add_backdrop), 384, 512), red);
    EXPECT_TRUE(r->drawer().holds(*old));
}

// A director, and with it its cache and textures, gone, and another made in the same place: the
// renderer lets go of the old copies without reading the textures they were made from.
TEST(GpuCopies, AreDroppedWhenTheirCacheGoesEvenForOneAtTheSameAddress) {
    stage s;  // its folder holds the images
    s.solid_image("first.png", side, side, red);
    s.solid_image("second.png", side, side, blue);
    engine::contract::trace trace;
    engine::contract::recording_host host(trace);
    engine::contract::recording_audio audio(trace, host, s.assets());
    std::optional<engine::director> dir;
    auto r = make_offscreen_renderer();
    ASSERT_TRUE(r);

    const auto start = [&](const std::string& image) {
        dir.emplace(engine::director_config{&audio, &host, s.assets(), {}, engine_test::test_design});
        dir->set_frame_size(768, 1024);
        dir->attach_view();
        auto first = engine::scene::create(*dir);
        auto sprite = engine::sprite::create(*dir, image);
        sprite->set_position({384, 512});
        first->add_child(std::move(sprite));
        dir->run_with_scene(std::move(first));
    };
    const auto middle = [&](const engine::image& shot) {
        const engine::point p = dir->convert_to_ui({384, 512});
        return pixel(shot, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    start("first.png");
    const engine::director* first_address = &*dir;
    EXPECT_EQ(middle(draw_offscreen(*r, *dir)), red);
    EXPECT_EQ(r->drawer().texture_count(), 1U);

    dir.reset();
    start("second.png");
    ASSERT_EQ(&*dir, first_address);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(middle(draw_offscreen(*r, *dir)), blue);
        EXPECT_EQ(r->drawer().texture_count(), 1U);
        EXPECT_TRUE(r->drawer().holds(*dir->textures().find("second.png")));
    }
    dir.reset();
}

// The surface made again, at the same size or another (a resized window), reloads the textures: one
// copy per texture after it, the picture unchanged, nothing freed twice.
TEST(GpuCopies, ASurfaceMadeAgainKeepsOneCopyPerTexture) {
    stage s;
    s.solid_image("swatch.png", side, side, red);
    s.solid_image("frame.png", 20, 20, white);
    auto r = make_offscreen_renderer();
    ASSERT_TRUE(r);
    show(s.dir(), {"swatch.png", "frame.png"});
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{768, 1024}, {768, 1024}, {1536, 1024}, {384, 512}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(s.dir().set_frame_size(static_cast<float>(w), static_cast<float>(h)));
        s.dir().reload_graphics();
        for (int frame = 0; frame < 2; ++frame) {
            const engine::image shot = draw_offscreen(*r, s.dir());
            EXPECT_EQ(shot.width, w);
            EXPECT_EQ(s.at(shot, 384, 512), red);
            EXPECT_EQ(s.at(shot, 50, 50), white);
            EXPECT_EQ(r->drawer().texture_count(), 2U);
        }
    }
}

}  // namespace
}  // namespace salon_test
