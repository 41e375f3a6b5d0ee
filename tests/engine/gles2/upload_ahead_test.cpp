// Textures uploaded ahead by the GLES2 renderer, after a frame, from a texture cache on a small
// folder of images: the first draw finds their copies, a texture that changed before that draw is
// not drawn stale, each call keeps to its byte limit, and the copies follow the same release rules
// as those the draws made.

#include "gl_fixture.h"

#include "support/fixture_pack.h"
#include "support/upload_ahead_cases.h"

#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gles2_test {
namespace {

constexpr int side = 16;
constexpr std::size_t image_bytes = std::size_t{side} * side * 4U;
constexpr std::size_t unlimited = salon::test::unlimited_ahead;

// Solid RGBA colours as the fixture's PNGs take them.
constexpr std::uint32_t red_png = 0xFF0000FFU;
constexpr std::uint32_t blue_png = 0x0000FFFFU;
constexpr std::uint32_t green_png = 0x00FF00FFU;
constexpr std::uint32_t white_png = 0xFFFFFFFFU;

// The renderer's fixture with a texture cache on a folder of solid images, decoding on first use
// (no workers, as in the browser).
class UploadAhead : public gles2 {
protected:
    void SetUp() override {
        gles2::SetUp();
        cache_ = std::make_unique<engine::texture_cache>(pack_.dir(), [](std::string_view) {});
        cache_->set_preload_workers(0);
    }
    void TearDown() override {
        gles2::TearDown();  // the renderer goes before the cache whose textures it copied
        cache_.reset();
    }

    void image(const std::string& name, int w, int h, std::uint32_t rgba) {
        ASSERT_TRUE(salon::testing::write_png(pack_.dir() / name, w, h, rgba));
    }
    // `t` over the whole output, in a list of the cache's.
    draw_list whole(const texture& t) const { return list_of({quad(t, 0, 0, out_w, out_h)}, cache_.get()); }
    // The first texture over the left half, the second over the right.
    draw_list halves(const texture& left, const texture& right) const {
        return list_of({quad(left, 0, 0, out_w / 2.0F, out_h), quad(right, out_w / 2.0F, 0, out_w / 2.0F, out_h)},
                       cache_.get());
    }

    salon::testing::fixture_pack pack_;
    std::unique_ptr<engine::texture_cache> cache_;
};

// The next screen's images, loaded while the current one runs, go up ahead; its first frame draws
// them from those copies, uploading nothing. A copy uploaded ahead outlasts the idle frames while
// its screen has not come yet; once drawn and left for the idle frames it goes, and it is not sent
// up ahead again though the cache still holds its pixels.
TEST_F(UploadAhead, TheFirstDrawUsesTheCopiesAndTheyFollowTheReleaseRules) {
    image("now.png", side, side, red_png);
    image("next.png", side, side, blue_png);
    image("next_frame.png", 4, 4, white_png);
    renderer_->set_idle_frames(3);
    const texture& now = *cache_->add_image("now.png");
    EXPECT_EQ(renderer_->upload_ahead(*cache_, unlimited), 0U) << "the renderer is not ready before its first draw";

    EXPECT_TRUE(near(at(shoot(whole(now)), 32, 24), red));
    EXPECT_EQ(renderer_->upload_ahead(*cache_, unlimited), 0U) << "what was drawn is up already";

    const texture& next = *cache_->add_image("next.png");
    const texture& next_frame = *cache_->add_image("next_frame.png");
    EXPECT_EQ(renderer_->upload_ahead(*cache_, unlimited), image_bytes + 4 * 4 * 4);
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_TRUE(near(at(shoot(whole(now)), 32, 24), red));
        EXPECT_EQ(renderer_->upload_ahead(*cache_, unlimited), 0U);
    }
    EXPECT_TRUE(renderer_->holds(next)) << "released as idle before its screen could draw it";
    EXPECT_EQ(renderer_->texture_bytes(), cache_->bytes());

    const engine::image first = shoot(halves(next, next_frame));
    EXPECT_EQ(renderer_->last_frame().uploads, 0U) << "the first draw uploaded again";
    EXPECT_TRUE(near(at(first, 8, 24), blue)) << at(first, 8, 24);
    EXPECT_TRUE(near(at(first, 56, 24), white)) << at(first, 56, 24);

    for (int frame = 0; frame < 4; ++frame) {
        renderer_->draw(halves(next, next_frame));
        EXPECT_EQ(renderer_->upload_ahead(*cache_, unlimited), 0U) << "an idle copy was sent up ahead again";
    }
    ASSERT_FALSE(now.pixels.empty()) << "the cache keeps the screen before";
    EXPECT_FALSE(renderer_->holds(now));
    EXPECT_TRUE(near(at(shoot(whole(now)), 32, 24), red));
    EXPECT_EQ(renderer_->last_frame().uploads, 1U) << "drawn again, it uploads anew";
    EXPECT_EQ(renderer_->ahead_bytes(), image_bytes + 4 * 4 * 4);
    EXPECT_TRUE(warnings_.empty());
}

