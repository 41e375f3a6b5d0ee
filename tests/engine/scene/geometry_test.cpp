/*
 * Checks plane geometry by value: points and rectangles against a rectangle whose edges belong to
 * it, affine transforms against their inverse and their product, and the cosine and sine of a turn
 * against the standard library. Larger sets of cases sit in tables walked by a loop, with a trace
 * for each row, so that a failure names its input and the remaining rows still run. The tests
 * share no mutable state, so their order does not matter.
 */
#include <engine/geometry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using engine::affine;
using engine::point;
using engine::rect;

constexpr rect box{{10.0F, 20.0F}, {30.0F, 40.0F}};  // x 10..40, y 20..60

TEST(rect_contains_point, edges_and_corners_count_as_inside) {
    struct row {
        point p;
        bool inside;
    };
    static constexpr row rows[] = {
        {{25.0F, 40.0F}, true},    // middle
        {{10.0F, 20.0F}, true},    // bottom-left corner
        {{40.0F, 60.0F}, true},    // top-right corner
        {{10.0F, 40.0F}, true},    // left edge
        {{40.0F, 40.0F}, true},    // right edge
        {{25.0F, 20.0F}, true},    // bottom edge
        {{25.0F, 60.0F}, true},    // top edge
        {{9.99F, 40.0F}, false},   // just left
        {{40.01F, 40.0F}, false},  // just right
        {{25.0F, 19.99F}, false},  // just below
        {{25.0F, 60.01F}, false},  // just above
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "point (" << r.p.x << ", " << r.p.y << ")");
        EXPECT_EQ(box.contains_point(r.p), r.inside);
    }
}

// With a zero size the lower and upper bounds meet at 5, and the one point lying on both still
// counts. A half-open comparison, x < 5 + 0, would reject it.
TEST(rect_contains_point, an_empty_rect_holds_its_own_origin_only) {
    constexpr rect dot{{5.0F, 5.0F}, {0.0F, 0.0F}};
    EXPECT_TRUE(dot.contains_point({5.0F, 5.0F}));
    EXPECT_FALSE(dot.contains_point({5.0F, 5.01F}));
}

