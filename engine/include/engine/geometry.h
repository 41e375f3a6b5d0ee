#pragma once

// Plain geometry in design units: points, sizes, rectangles and 2D affine transforms.

#include <cmath>
#include <numbers>

namespace engine {

// A position or offset; y grows upwards in design space.
struct point {
    float x = 0.0F;
    float y = 0.0F;

    friend bool operator==(const point&, const point&) = default;
};

// A width and a height; both non-negative for anything drawn.
struct size {
    float width = 0.0F;
    float height = 0.0F;

    friend bool operator==(const size&, const size&) = default;
};

// An axis-aligned rectangle from its bottom-left corner.
struct rect {
    point origin;
    engine::size extent;

    float min_x() const { return origin.x; }
    float min_y() const { return origin.y; }
    float max_x() const { return origin.x + extent.width; }
    float max_y() const { return origin.y + extent.height; }

    // True when p lies inside or on an edge.
    bool contains_point(point p) const;

    // True when the two rectangles overlap or touch.
    bool intersects_rect(const rect& other) const;

    friend bool operator==(const rect&, const rect&) = default;
};

// Affine transform p' = (a x + c y + tx, b x + d y + ty).
struct affine {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    point apply(point p) const;

    // The axis-aligned box around the transformed rectangle.
    rect apply(const rect& r) const;

    affine inverse() const;

    // The transform that applies `inner` first, then `outer`.
    friend affine operator*(const affine& o, const affine& i) {
        return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
                o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
    }
};

// The cosine and sine of a turn, as the transforms of nodes and particles take them.
struct turn {
    double cos = 1.0;
    double sin = 0.0;
};

// The turn of `degrees` clockwise: of -degrees * pi / 180 radians. No turn at all, the common case,
// needs no sine: it is (1, -degrees) exactly, as the sine of that zero of either sign is.
inline turn clockwise_turn(float degrees) {
    if (degrees == 0.0F) {
        return {1.0, -static_cast<double>(degrees)};
    }
    const double rad = -static_cast<double>(degrees) * std::numbers::pi / 180.0;
    return {std::cos(rad), std::sin(rad)};
}

}  // namespace engine