// A texture uploaded ahead that the cache reloads, or lets go of and decodes again, before its
// first draw shows its new pixels, whether the next frame draws it at once or another upload ahead
// comes first (which sends the new pixels up); its old copy is neither drawn nor kept.
TEST_F(UploadAhead, ATextureChangedBeforeItsFirstDrawIsNotDrawnStale) {
    enum class change { reloaded, let_go_and_decoded_again };
    struct case_ {
        const char* name;
        change what;
        bool ahead_again;  // an upload ahead between the change and the first draw
    };
    const std::vector<case_> cases = {
        {"reloaded, drawn at once", change::reloaded, false},
        {"reloaded, uploaded ahead again", change::reloaded, true},
        {"let go and decoded again, drawn at once", change::let_go_and_decoded_again, false},
        {"let go and decoded again, uploaded ahead again", change::let_go_and_decoded_again, true},
    };
    const std::vector<std::string> others = {"other_0.png", "other_1.png", "other_2.png"};
    image("shown.png", 2, 2, white_png);
    for (const std::string& name : others) {
        image(name, side, side, blue_png);
    }
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        cache_ = std::make_unique<engine::texture_cache>(pack_.dir(), [](std::string_view) {});
        cache_->set_preload_workers(0);
        cache_->set_budget(3 * image_bytes + 2 * 2 * 4);
        image("swatch.png", side, side, red_png);
        const texture& shown = *cache_->add_image("shown.png");
        renderer_->draw(whole(shown));
        const texture& swatch = *cache_->add_image("swatch.png");
        ASSERT_EQ(renderer_->upload_ahead(*cache_, unlimited), image_bytes);
        ASSERT_TRUE(renderer_->holds(swatch));

        image("swatch.png", side, side, green_png);
        if (c.what == change::reloaded) {
            cache_->reload_all();
        } else {
            // Two scenes on, a screen that shows the white one and the others takes the swatch's
            // room; two more on, the swatch comes back in the others' room.
            const auto screen = [&](const std::vector<std::string>& names) {
                cache_->scene_changed();
                cache_->scene_changed();
                cache_->add_image("shown.png");
                for (const std::string& name : names) {
                    cache_->add_image(name);
                }
            };
            screen(others);
            ASSERT_TRUE(swatch.pixels.empty()) << "the others should have taken the swatch's room";
            renderer_->upload_ahead(*cache_, 0);
            EXPECT_FALSE(renderer_->holds(swatch));
            EXPECT_EQ(renderer_->texture_bytes(), 2U * 2U * 4U) << "a copy of pixels the cache let go of is kept";
            screen({"swatch.png"});
            ASSERT_FALSE(swatch.pixels.empty());
        }
        EXPECT_FALSE(renderer_->holds(swatch));
        if (c.ahead_again) {
            EXPECT_GE(renderer_->upload_ahead(*cache_, unlimited), image_bytes);
            EXPECT_TRUE(renderer_->holds(swatch));
        }
        const engine::image shot = shoot(whole(swatch));
        EXPECT_TRUE(near(at(shot, 32, 24), green)) << at(shot, 32, 24);
        EXPECT_EQ(renderer_->last_frame().uploads, c.ahead_again ? 0U : 1U);
        EXPECT_TRUE(renderer_->holds(swatch));
    }
    EXPECT_TRUE(warnings_.empty());
}

// Each call sends up the newest textures first and stops before the one that would go past its
// limit (the shared table of cases).
TEST_F(UploadAhead, EachCallKeepsToItsByteLimitNewestFirst) {
    constexpr std::size_t small = std::size_t{8} * 8 * 4U;
    const auto cases = salon::test::upload_ahead_cases(small, image_bytes);
    image("large.png", side, side, red_png);
    const std::vector<std::string> smalls = {"a.png", "b.png", "c.png", "d.png"};
    for (const std::string& name : smalls) {
        image(name, 8, 8, blue_png);
    }
    const texture& shown = tx_.solid(2, 2, white);  // the host's own: the cache does not list it
    for (const salon::test::upload_ahead_case& c : cases) {
        SCOPED_TRACE(c.name);
        cache_ = std::make_unique<engine::texture_cache>(pack_.dir(), [](std::string_view) {});
        cache_->set_preload_workers(0);
        renderer_->draw(list_of({quad(shown, 0, 0, 2, 2)}, cache_.get()));
        // Asked for first from d back to the large one, with no room for any (each is left out, to
        // be decoded when asked again), then decoded oldest first: the large one, then a to d. So
        // the order the cache keeps them in is not the order of their loads.
        cache_->set_budget(1);
        cache_->add_image("large.png");
        for (auto it = smalls.rbegin(); it != smalls.rend(); ++it) {
            cache_->add_image(*it);
        }
        cache_->set_budget(engine::texture_cache::default_budget_bytes);
        std::vector<const texture*> loaded = {cache_->add_image("large.png")};
        for (const std::string& name : smalls) {
            loaded.push_back(cache_->add_image(name));
        }
        std::size_t total = 0;
        for (const std::size_t expected : c.sent) {
            EXPECT_EQ(renderer_->upload_ahead(*cache_, c.limit), expected);
            total += expected;
            // What is up is the newest textures, in order.
            std::size_t up = 0;
            bool newer_missing = false;
            for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
                const bool held = renderer_->holds(**it);
                EXPECT_FALSE(held && newer_missing) << (*it)->name << " is up while a newer one is not";
                newer_missing = newer_missing || !held;
                up += held ? (*it)->pixels.byte_count() : 0;
            }
            EXPECT_EQ(up, total);
        }
        EXPECT_EQ(renderer_->texture_bytes(), total + 2U * 2U * 4U);
    }
}

}  // namespace
}  // namespace gles2_test
