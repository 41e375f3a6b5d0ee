#include "quad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::sdl::detail {

namespace {
// A skew smaller than this fraction of the sides is rounding, not a skew.
constexpr double shear_tolerance = 1e-3;
}  // namespace

copy_placement place_copy(const draw_quad& q) {
    const point& top_left = q.corners[0];
    const point& top_right = q.corners[1];
    const point& bottom_right = q.corners[2];
    const point& bottom_left = q.corners[3];
    // The texels' own axes on the output: along their rows, and down their columns.
    const double right_x = static_cast<double>(top_right.x) - top_left.x;
    const double right_y = static_cast<double>(top_right.y) - top_left.y;
    const double down_x = static_cast<double>(bottom_left.x) - top_left.x;
    const double down_y = static_cast<double>(bottom_left.y) - top_left.y;
    copy_placement out;
    const double w = std::hypot(right_x, right_y);
    const double h = std::hypot(down_x, down_y);
    out.w = static_cast<float>(w);
    out.h = static_cast<float>(h);
    const double cx = (static_cast<double>(top_left.x) + bottom_right.x) * 0.5;
    const double cy = (static_cast<double>(top_left.y) + bottom_right.y) * 0.5;
    out.x = static_cast<float>(cx - w * 0.5);
    out.y = static_cast<float>(cy - h * 0.5);
    // Down lies clockwise of right on a y-down output unless the texels are mirrored; then the
    // rectangle's own right runs against the texels' rows.
    out.mirror_x = right_x * down_y - right_y * down_x < 0.0;
    out.angle = out.mirror_x ? std::atan2(-right_y, -right_x) * 180.0 / std::numbers::pi
                             : std::atan2(right_y, right_x) * 180.0 / std::numbers::pi;
    out.sheared = std::abs(right_x * down_x + right_y * down_y) > shear_tolerance * w * h;
    return out;
}

}  // namespace engine::sdl::detail
