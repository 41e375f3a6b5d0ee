#pragma once

#include <engine/node.h>

#include <memory>
#include <string_view>

namespace engine {

struct texture;

// A node that draws a rectangle of a texture. Anchor (0.5, 0.5) by default.
class sprite : public node {
public:
    // A sprite of the whole image `file`; an empty sprite (0 x 0) when the image is missing.
    static std::unique_ptr<sprite> create(director& dir, std::string_view file);

    explicit sprite(director& dir, texture* tex = nullptr);

    node_kind kind() const override { return node_kind::sprite; }

    texture* get_texture() const { return texture_; }

    // Changes the texture and keeps the texture rectangle and the content size.
    void set_texture(texture* tex) { texture_ = tex; }

    // Changes the texture and shows all of it.
    void set_texture_whole(texture* tex);

    // The part of the texture shown, in pixels from the image's top left.
    rect texture_rect() const { return texture_rect_; }
    void set_texture_rect(rect r);

    bool flip_x() const { return flip_x_; }
    void set_flip_x(bool f) { flip_x_ = f; }

private:
    texture* texture_ = nullptr;
    rect texture_rect_;
    bool flip_x_ = false;
};

}  // namespace engine
