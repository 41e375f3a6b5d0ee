#include "batches.h"

#include <engine/texture.h>

namespace engine::gles2::detail {

void build_batches(const draw_list& list, std::vector<vertex>& vertices, std::vector<batch>& batches,
                   std::uint32_t max_quads) {
    vertices.clear();
    batches.clear();
    std::uint32_t quads = 0;
    for (const draw_quad& q : list.quads) {
        const texture* t = q.image;
        if (t == nullptr || t->pixels.empty() || q.tint.a == 0 || q.src_w <= 0.0F || q.src_h <= 0.0F) {
            continue;
        }
        const auto w = static_cast<float>(t->width());
        const auto h = static_cast<float>(t->height());
        const float u0 = q.src_x / w;
        const float u1 = (q.src_x + q.src_w) / w;
        const float v0 = q.src_y / h;
        const float v1 = (q.src_y + q.src_h) / h;
        vertices.push_back({q.corners[0].x, q.corners[0].y, u0, v0, q.tint});
        vertices.push_back({q.corners[1].x, q.corners[1].y, u1, v0, q.tint});
        vertices.push_back({q.corners[2].x, q.corners[2].y, u1, v1, q.tint});
        vertices.push_back({q.corners[3].x, q.corners[3].y, u0, v1, q.tint});
        if (batches.empty() || batches.back().image != t || batches.back().blend != q.blend ||
            batches.back().count >= max_quads) {
            batches.push_back({t, q.blend, quads, 0});
        }
        ++batches.back().count;
        ++quads;
    }
}

}  // namespace engine::gles2::detail
