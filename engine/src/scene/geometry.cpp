/*
 * Rectangle tests and the 2D affine maps that nodes use to go between their own space, their
 * parent's and the world.
 */
#include <engine/geometry.h>

#include <algorithm>

namespace engine {

// All four edges count as inside.
bool rect::contains_point(point p) const {
    return p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
}

bool rect::intersects_rect(const rect& other) const {
    // Apart only when one ends strictly before the other begins, so rectangles that merely touch
    // do intersect.
    return !(max_x() < other.min_x() || other.max_x() < min_x() || max_y() < other.min_y() || other.max_y() < min_y());
}

point affine::apply(point p) const {
    return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty)};
}

// Maps the four corners and returns the upright box around them. A quarter turn with a=0, b=1,
// c=-1, d=0 takes a 2x1 box at the origin to a 1x2 box at (-1, 0).
rect affine::apply(const rect& r) const {
    const double xs[] = {r.min_x(), r.max_x()};
    const double ys[] = {r.min_y(), r.max_y()};
    double lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
    bool first = true;
    for (double x : xs) {
        for (double y : ys) {
            const double px = a * x + c * y + tx;
            const double py = b * x + d * y + ty;
            // The first corner seeds the bounds; starting from the zeros would wrongly pull the
            // origin into the box.
            if (first) {
                lo_x = hi_x = px;
                lo_y = hi_y = py;
                first = false;
            } else {
                lo_x = std::min(lo_x, px);
                hi_x = std::max(hi_x, px);
                lo_y = std::min(lo_y, py);
                hi_y = std::max(hi_y, py);
            }
        }
    }
    return {{static_cast<float>(lo_x), static_cast<float>(lo_y)},
            {static_cast<float>(hi_x - lo_x), static_cast<float>(hi_y - lo_y)}};
}

affine affine::inverse() const {
    const double det = a * d - b * c;
    if (det == 0.0) {
        // A map that flattens the plane, such as a scale of 0, has no inverse. The all-zero map
        // returned instead sends every point to (0, 0) without dividing by zero.
        return {0, 0, 0, 0, 0, 0};
    }
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace engine
