/*
 * Menu items that show one of two images and run a callback, and the menu that finds which item
 * lies under a point. The director asks item_at for the item and then calls activate on it;
 * item_at itself does not test whether the menu is visible or enabled, which the director does
 * beforehand.
 */
#include <engine/director.h>
#include <engine/menu.h>

namespace engine {

std::unique_ptr<menu_item> menu_item::create(director& dir, std::string_view normal_image,
                                             std::string_view selected_image, callback fn) {
    texture* normal = dir.textures().add_image(normal_image);
    // The same name for both images reuses the first texture without a second lookup.
    texture* selected = selected_image == normal_image ? normal : dir.textures().add_image(selected_image);
    return std::make_unique<menu_item>(dir, normal, selected, std::move(fn));
}

menu_item::menu_item(director& dir, texture* normal, texture* selected, callback fn)
    : node(dir), normal_(normal), selected_(selected), callback_(std::move(fn)) {
    set_anchor({0.5F, 0.5F});
    set_images(normal, selected);
}

void menu_item::set_images(texture* normal, texture* selected) {
    normal_ = normal;
    selected_ = selected;
    // The normal image alone decides the size, and so the area that can be hit. Without one the
    // size is zero.
    const float w = normal != nullptr ? static_cast<float>(normal->width()) : 0.0F;
    const float h = normal != nullptr ? static_cast<float>(normal->height()) : 0.0F;
    set_content_size({w, h});
}

void menu_item::activate() {
    // A disabled item or an empty callback does nothing.
    if (enabled_ && callback_) {
        // A copy: the callback may replace this item's images or even its callback.
        const callback fn = callback_;
        fn(*this);
    }
}

std::unique_ptr<menu> menu::create(director& dir) { return std::make_unique<menu>(dir); }

menu_item* menu::item_at(point world) const {
    // Topmost first: children draw in order, so the last one drawn is on top.
    const auto& items = children();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if ((*it)->kind() != node_kind::menu_item || !(*it)->visible()) {
            continue;
        }
        auto* item = static_cast<menu_item*>(it->get());
        if (!item->enabled()) {
            continue;
        }
        // The point is brought into the menu's space, not the item's, because bounding_box gives
        // the item's box in its parent's space.
        const point local = convert_to_node_space(world);
        if (item->bounding_box().contains_point(local)) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace engine
