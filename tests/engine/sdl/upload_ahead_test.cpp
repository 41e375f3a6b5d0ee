// Textures uploaded ahead, in the spare time after a frame: the first draw finds their copies, a
// texture that changed before that draw is not drawn stale, each call keeps to its byte limit, and
// the copies follow the same release rules as those the draws made.

#include "stage.h"
#include "support/upload_ahead_cases.h"

#include <engine/scene.h>
#include <engine/sdl/offscreen.h>
#include <engine/sdl/renderer.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace salon_test {
namespace {

constexpr int side = 100;
constexpr std::size_t image_bytes = std::size_t{side} * side * 4U;
constexpr std::size_t unlimited = salon::test::unlimited_ahead;

// The next screen's images, loaded while the current one runs, go up ahead; its first frame draws
// them from those copies, uploading nothing. A copy uploaded ahead outlasts the idle frames while
// its screen has not come yet; once drawn and left for the idle frames it goes, and it is not sent
// up ahead again though the cache still holds its pixels.
TEST(UploadAhead, TheFirstDrawUsesTheCopiesAndTheyFollowTheReleaseRules) {
    stage s;
    s.solid_image("now.png", side, side, red);
    s.solid_image("next.png", side, side, blue);
    s.solid_image("next_frame.png", 20, 20, white);
    auto r = make_offscreen_renderer();
    ASSERT_TRUE(r);
    engine::sdl::sdl_renderer& drawer = r->drawer();
    drawer.set_idle_frames(3);
    engine::texture_cache& cache = s.dir().textures();

    show(s.dir(), {"now.png"});
    EXPECT_EQ(s.at(draw_offscreen(*r, s.dir()), 384, 512), red);
    EXPECT_EQ(drawer.upload_ahead(cache, unlimited), 0U) << "what was drawn is up already";
    ASSERT_EQ(drawer.uploads(), 1U);

    s.dir().textures().add_image("next.png");
    s.dir().textures().add_image("next_frame.png");
    EXPECT_EQ(drawer.upload_ahead(cache, unlimited), image_bytes + 20 * 20 * 4);
    EXPECT_EQ(drawer.uploads(), 3U);
    const engine::texture* next = cache.find("next.png");
    ASSERT_NE(next, nullptr);
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_EQ(s.at(draw_offscreen(*r, s.dir()), 384, 512), red);
        EXPECT_EQ(drawer.upload_ahead(cache, unlimited), 0U);
    }
    EXPECT_TRUE(drawer.holds(*next)) << "released as idle before its screen could draw it";
    EXPECT_EQ(drawer.texture_bytes(), cache.bytes());

    show(s.dir(), {"next.png", "next_frame.png"});
    const engine::image first = draw_offscreen(*r, s.dir());
    EXPECT_EQ(s.at(first, 384, 512), blue);
    EXPECT_EQ(s.at(first, 50, 50), white);
    EXPECT_EQ(drawer.uploads(), 3U) << "the first draw uploaded again";

    const engine::texture* now = cache.find("now.png");
    for (int frame = 0; frame < 4; ++frame) {
        draw_offscreen(*r, s.dir());
        EXPECT_EQ(drawer.upload_ahead(cache, unlimited), 0U);
    }
    ASSERT_FALSE(now->pixels.empty()) << "the cache keeps the screen before";
    EXPECT_FALSE(drawer.holds(*now));
    EXPECT_EQ(drawer.uploads(), 3U) << "an idle copy was sent up ahead again";
    show(s.dir(), {"now.png"});
    EXPECT_EQ(s.at(draw_offscreen(*r, s.dir()), 384, 512), red);
    EXPECT_EQ(drawer.uploads(), 4U);
}

// A texture uploaded ahead that the cache reloads, or lets go of and decodes again, before its
// first draw shows its new pixels; its old copy is neither drawn nor kept.
TEST(UploadAhead, ATextureChangedBeforeItsFirstDrawIsNotDrawnStale) {
    enum class change { reloaded, let_go_and_decoded_again };
    for (const change c : {change::reloaded, change::let_go_and_decoded_again}) {
        SCOPED_TRACE(c == change::reloaded ? "reloaded" : "let go and decoded again");
        stage s;
        s.solid_image("swatch.png", side, side, red);
        const std::vector<std::string> others = {"other_0.png", "other_1.png", "other_2.png"};
        for (const std::string& name : others) {
            s.solid_image(name, side, side, blue);
        }
        s.dir().textures().set_budget(3 * image_bytes);
        auto r = make_offscreen_renderer();
        ASSERT_TRUE(r);
        engine::sdl::sdl_renderer& drawer = r->drawer();
        engine::texture_cache& cache = s.dir().textures();

        show(s.dir(), {"swatch.png"});
        ASSERT_EQ(drawer.upload_ahead(cache, unlimited), image_bytes);
        const engine::texture* swatch = cache.find("swatch.png");
        ASSERT_TRUE(drawer.holds(*swatch));

        s.solid_image("swatch.png", side, side, green);
        if (c == change::reloaded) {
            cache.reload_all();
        } else {
            for (const std::string& name : others) {
                show(s.dir(), {name});
            }
            ASSERT_TRUE(swatch->pixels.empty()) << "the tour should have let go of the swatch";
            drawer.upload_ahead(cache, 0);
            EXPECT_EQ(drawer.texture_count(), 0U) << "a copy of pixels the cache let go of is kept";
            show(s.dir(), {"swatch.png"});
        }
        EXPECT_FALSE(drawer.holds(*swatch));
        EXPECT_EQ(s.at(draw_offscreen(*r, s.dir()), 384, 512), green);
        EXPECT_TRUE(drawer.holds(*swatch));
        EXPECT_EQ(drawer.texture_count(), 1U);
    }
}

// Each call sends up the newest textures first and stops before the one that would go past its
// limit (the shared table of cases).
TEST(UploadAhead, EachCallKeepsToItsByteLimitNewestFirst) {
    constexpr std::size_t small = std::size_t{50} * 50 * 4U;
    const auto cases = salon::test::upload_ahead_cases(small, image_bytes);
    for (const salon::test::upload_ahead_case& c : cases) {
        SCOPED_TRACE(c.name);
        stage s;
        // Loaded oldest first: the large one, then a to d.
        s.solid_image("large.png", side, side, red);
        const std::vector<std::string> smalls = {"a.png", "b.png", "c.png", "d.png"};
        std::vector<const engine::texture*> loaded = {s.dir().textures().add_image("large.png")};
        for (const std::string& name : smalls) {
            s.solid_image(name, 50, 50, blue);
            loaded.push_back(s.dir().textures().add_image(name));
        }
        auto r = make_offscreen_renderer();
        ASSERT_TRUE(r);
        engine::sdl::sdl_renderer& drawer = r->drawer();
        std::size_t total = 0;
        for (const std::size_t expected : c.sent) {
            EXPECT_EQ(drawer.upload_ahead(s.dir().textures(), c.limit), expected);
            total += expected;
            // What is up is the newest textures, in order.
            std::size_t up = 0;
            bool newer_missing = false;
            for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
                const bool held = drawer.holds(**it);
                EXPECT_FALSE(held && newer_missing) << (*it)->name << " is up while a newer one is not";
                newer_missing = newer_missing || !held;
                up += held ? (*it)->pixels.byte_count() : 0;
            }
            EXPECT_EQ(up, total);
        }
        EXPECT_EQ(drawer.texture_bytes(), total);
    }
}

}  // namespace
}  // namespace salon_test
