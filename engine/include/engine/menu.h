#pragma once

#include <engine/node.h>

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class sprite;
struct texture;

// A button of a menu, drawn from its normal image. Its callback runs as soon as a touch begins on it
// while it is enabled.
class menu_item : public node {
public:
    using callback = std::function<void(menu_item& sender)>;

    static std::unique_ptr<menu_item> create(director& dir, std::string_view normal_image,
                                             std::string_view selected_image, callback fn);

    menu_item(director& dir, texture* normal, texture* selected, callback fn);

    node_kind kind() const override { return node_kind::menu_item; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool e) { enabled_ = e; }

    texture* normal_texture() const { return normal_; }
    texture* selected_texture() const { return selected_; }

    // Replaces the images and takes the normal image's size.
    void set_images(texture* normal, texture* selected);

    void activate();

private:
    texture* normal_;
    texture* selected_;
    callback callback_;
    bool enabled_ = true;
};

// A node that holds menu items and gives them each touch before the layer does. Items are placed
// relative to the menu's position; the menu has no size of its own.
class menu : public node {
public:
    static std::unique_ptr<menu> create(director& dir);

    explicit menu(director& dir) : node(dir) {}

    node_kind kind() const override { return node_kind::menu; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool e) { enabled_ = e; }

    // The first visible, enabled item whose box contains the scene point, or null.
    menu_item* item_at(point world) const;

private:
    bool enabled_ = true;
};

}  // namespace engine
