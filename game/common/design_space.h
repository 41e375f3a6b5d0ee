#pragma once

#include <engine/geometry.h>

namespace salon {

// The space every position of the game is given in: 768 x 1024 units, origin bottom left, y up.
inline constexpr float design_width = 768.0F;
inline constexpr float design_height = 1024.0F;
inline constexpr engine::size design_size{design_width, design_height};
// The whole design space as a rectangle: what a window shows of the game.
inline constexpr engine::rect design_rect{{0.0F, 0.0F}, design_size};

// The centre of the design space: the backgrounds and the full-screen bursts stand there.
inline constexpr engine::point design_centre{design_width / 2, design_height / 2};

// Parking places for nodes not in use: window points, not scaled by the design factors, far off the
// screen. A parked node comes back by being placed again.
inline constexpr engine::point parked_point{20000.0F, 20000.0F};
inline constexpr engine::point far_parked_point{200000.0F, 20000.0F};

// Design factors of a window: sx = width / design_width, sy = height / design_height.
struct design_factors {
    float sx = 1.0F;
    float sy = 1.0F;

    // (X * sx, Y * sy), computed in double precision and narrowed to a single-precision point.
    engine::point design_point(double x, double y) const {
        return {static_cast<float>(sx * x), static_cast<float>(sy * y)};
    }
    engine::point design_point(engine::point p) const { return design_point(p.x, p.y); }

    // (sx + sy) * factor * 0.5 in double precision, narrowed to float: the target of the uniform
    // pulses, bounces and entry animations.
    float average_scale(double factor = 1.0) const {
        return static_cast<float>((static_cast<double>(sx) + sy) * factor * 0.5);
    }
};

}  // namespace salon
