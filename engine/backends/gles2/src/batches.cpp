/*
 * One pass turns the quads, in drawing order, into vertices and the batches that refer to them;
 * the renderer calls it for the backdrop and then the picture, on the same two vectors.
 */
#include "batches.h"

#include <engine/render/texture.h>

namespace engine::gles2::detail {

void add_batches(const std::vector<draw_quad>& quads, std::vector<vertex>& vertices, std::vector<batch>& batches,
                 std::uint32_t max_quads) {
    // Quad numbers go on from the vertices already there: with 8 present, the next quad is 2.
    auto count = static_cast<std::uint32_t>(vertices.size() / 4U);
    const std::size_t first_batch = batches.size();
    for (const draw_quad& q : quads) {
        const texture* t = q.image;
        if (t == nullptr || t->pixels.empty() || q.tint.a == 0 || q.src_w <= 0.0F || q.src_h <= 0.0F) {
            continue;
        }
        const auto w = static_cast<float>(t->pixels.width);  // stored texels
        const auto h = static_cast<float>(t->pixels.height);
        const float u0 = q.src_x / w;
        const float u1 = (q.src_x + q.src_w) / w;
        const float v0 = q.src_y / h;
        const float v1 = (q.src_y + q.src_h) / h;
        vertices.push_back({q.corners[0].x, q.corners[0].y, u0, v0, q.tint});
        vertices.push_back({q.corners[1].x, q.corners[1].y, u1, v0, q.tint});
        vertices.push_back({q.corners[2].x, q.corners[2].y, u1, v1, q.tint});
        vertices.push_back({q.corners[3].x, q.corners[3].y, u0, v1, q.tint});
        // The first test keeps back() off an empty vector, and a second call's quads out of the
        // first's last batch: the renderer turns the scissor on between them.
        if (batches.size() == first_batch || batches.back().image != t || batches.back().blend != q.blend ||
            batches.back().count >= max_quads) {
            batches.push_back({t, q.blend, count, 0, q.slot});
        }
        ++batches.back().count;
        ++count;
    }
}

}  // namespace engine::gles2::detail