TEST(rect_intersects_rect, overlap_and_touching_count_separation_does_not) {
    struct row {
        const char* what;
        rect other;
        bool hit;
    };
    static constexpr row rows[] = {
        {"overlapping", {{30.0F, 50.0F}, {20.0F, 20.0F}}, true},
        {"inside", {{15.0F, 25.0F}, {5.0F, 5.0F}}, true},
        {"surrounding", {{0.0F, 0.0F}, {100.0F, 100.0F}}, true},
        {"same", box, true},
        {"touching the right edge", {{40.0F, 30.0F}, {10.0F, 10.0F}}, true},
        {"touching the top edge", {{15.0F, 60.0F}, {10.0F, 10.0F}}, true},
        {"touching a corner only", {{40.0F, 60.0F}, {5.0F, 5.0F}}, true},
        {"a gap to the right", {{40.5F, 30.0F}, {10.0F, 10.0F}}, false},
        {"a gap to the left", {{0.0F, 30.0F}, {9.5F, 10.0F}}, false},
        {"a gap above", {{15.0F, 60.5F}, {10.0F, 10.0F}}, false},
        {"a gap below", {{15.0F, 0.0F}, {10.0F, 19.5F}}, false},
        {"beside, level with it in x only", {{15.0F, 100.0F}, {10.0F, 10.0F}}, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(box.intersects_rect(r.other), r.hit);
        // Swapping the operands sends the same row through the opposite comparisons: what is a gap
        // to the right for one call is a gap to the left for the other.
        EXPECT_EQ(r.other.intersects_rect(box), r.hit) << "and the other way round";
    }
}

// Builds the matrix entries directly: sx multiplies the a, b pair and sy the c, d pair, and the
// translation is added unscaled. For 90 degrees with scales 2 and 3 the first four entries are
// about 0, 2, -3, 0. The determinant is sx * sy whatever the angle, so neither scale may be zero
// if the result is to be inverted.
affine rotation_scale_translation(double degrees, double sx, double sy, double tx, double ty) {
    const double rad = degrees * std::numbers::pi / 180.0;
    return {std::cos(rad) * sx, std::sin(rad) * sx, -std::sin(rad) * sy, std::cos(rad) * sy, tx, ty};
}

TEST(affine_inverse, undoes_the_transform_on_either_side) {
    // Each entry needs a determinant (a * d - b * c) other than zero. The mirrored one has -1 and
    // the sheared one 1 - 0.5 * 0.25 = 0.875.
    const affine transforms[] = {
        {1, 0, 0, 1, 0, 0},
        {1, 0, 0, 1, 120, -45},
        {2, 0, 0, 0.5, 3, 4},
        {-1, 0, 0, 1, 768, 0},
        rotation_scale_translation(30, 1, 1, 0, 0),
        rotation_scale_translation(-137, 1.5, 0.25, 384, 512),
        {1, 0.5, 0.25, 1, -10, 10},  // sheared
    };
    const point probes[] = {{0, 0}, {1, 0}, {0, 1}, {-250.5F, 333.25F}, {768, 1024}};
    for (const affine& t : transforms) {
        SCOPED_TRACE(::testing::Message() << "a=" << t.a << " b=" << t.b << " c=" << t.c << " d=" << t.d
                                          << " tx=" << t.tx << " ty=" << t.ty);
        const affine inv = t.inverse();
        for (const point p : probes) {
            const point there = t.apply(p);
            const point back = inv.apply(there);
            // Points hold floats, whose spacing near 1000 is about 0.00006, and the inverse of a
            // 0.25 scale multiplies that rounding by four. Hence a far wider tolerance here than
            // for the matrix product below.
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
            const point back_first = t.apply(inv.apply(p));
            EXPECT_NEAR(back_first.x, p.x, 1e-3);
            EXPECT_NEAR(back_first.y, p.y, 1e-3);
        }
        const affine id = t * inv;
        EXPECT_NEAR(id.a, 1.0, 1e-12);
        EXPECT_NEAR(id.b, 0.0, 1e-12);
        EXPECT_NEAR(id.c, 0.0, 1e-12);
        EXPECT_NEAR(id.d, 1.0, 1e-12);
        EXPECT_NEAR(id.tx, 0.0, 1e-9);
        EXPECT_NEAR(id.ty, 0.0, 1e-9);
    }
}

TEST(affine_product, applies_the_inner_transform_first) {
    const affine scale{2, 0, 0, 3, 0, 0};
    const affine shift{1, 0, 0, 1, 10, 20};
    // Scaling takes (1, 1) to (2, 3) and the shift then adds (10, 20). In the other order the
    // shift gives (11, 21), which is scaled to (22, 63).
    EXPECT_EQ((shift * scale).apply(point{1, 1}), (point{12, 23}));  // scaled, then shifted
    EXPECT_EQ((scale * shift).apply(point{1, 1}), (point{22, 63}));  // shifted, then scaled
}

// Nodes and particles take their turns from clockwise_turn, which skips the sine of no turn at all:
// every turn, that one of either sign included, is bit for bit what cos and sin give.
TEST(clockwise_turn, is_what_cos_and_sin_give_even_for_no_turn) {
    for (const float degrees : {0.0F, -0.0F, 90.0F, -45.0F, 1e-30F, 360.0F, 12345.678F}) {
        SCOPED_TRACE(::testing::Message() << degrees << " degrees");
        const double rad = -static_cast<double>(degrees) * std::numbers::pi / 180.0;
        const engine::turn t = engine::clockwise_turn(degrees);
        const double cos = std::cos(rad);
        const double sin = std::sin(rad);
        // Bytes are compared because == holds 0.0 and -0.0 equal. A turn of 0.0 degrees becomes an
        // angle of -0.0, whose sine is -0.0, while -0.0 degrees gives a sine of +0.0; a shortcut
        // returning plain zero for both would fail here.
        EXPECT_EQ(std::memcmp(&t.cos, &cos, sizeof cos), 0) << t.cos << " against " << cos;
        EXPECT_EQ(std::memcmp(&t.sin, &sin, sizeof sin), 0) << t.sin << " against " << sin;
    }
}

}  // namespace
