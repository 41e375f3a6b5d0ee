// The renderers' core, through a backend that only writes down what it is asked: which slot holds
// which pixels, and what each drawn quad showed.

#include "support.h"
#include "support/recording_renderer.h"
#include "support/upload_ahead_cases.h"

#include <engine/render/draw_list.h>
#include <engine/render/texture.h>
#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <algorithm>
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

// With the host's time limit, the uploads ahead stop before the one the time left cannot hold, at
// the rate the uploads timed on the host's clock went (the frame's own upload times the first);
// none ends after the limit, whatever is left, and the rate follows a GPU that got slower.
TEST(renderer_core, uploads_ahead_keep_to_the_time_the_host_has_left) {
    constexpr double ms_per_byte = 0.001;  // the made-up GPU: a 32 x 32 image in 4 ms
    constexpr std::size_t small = 32 * 32 * 4;
    constexpr double small_ms = ms_per_byte * small;
    struct limit_case {
        const char* name;
        double left_ms;               // of the frame when the uploads ahead begin
        std::vector<std::size_t> up;  // what each call sends, one frame after another
    };
    const std::vector<limit_case> cases = {
        {"time for two and a half", 2.5 * small_ms, {2 * small, 2 * small, 0}},
        {"time for just one", 1.05 * small_ms, {small, small, small, small, 0}},
        {"not quite one", 0.9 * small_ms, {0, 0}},
        {"the frame is late already", -1.0, {0}},
        // The large one (four times a small one) is the oldest: it goes last, alone.
        {"the four small ones, then the large", 4.5 * small_ms, {4 * small, 4 * small, 0}},
        {"room for everything", 100 * small_ms, {8 * small, 0}},
    };
    for (const limit_case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_test::temp_dir dir;
        dir.image("now.png", 8, 8);
        dir.image("large.png", 64, 64);
        for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
            dir.image(name, 32, 32);
        }
        engine::texture_cache cache(dir.path(), [](std::string_view) {});
        recording_renderer r;
        double now = 0.0;
        double frame_ends = 1000.0;
        r.limit_ahead_by([&] { return frame_ends - now; });
        r.on_upload = [&](const engine::texture& t) {
            now += ms_per_byte * static_cast<double>(t.pixels.byte_count());
        };

        engine::texture* shown = cache.add_image("now.png");
        ASSERT_NE(shown, nullptr);
        r.draw(list_of(*shown, &cache));
        EXPECT_NEAR(r.upload_ms_per_byte(), ms_per_byte, ms_per_byte * 1e-6) << "the frame's own upload was not timed";
        for (const char* name : {"large.png", "a.png", "b.png", "c.png", "d.png"}) {
            ASSERT_NE(cache.add_image(name), nullptr);
        }
        for (const std::size_t expected : c.up) {
            frame_ends = now + c.left_ms;
            EXPECT_EQ(r.upload_ahead(cache, salon::test::unlimited_ahead), expected);
            if (c.left_ms >= 0) {
                EXPECT_LE(now, frame_ends + 1e-9) << "an upload ahead ended after the limit";
            }
        }
    }

    // The GPU four times slower from some frame on: the first upload ahead at the new rate runs
    // past the limit (the rate so far said it fitted), is timed, and from then on none does; an
    // image that no frame's time left can hold waits for the frame that draws it.
    engine_test::temp_dir dir;
    for (const char* name : {"now.png", "a.png", "b.png", "c.png"}) {
        dir.image(name, 32, 32);
    }
    engine::texture_cache cache(dir.path(), [](std::string_view) {});
    recording_renderer r;
    double now = 0.0;
    double frame_ends = 1000.0;
    double rate = ms_per_byte;
    r.limit_ahead_by([&] { return frame_ends - now; });
    r.on_upload = [&](const engine::texture& t) { now += rate * static_cast<double>(t.pixels.byte_count()); };
    engine::texture* first = cache.add_image("now.png");
    ASSERT_NE(first, nullptr);
    r.draw(list_of(*first, &cache));
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        ASSERT_NE(cache.add_image(name), nullptr);
    }
    rate = 4 * ms_per_byte;
    std::vector<std::size_t> sent;
    for (int frame = 0; frame < 3; ++frame) {
        frame_ends = now + 2.5 * small_ms;  // two and a half at the old rate, less than one at the new
        sent.push_back(r.upload_ahead(cache, salon::test::unlimited_ahead));
        if (frame > 0) {
            EXPECT_LE(now, frame_ends) << "frame " << frame << " ran late again";
        }
    }
    EXPECT_EQ(sent, (std::vector<std::size_t>{small, 0, 0}));
    EXPECT_GT(r.upload_ms_per_byte(), 2 * ms_per_byte) << "the rate did not follow";
    EXPECT_LE(r.upload_ms_per_byte(), 4 * ms_per_byte);
}

}  // namespace
