// The bands around the picture as quads of the draw list: they cover the output outside the
// viewport and never reach into the picture, whatever the output's shape.

#include "bands/band_pattern.h"

#include <engine/render/draw_list.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct box {
    float x0, y0, x1, y1;
};

// Starts from the first corner and widens over the rest, so neither the order of the corners nor a
// rotation matters; a tilted quad gets the upright box that encloses it.
box box_of(const engine::draw_quad& q) {
    box b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const engine::point& p : q.corners) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

TEST(Bands, LieAroundThePictureAndNeverInIt) {
    struct case_ {
        int w, h;
        engine::pixel_rect viewport;
        double scale;
    };
    // Each viewport is x, y, width, height in output pixels. In the first case 1080 / 768 gives
    // the scale 1.40625, and 1024 of those units make the 1440 rows, which leaves 240 above and
    // 240 below.
    const std::vector<case_> cases = {
        {1080, 1920, {0, 240, 1080, 1440}, 1.40625},
        {1024, 768, {224, 0, 576, 768}, 0.75},
        {2000, 1024, {616, 0, 768, 1024}, 1.0},
        {300, 1000, {0, 305, 300, 390}, 0.390625},  // dots and shadows at their smallest
    };
    // One pattern object serves every case, so whatever it keeps from one output size must not
    // spoil the next.
    salon::bands::band_pattern bands;
    for (const case_& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::draw_list list;
        list.output_width = c.w;
        list.output_height = c.h;
        list.viewport = c.viewport;
        list.scale = c.scale;
        bands.add_to(list);
        ASSERT_FALSE(list.backdrop.empty());
        EXPECT_TRUE(list.quads.empty());
        const engine::pixel_rect& p = c.viewport;
        double covered = 0;
        for (const engine::draw_quad& q : list.backdrop) {
            ASSERT_NE(q.image, nullptr);
            EXPECT_GE(q.src_x, 0.0F);
            EXPECT_GE(q.src_y, 0.0F);
            EXPECT_LE(q.src_x + q.src_w, static_cast<float>(q.image->width()) + 1e-3F);
            EXPECT_LE(q.src_y + q.src_h, static_cast<float>(q.image->height()) + 1e-3F);
            const box b = box_of(q);
            // The comparisons are strict, so a quad may share an edge with the picture: in the
            // first case one that ends at y = 240 passes, one that ends at 241 fails.
            const bool in_picture = b.x0 < static_cast<float>(p.x + p.width) && b.x1 > static_cast<float>(p.x) &&
                                    b.y0 < static_cast<float>(p.y + p.height) && b.y1 > static_cast<float>(p.y);
            EXPECT_FALSE(in_picture) << "a quad from (" << b.x0 << ", " << b.y0 << ") to (" << b.x1 << ", " << b.y1
                                     << ") reaches into the picture";
            // Only the gradients count towards the area, as other quads would add to the sum. The
            // first case needs 1080 x 1920 - 1080 x 1440 = 518400, two bands of 1080 x 240.
            if (q.image->name == "(band gradient)") {
                covered += (b.x1 - b.x0) * (b.y1 - b.y0);
            }
        }
        EXPECT_DOUBLE_EQ(covered, static_cast<double>(c.w) * c.h - static_cast<double>(p.width) * p.height)
            << "the gradients cover the bands whole";
    }
}

TEST(Bands, NoneWhenThePictureFillsTheOutputOrThereIsNone) {
    salon::bands::band_pattern bands;
    // The second viewport is all zeros: no picture yet, so the whole output lies outside it, and
    // still no band may be drawn.
    for (const engine::pixel_rect& vp : {engine::pixel_rect{0, 0, 768, 1024}, engine::pixel_rect{}}) {
        engine::draw_list list;
        list.output_width = 768;
        list.output_height = 1024;
        list.viewport = vp;
        bands.add_to(list);
        EXPECT_TRUE(list.backdrop.empty());
    }
}

}  // namespace
