#include "quad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::sdl::detail {

namespace {
// Below this many pixels a side, a quad covers nothing worth drawing.
constexpr double min_extent = 1e-3;
// Shear smaller than this fraction of the scale is rounding, not a skew.
constexpr double shear_tolerance = 1e-3;
}  // namespace

quad_placement place_quad(const affine& t, const rect& quad) {
    quad_placement out;
    const double x0 = quad.min_x();
    const double y0 = quad.min_y();
    const double x1 = quad.max_x();
    const double y1 = quad.max_y();
    auto map = [&t](double x, double y) {
        return point{static_cast<float>(t.a * x + t.c * y + t.tx), static_cast<float>(t.b * x + t.d * y + t.ty)};
    };
    out.corners = {map(x0, y0), map(x1, y0), map(x0, y1), map(x1, y1)};

    // The image's own axes on the output: right along the content x axis, down against content y.
    const double right_x = t.a;
    const double right_y = t.b;
    const double down_x = -t.c;
    const double down_y = -t.d;
    const double sx = std::hypot(right_x, right_y);
    if (sx * quad.extent.width < min_extent) {
        return out;
    }
    const double cs = right_x / sx;
    const double sn = right_y / sx;
    // The down axis in the frame turned with the right axis: its along-part is shear, its across-part
    // the vertical scale (negative when the picture is mirrored).
    const double shear = cs * down_x + sn * down_y;
    const double sy = -sn * down_x + cs * down_y;
    if (std::abs(sy) * quad.extent.height < min_extent) {
        return out;
    }
    out.w = static_cast<float>(sx * quad.extent.width);
    out.h = static_cast<float>(std::abs(sy) * quad.extent.height);
    const point centre = map((x0 + x1) * 0.5, (y0 + y1) * 0.5);
    out.x = centre.x - out.w * 0.5F;
    out.y = centre.y - out.h * 0.5F;
    out.angle = std::atan2(sn, cs) * 180.0 / std::numbers::pi;
    out.mirror_y = sy < 0.0;
    out.sheared = std::abs(shear) > shear_tolerance * std::max(sx, std::abs(sy));
    out.empty = false;
    return out;
}

affine design_to_output(double scale_x, double scale_y, double left, double top, double design_height) {
    affine t;
    t.a = scale_x;
    t.b = 0.0;
    t.c = 0.0;
    t.d = -scale_y;
    t.tx = left;
    t.ty = top + design_height * scale_y;
    return t;
}

}  // namespace engine::sdl::detail
