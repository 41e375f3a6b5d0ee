// The blocks of decoded pixels: large ones freed are kept for the next images up to a bound, cut and
// joined without two owners ever sharing a byte, given back when the texture cache is idle, made
// ready for the first large image, and never shared by two engines.

#include "support.h"

#include <engine/images/png_decoder.h>
#include <engine/render/texture.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kib = 1024;

struct block {
    std::uint8_t* at;
    std::size_t bytes;
};

block allocate(engine::pixel_pool& pool, std::size_t bytes, std::uint8_t fill) {
    auto* p = static_cast<std::uint8_t*>(pool.allocate(bytes));
    std::memset(p, fill, bytes);
    return {p, bytes};
}

void release(engine::pixel_pool& pool, const block& b) { pool.free(b.at, b.bytes); }

bool filled_with(const block& b, std::uint8_t fill) {
    return std::all_of(b.at, b.at + b.bytes, [fill](std::uint8_t v) { return v == fill; });
}

TEST(pixel_memory, the_large_blocks_freed_last_are_kept_up_to_the_bound_and_small_ones_never) {
    engine::pixel_pool pool;
    release(pool, allocate(pool, 16 * kib, 1));  // from the heap: nothing kept
    EXPECT_EQ(pool.figures().pooled, 0U);

    const block background = allocate(pool, 3 * 1024 * kib, 7);
    std::vector<block> buttons;
    for (int i = 0; i < 6; ++i) {
        buttons.push_back(allocate(pool, 1024 * kib, static_cast<std::uint8_t>(i)));
    }
    pool.reset_peak();
    for (const block& b : buttons) {
        release(pool, b);
    }
    const engine::pixel_memory_figures kept = pool.figures();
    EXPECT_EQ(kept.live, 3 * 1024 * kib);
    EXPECT_EQ(kept.pooled, engine::pixel_pool::default_kept_most) << "the last four of the six";
    EXPECT_GE(kept.peak, 9 * 1024 * kib) << "the peak counts what was held, kept blocks too";

    // Freed into a full pool, the background is kept: older blocks make room for it.
    release(pool, background);
    const std::size_t with_background = pool.figures().pooled;
    EXPECT_LE(with_background, engine::pixel_pool::default_kept_most);
    const block again = allocate(pool, 3 * 1024 * kib, 9);
    EXPECT_EQ(with_background - pool.figures().pooled, 3 * 1024 * kib) << "taken from what was kept";
    release(pool, again);
    pool.release();
    EXPECT_EQ(pool.figures().pooled, 0U);
    EXPECT_EQ(pool.figures().live, 0U);
}

TEST(pixel_memory, blocks_cut_from_a_kept_one_never_overlap_and_join_again_when_freed) {
    engine::pixel_pool pool;
    release(pool, allocate(pool, 1024 * kib, 0xAB));
    ASSERT_EQ(pool.figures().pooled, 1024 * kib);

    // Three owners of pieces of it, each writing its own pattern: none sees another's.
    const block a = allocate(pool, 256 * kib, 1);
    const block b = allocate(pool, 100 * kib + 10, 2);  // not whole pages: the rest of its last page is its own
    const block c = allocate(pool, 256 * kib, 3);
    EXPECT_TRUE(filled_with(a, 1));
    EXPECT_TRUE(filled_with(b, 2));
    EXPECT_TRUE(filled_with(c, 3));
    EXPECT_LT(pool.figures().pooled, 1024 * kib - 600 * kib) << "all three were cut from the kept block";

    release(pool, b);
    release(pool, a);
    release(pool, c);
    EXPECT_EQ(pool.figures().pooled, 1024 * kib);
    const block whole = allocate(pool, 1024 * kib, 4);  // the pieces joined again: one block holds it
    EXPECT_EQ(pool.figures().pooled, 0U);
    EXPECT_TRUE(filled_with(whole, 4));
    release(pool, whole);
}

