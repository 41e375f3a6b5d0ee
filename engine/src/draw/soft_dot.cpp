/*
 * Builds a square white image whose alpha is solid around the centre and fades smoothly to nothing
 * at the inscribed circle; a side of zero or less gives an empty image.
 */
#include <engine/render/soft_dot.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

image make_soft_dot(int side) {
    image out;
    if (side <= 0) {
        return out;
    }
    out.width = side;
    out.height = side;
    out.rgba.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4U);
    const float radius = static_cast<float>(side) * 0.5F;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = (static_cast<float>(x) + 0.5F - radius) / radius;
            const float dy = (static_cast<float>(y) + 0.5F - radius) / radius;
            const float edge = std::clamp(1.0F - std::sqrt(dx * dx + dy * dy), 0.0F, 1.0F);
            // Twice a smoothstep, capped at 1: solid up to half the radius (edge 0.5 gives 1),
            // while edge 0.25 gives 0.3125, stored as 80.
            const float a = std::min(1.0F, 2.0F * edge * edge * (3.0F - 2.0F * edge));
            std::uint8_t* px = &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + x) * 4U];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0F, 1.0F) * 255.0F));
        }
    }
    return out;
}

}  // namespace engine
