/*
 * Ties a node's content size to the texture rectangle it shows, so changing the rectangle resizes
 * the node. Sprites made by file name take their texture from the director's cache.
 */
#include <engine/director.h>
#include <engine/sprite.h>

namespace engine {

std::unique_ptr<sprite> sprite::create(director& dir, std::string_view file) {
    return std::make_unique<sprite>(dir, dir.textures().add_image(file));
}

sprite::sprite(director& dir, texture* tex) : node(dir) {
    set_anchor({0.5F, 0.5F});
    set_texture_whole(tex);
}

// A null texture gives an empty rectangle and a zero content size.
void sprite::set_texture_whole(texture* tex) {
    texture_ = tex;
    const float w = tex != nullptr ? static_cast<float>(tex->width()) : 0.0F;
    const float h = tex != nullptr ? static_cast<float>(tex->height()) : 0.0F;
    set_texture_rect({{0.0F, 0.0F}, {w, h}});
}

void sprite::set_texture_rect(rect r) {
    texture_rect_ = r;
    set_content_size(r.extent);
}

}  // namespace engine