TEST(pixel_memory, the_kept_blocks_go_back_when_the_texture_cache_is_idle_or_gone) {
    for (const int workers : {0, 2}) {
        SCOPED_TRACE(::testing::Message() << workers << " workers");
        std::shared_ptr<engine::pixel_pool> pool;
        {
            engine_test::harness h;
            h.dir().textures().set_preload_workers(workers);
            h.scene();
            engine::pixel_pool& own = h.dir().textures().pixel_memory();
            release(own, allocate(own, 512 * kib, 1));
            EXPECT_EQ(own.figures().pooled, 512 * kib);
            h.frames(1);  // nothing is being decoded
            EXPECT_EQ(own.figures().pooled, 0U);
            release(own, allocate(own, 512 * kib, 1));
            pool = h.dir().textures().blank_image().rgba.get_allocator().pool;
        }
        EXPECT_EQ(pool->figures().pooled, 0U) << "the cache went";
        EXPECT_EQ(pool->figures().live, 0U);
    }
}

// Two engines in one process: what one keeps, the other never takes, and one trimming or going
// leaves the other's pixels whole.
TEST(pixel_memory, two_engines_share_no_pixel_block) {
    auto first = std::make_unique<engine_test::harness>();
    engine_test::harness second;
    first->assets.image("big.png", 256, 256, 0x11223344U);
    second.assets.image("big.png", 256, 256, 0x55667788U);
    engine::texture_cache& one = first->dir().textures();
    engine::texture_cache& two = second.dir().textures();
    one.set_preload_workers(0);
    two.set_preload_workers(0);

    release(one.pixel_memory(), allocate(one.pixel_memory(), 512 * kib, 0xEE));  // kept by the first
    ASSERT_EQ(one.pixel_memory().figures().pooled, 512 * kib);
    const engine::texture* t = two.add_image("big.png");
    ASSERT_EQ(t->pixels.width, 256);
    EXPECT_EQ(one.pixel_memory().figures().pooled, 512 * kib) << "the second took the first's block";
    EXPECT_EQ(two.pixel_memory().figures().live, engine::png_decoding_bytes(256, 256)) << "what its decode took";

    one.pixel_memory().release();  // the first trims, then goes, its blocks unmapped
    first.reset();
    const std::vector<std::uint8_t> colour = {0x55, 0x66, 0x77, 0x88};
    bool whole = true;
    for (std::size_t i = 0; i < t->pixels.byte_count(); ++i) {
        whole = whole && t->pixels.rgba[i] == colour[i % 4];
    }
    EXPECT_TRUE(whole);
}

// Pixel memory made ready as the cache starts is what its first large image is decoded into, when
// it is sized as a decode takes it: the RGBA rows and a filter byte each.
TEST(pixel_memory, the_first_large_image_is_decoded_into_the_memory_made_ready_for_it) {
    struct row {
        const char* what;
        std::size_t prepared;
        bool taken;
    };
    const row rows[] = {
        {"sized as the decode takes it", engine::png_decoding_bytes(256, 256), true},
        {"the pixels alone: short of the filter bytes", std::size_t{256} * 256 * 4, false},
        {"none", 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        engine::image_settings settings;
        settings.prepared_pixel_bytes = r.prepared;
        settings.preload_workers = 0;
        engine_test::harness h({}, settings);
        h.assets.image("big.png", 256, 256);
        engine::pixel_pool& pool = h.dir().textures().pixel_memory();
        const std::size_t ready = pool.figures().pooled;
        EXPECT_EQ(ready > 0, r.prepared > 0);
        EXPECT_GE(ready, r.prepared);
        const engine::texture* t = h.dir().textures().add_image("big.png");
        ASSERT_EQ(t->pixels.byte_count(), std::size_t{256} * 256 * 4);
        EXPECT_EQ(pool.figures().pooled, r.taken ? 0U : ready);
    }
}

}  // namespace
