// The renderers' core, through a backend that only writes down what it is asked: which slot holds
// which pixels, and what each drawn quad showed.

#include "support/recording_renderer.h"

#include <engine/render/draw_list.h>
#include <engine/render/texture.h>
#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using salon::testing::recording_renderer;

// A texture of 2 x 2 pixels of one byte value, with a generation of its own.
void paint(engine::texture& t, std::uint8_t value) {
    t.name = "swatch " + std::to_string(value);
    t.pixels.width = t.pixels.height = 2;
    t.pixels.rgba.assign(16, value);
    t.generation = engine::new_texture_generation();
}

engine::draw_list list_of(const engine::texture& t, const engine::texture_cache* cache) {
    engine::draw_list list;
    list.output_width = list.output_height = 8;
    list.viewport = {0, 0, 8, 8};
    list.textures = cache;
    engine::draw_quad q;
    q.image = &t;
    q.src_w = q.src_h = 2;
    q.corners = {{{0, 0}, {8, 0}, {8, 8}, {0, 8}}};
    list.quads.push_back(q);
    return list;
}

// A cache gone and a new one made at its address, with a texture at the address of the old one's:
// the frame shows the new pixels, never a copy of the old ones, and the old copy is not kept.
TEST(renderer_core, a_new_cache_at_a_dead_caches_address_never_shows_the_old_pixels) {
    const std::filesystem::path nowhere = std::filesystem::temp_directory_path() / "salon-no-such-folder";
    std::optional<engine::texture_cache> cache;
    std::optional<engine::texture> t;  // the same address for both textures
    recording_renderer r;

    cache.emplace(nowhere, [](std::string_view) {});
    const engine::texture_cache* first_cache = &*cache;
    t.emplace();
    paint(*t, 10);
    r.draw(list_of(*t, &*cache));
    EXPECT_EQ(r.shown, std::vector<std::uint8_t>{10});

    t.reset();
    cache.reset();
    cache.emplace(nowhere, [](std::string_view) {});
    ASSERT_EQ(&*cache, first_cache);
    t.emplace();
    paint(*t, 20);
    for (int frame = 0; frame < 2; ++frame) {
        r.draw(list_of(*t, &*cache));
        EXPECT_EQ(r.shown, std::vector<std::uint8_t>{20}) << "frame " << frame;
        EXPECT_EQ(r.texture_count(), 1U);
        EXPECT_TRUE(r.holds(*t));
    }
    EXPECT_TRUE(r.warnings.empty());
}

// The requests a frame's list carries: a copy made once, updated in its slot when its texture's
// pixels change, let go of when they are gone, and nothing asked for a frame that changes nothing.
TEST(renderer_core, the_list_carries_what_the_backend_does_to_each_copy) {
    engine::texture t;
    paint(t, 1);
    recording_renderer r;
    engine::draw_list list = list_of(t, nullptr);

    r.draw(list);
    ASSERT_EQ(list.requests.size(), 1U);
    EXPECT_EQ(list.requests[0].state, engine::texture_state::to_create);
    const std::uint32_t slot = list.requests[0].slot;
    EXPECT_EQ(list.quads[0].slot, slot);

    r.draw(list);
    EXPECT_TRUE(list.requests.empty()) << "drawn again, nothing to do";
    EXPECT_EQ(r.frame_uploads(), 0U);

    paint(t, 2);
    r.draw(list);
    ASSERT_EQ(list.requests.size(), 1U);
    EXPECT_EQ(list.requests[0].state, engine::texture_state::to_update);
    EXPECT_EQ(list.requests[0].slot, slot) << "updated in its own slot";
    EXPECT_EQ(r.shown, std::vector<std::uint8_t>{2});

    t.pixels = {};
    ++t.generation;
    r.draw(list);
    ASSERT_EQ(list.requests.size(), 1U);
    EXPECT_EQ(list.requests[0].state, engine::texture_state::to_destroy);
    EXPECT_TRUE(r.shown.empty());
    EXPECT_EQ(r.texture_count(), 0U);
    EXPECT_EQ((std::vector{r.creates, r.updates, r.destroys}), (std::vector{1, 1, 1}));
}

// A texture whose bytes are fewer than its size is not sent up: said once, not drawn, not tried
// again while it keeps those pixels.
TEST(renderer_core, pixels_fewer_than_the_size_are_refused_once) {
    engine::texture t;
    paint(t, 7);
    t.pixels.rgba.resize(8);
    recording_renderer r;
    for (int frame = 0; frame < 3; ++frame) {
        r.draw(list_of(t, nullptr));
        EXPECT_TRUE(r.shown.empty());
    }
    EXPECT_EQ(r.creates, 0);
    ASSERT_EQ(r.warnings.size(), 1U);
    EXPECT_NE(r.warnings[0].find("fewer pixels than its size"), std::string::npos) << r.warnings[0];
}

}  // namespace
