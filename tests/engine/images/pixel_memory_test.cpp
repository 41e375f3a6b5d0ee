// The blocks of decoded pixels: large ones freed are kept for the next images up to a bound, cut and
// joined without two owners ever sharing a byte, and given back when the texture cache is idle.

#include "support.h"

#include <engine/render/texture.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kib = 1024;

struct block {
    std::uint8_t* at;
    std::size_t bytes;
};

block allocate(std::size_t bytes, std::uint8_t fill) {
    auto* p = static_cast<std::uint8_t*>(engine::allocate_pixel_memory(bytes));
    std::memset(p, fill, bytes);
    return {p, bytes};
}

void release(const block& b) { engine::free_pixel_memory(b.at, b.bytes); }

bool filled_with(const block& b, std::uint8_t fill) {
    return std::all_of(b.at, b.at + b.bytes, [fill](std::uint8_t v) { return v == fill; });
}

TEST(pixel_memory, the_large_blocks_freed_last_are_kept_up_to_the_bound_and_small_ones_never) {
    engine::release_pooled_pixel_memory();
    const std::size_t live = engine::pixel_memory().live;
    release(allocate(16 * kib, 1));  // from the heap: nothing kept
    EXPECT_EQ(engine::pixel_memory().pooled, 0U);

    const block background = allocate(3 * 1024 * kib, 7);
    std::vector<block> buttons;
    for (int i = 0; i < 6; ++i) {
        buttons.push_back(allocate(1024 * kib, static_cast<std::uint8_t>(i)));
    }
    engine::reset_pixel_memory_peak();
    for (const block& b : buttons) {
        release(b);
    }
    const engine::pixel_memory_figures kept = engine::pixel_memory();
    EXPECT_EQ(kept.live, live + 3 * 1024 * kib);
    EXPECT_EQ(kept.pooled, engine::pooled_pixel_bytes_most) << "the last four of the six";
    EXPECT_GE(kept.peak, live + 9 * 1024 * kib) << "the peak counts what was held, kept blocks too";

    // Freed into a full pool, the background is kept: older blocks make room for it.
    release(background);
    const std::size_t with_background = engine::pixel_memory().pooled;
    EXPECT_LE(with_background, engine::pooled_pixel_bytes_most);
    const block again = allocate(3 * 1024 * kib, 9);
    EXPECT_EQ(with_background - engine::pixel_memory().pooled, 3 * 1024 * kib) << "taken from what was kept";
    release(again);
    engine::release_pooled_pixel_memory();
    EXPECT_EQ(engine::pixel_memory().pooled, 0U);
    EXPECT_EQ(engine::pixel_memory().live, live);
}

TEST(pixel_memory, blocks_cut_from_a_kept_one_never_overlap_and_join_again_when_freed) {
    engine::release_pooled_pixel_memory();
    release(allocate(1024 * kib, 0xAB));
    ASSERT_EQ(engine::pixel_memory().pooled, 1024 * kib);

    // Three owners of pieces of it, each writing its own pattern: none sees another's.
    const block a = allocate(256 * kib, 1);
    const block b = allocate(100 * kib + 10, 2);  // not whole pages: the rest of its last page is its own
    const block c = allocate(256 * kib, 3);
    EXPECT_TRUE(filled_with(a, 1));
    EXPECT_TRUE(filled_with(b, 2));
    EXPECT_TRUE(filled_with(c, 3));
    EXPECT_LT(engine::pixel_memory().pooled, 1024 * kib - 600 * kib) << "all three were cut from the kept block";

    release(b);
    release(a);
    release(c);
    EXPECT_EQ(engine::pixel_memory().pooled, 1024 * kib);
    const block whole = allocate(1024 * kib, 4);  // the pieces joined again: one block holds it
    EXPECT_EQ(engine::pixel_memory().pooled, 0U);
    EXPECT_TRUE(filled_with(whole, 4));
    release(whole);
    engine::release_pooled_pixel_memory();
}

TEST(pixel_memory, the_kept_blocks_go_back_when_the_texture_cache_is_idle_or_gone) {
    for (const int workers : {0, 2}) {
        SCOPED_TRACE(::testing::Message() << workers << " workers");
        {
            engine_test::harness h;
            h.dir().textures().set_preload_workers(workers);
            h.scene();
            release(allocate(512 * kib, 1));
            EXPECT_EQ(engine::pixel_memory().pooled, 512 * kib);
            h.frames(1);  // nothing is being decoded
            EXPECT_EQ(engine::pixel_memory().pooled, 0U);
            release(allocate(512 * kib, 1));
        }
        EXPECT_EQ(engine::pixel_memory().pooled, 0U) << "the cache went";
    }
}

}  // namespace
