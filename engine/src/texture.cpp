#include <engine/texture.h>

#include <algorithm>

namespace engine {

stored_texels clip_to_stored(const image& img, int x0, int y0, int x1, int y1) {
    stored_texels out;
    out.x0 = std::max(x0, img.trim.left);
    out.y0 = std::max(y0, img.trim.top);
    out.x1 = std::min(x1, img.trim.left + img.width);
    out.y1 = std::min(y1, img.trim.top + img.height);
    out.source_x = out.x0 - img.trim.left;
    out.source_y = out.y0 - img.trim.top;
    return out;
}

}  // namespace engine
