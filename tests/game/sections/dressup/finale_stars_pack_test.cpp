// The dress-up finale's star shower on the generated pack, measured on screenshots: the stars show
// on the pale striped wall in strong colours with a darker rim. Pale stars of a light tint (the
// fault this guards) change as many pixels, but hardly any of them in a strong colour, and few
// darker than the wall.

#include "pack_screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct shower_on_wall {
    int changed = 0;  // wall pixels a star covers
    int strong = 0;   // of them, in a strong colour (saturation 0.45 or more)
    int darker = 0;   // of them, darker than the wall by 70 of 255 in luminance or more
};

double luminance(const unsigned char* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

// The wall left and right of the doll, under the top buttons and above the games button, in
// screenshot pixels (origin top left).
shower_on_wall measure(const engine::image& stars, const engine::image& wall) {
    shower_on_wall m;
    for (int y = 200; y < 860; ++y) {
        for (int x = 0; x < stars.width; ++x) {
            if (x > 250 && x < 540)
                continue;
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(stars.width) + static_cast<std::size_t>(x)) * 4;
            const unsigned char* s = &stars.rgba[i];
            const unsigned char* w = &wall.rgba[i];
            const int d = std::max({std::abs(s[0] - w[0]), std::abs(s[1] - w[1]), std::abs(s[2] - w[2])});
            if (d < 40)
                continue;
            ++m.changed;
            const int hi = std::max({s[0], s[1], s[2]});
            const int lo = std::min({s[0], s[1], s[2]});
            m.strong += hi > 0 && (hi - lo) * 100 >= 45 * hi;
            m.darker += luminance(s) <= luminance(w) - 70;
        }
    }
    return m;
}

TEST(finale_stars_on_the_pack, read_on_the_wall_in_strong_colours_with_a_darker_rim) {
    // The finale 2 s in, with its shower at its fullest, then once every star has fallen.
    const auto shots = salon::testing::pack_screenshots(
        "wait 12.6\ntap 657 405\nwait 1.5\ntap 590 397\nwait 1.5\ntap 376 348\nwait 2\n"
        "tap 708 880\nwait 2\nshot\nwait 5\nshot\n");
    ASSERT_EQ(shots.size(), 2u);
    const engine::image& stars = shots[0];
    const engine::image& wall = shots[1];
    const shower_on_wall m = measure(stars, wall);
    ASSERT_GT(m.changed, 5000) << "the stars cover a good part of the wall";
    EXPECT_GE(m.strong, m.changed * 2 / 5) << "in strong colours, not pastel";
    EXPECT_GE(m.darker, m.changed * 9 / 20) << "with a rim or halo darker than the wall";
}

}  // namespace
