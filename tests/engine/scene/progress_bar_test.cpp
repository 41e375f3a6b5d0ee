/*
 * Checks which rectangle of its sprite a progress bar of type bar shows for a given percentage,
 * midpoint and change rate. Both tests build the bar over a 200 x 40 image and compare
 * shown_rect() with a table, one varying the percentage, the other the direction. The bar is kept
 * from row to row, so a row has to set whatever the row before it changed.
 */
#include "support.h"

#include <engine/progress_bar.h>
#include <engine/sprite.h>

#include <limits>

namespace {

using engine::rect;
using engine_test::harness;

TEST(progress_bar, a_bar_growing_upwards_shows_the_bottom_part_at_full_width) {
    harness h;
    h.assets.image("meter.png", 200, 40);
    auto bar = engine::progress_bar::create(h.dir(), engine::sprite::create(h.dir(), "meter.png"));
    bar->set_type(engine::progress_bar::bar_type::bar);
    // A rate of 0 in x keeps the width full, and midpoint y 0 pins the shown part to the bottom.
    // The height alone follows the percentage: 12.5 % of 40 is 5.
    bar->set_midpoint({1, 0});
    bar->set_bar_change_rate({0, 1});
    EXPECT_EQ(bar->content_size(), (engine::size{200, 40}));
    struct row {
        float percentage;
        float stored;
        float shown_height;
    };
    static constexpr row rows[] = {
        {0, 0, 0},
        {50, 50, 20},
        {90, 90, 36},
        {100, 100, 40},
        {-10, 0, 0},
        {150, 100, 40},
        {12.5F, 12.5F, 5},
        {std::numeric_limits<float>::infinity(), 100, 40},
        {-std::numeric_limits<float>::infinity(), 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.percentage << " %");
        bar->set_percentage(r.percentage);
        // The NaN row can pass only if 0 was really stored, since NaN is unequal even to itself.
        EXPECT_EQ(bar->percentage(), r.stored);
        const rect shown = bar->shown_rect();
        EXPECT_FLOAT_EQ(shown.origin.x, 0);
        EXPECT_FLOAT_EQ(shown.origin.y, 0);
        EXPECT_FLOAT_EQ(shown.extent.width, 200);
        EXPECT_NEAR(shown.extent.height, r.shown_height, 1e-4);
    }
}

TEST(progress_bar, other_midpoints_and_rates_grow_from_their_side) {
    harness h;
    h.assets.image("meter.png", 200, 40);
    auto bar = engine::progress_bar::create(h.dir(), engine::sprite::create(h.dir(), "meter.png"));
    bar->set_percentage(25);
    struct row {
        const char* what;
        engine::point midpoint;
        engine::point rate;
        rect shown;
    };
    // The midpoint shares out the hidden part: at 25 % the width is 50, 150 stay hidden, and the
    // origin is 150 times midpoint x, so 0, 75 or 150.
    static constexpr row rows[] = {
        {"rightwards from the left", {0, 0.5F}, {1, 0}, {{0, 0}, {50, 40}}},
        {"leftwards from the right", {1, 0.5F}, {1, 0}, {{150, 0}, {50, 40}}},
        {"downwards from the top", {0.5F, 1}, {0, 1}, {{0, 30}, {200, 10}}},
        {"out from the centre", {0.5F, 0.5F}, {1, 1}, {{75, 15}, {50, 10}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        bar->set_midpoint(r.midpoint);
        bar->set_bar_change_rate(r.rate);
        const rect shown = bar->shown_rect();
        EXPECT_NEAR(shown.origin.x, r.shown.origin.x, 1e-4);
        EXPECT_NEAR(shown.origin.y, r.shown.origin.y, 1e-4);
        EXPECT_NEAR(shown.extent.width, r.shown.extent.width, 1e-4);
        EXPECT_NEAR(shown.extent.height, r.shown.extent.height, 1e-4);
    }
}

}  // namespace
