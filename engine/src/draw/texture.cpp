/*
 * Clips a rectangle to the texels kept after trimming. With left 10 and width 20, x from 15 to 40
 * becomes 15 to 30, and source_x is 5.
 */
#include <engine/render/texture.h>

#include <algorithm>

namespace engine {

stored_texels clip_to_stored(const image& img, float x0, float y0, float x1, float y1) {
    const auto left = static_cast<float>(img.trim.left);
    const auto top = static_cast<float>(img.trim.top);
    stored_texels out;
    out.x0 = std::max(x0, left);
    out.y0 = std::max(y0, top);
    out.x1 = std::min(x1, left + static_cast<float>(img.width));
    out.y1 = std::min(y1, top + static_cast<float>(img.height));
    out.source_x = out.x0 - left;
    out.source_y = out.y0 - top;
    return out;
}

}  // namespace engine
