// The makeover's reward burst on the generated pack, measured on screenshots: soft gold and white
// sparkles that open out round the girl's face. A dense clump of dark-rimmed red stars over her
// eyes and nose (the fault this guards) changes the face itself, in red and in dark pixels.

#include "pack_screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct burst_on_screen {
    int over_face = 0;  // changed pixels inside the face's oval
    int round_it = 0;   // changed pixels outside it, above the tool shelf
    int darker = 0;     // of all, darker than the calm frame by 70 of 255 in luminance or more
    int red = 0;        // of all, red or orange: green below 0.6 of red
};

double luminance(const unsigned char* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

// The face's oval round (409, 524) in screenshot pixels (origin top left), 200 wide and 250 high
// each way: her cheeks, brows and chin.
void measure(const engine::image& burst, const engine::image& calm, burst_on_screen& m) {
    for (int y = 0; y < 854; ++y) {
        for (int x = 0; x < burst.width; ++x) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(burst.width) + static_cast<std::size_t>(x)) * 4;
            const unsigned char* b = &burst.rgba[i];
            const unsigned char* c = &calm.rgba[i];
            if (std::max({std::abs(b[0] - c[0]), std::abs(b[1] - c[1]), std::abs(b[2] - c[2])}) < 40)
                continue;
            const double dx = (x - 409) / 200.0;
            const double dy = (y - 524) / 250.0;
            ++(dx * dx + dy * dy <= 1 ? m.over_face : m.round_it);
            m.darker += luminance(b) <= luminance(c) - 70;
            m.red += b[1] * 10 < b[0] * 6;
        }
    }
}

TEST(reward_sparkles_on_the_pack, open_out_round_the_face_in_gold_and_white) {
    // A tap on the steamer earns the reward; the burst 0.4 s and 0.6 s on, then the calm face.
    const auto shots = salon::testing::pack_screenshots(
        "wait 12.6\ntap 657 405\nwait 1.5\ntap 590 397\nwait 1\ntap 192 773\nwait 2\n"
        "tap 710 191\nframes 18\ntap 240 100\nframes 23\nshot\nframes 12\nshot\nwait 2\nshot\n");
    ASSERT_EQ(shots.size(), 3u);
    burst_on_screen m;
    measure(shots[0], shots[2], m);
    measure(shots[1], shots[2], m);
    const int changed = m.over_face + m.round_it;
    EXPECT_GT(m.round_it, 20000) << "the sparkles fill the room round her face";
    EXPECT_GE(m.round_it, 3 * m.over_face) << "round the face, not over it";
    EXPECT_LE(m.darker, changed / 20) << "no dark rims";
    EXPECT_LE(m.red, changed / 20) << "gold and white, not red and orange";
}

}  // namespace
