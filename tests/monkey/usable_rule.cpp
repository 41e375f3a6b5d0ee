/*
 * Decides whether the running screen still answers the player once input has settled. The watch
 * counts foreground frames, and its check starts that count afresh when the running layer changes.
 * After both waiting times have passed, it tests touches, then the back key, then the menus, and
 * returns the first fault.
 */
#include "usable_rule.h"

#include "common/design_space.h"

#include <engine/menu.h>
#include <engine/node.h>
#include <engine/scene.h>

#include <string>

namespace salon::monkey {

namespace {

// Any overlap of the node's box, taken to world space, with the design area counts, so a
// half-visible item is in the picture.
bool in_picture(const engine::node& n) {
    const engine::size s = n.content_size();
    const engine::rect box = n.node_to_world_transform().apply(engine::rect{{0, 0}, s});
    return box.intersects_rect(design_rect);
}

// The first menu or menu item that is shown in the picture and disabled, or null.
const engine::node* disabled_in_picture(const engine::node& n) {
    for (const auto& child : n.children()) {
        // Skips the whole subtree, as children of a hidden node are not shown either.
        if (!child->visible()) {
            continue;
        }
        // A disabled menu counts only through a visible item in the picture, so one parked outside
        // may stay off.
        if (child->kind() == engine::node_kind::menu && !static_cast<const engine::menu&>(*child).enabled()) {
            for (const auto& item : child->children()) {
                if (item->visible() && in_picture(*item)) {
                    return child.get();
                }
            }
        }
        if (child->kind() == engine::node_kind::menu_item && !static_cast<const engine::menu_item&>(*child).enabled() &&
            in_picture(*child)) {
            return child.get();
        }
        if (const engine::node* found = disabled_in_picture(*child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void usable_watch::frame(bool background) {
    if (!background) {
        ++on_screen_;
    }
}

std::optional<violation> usable_watch::check(const engine::director& dir, long long idle_frames) {
    const engine::layer* l = dir.ended() ? nullptr : running_layer(dir);
    // A new layer resets the count and records whether it took the back key at first.
    if (l != layer_) {
        layer_ = l;
        on_screen_ = 0;
        keypad_at_start_ = l != nullptr && l->keypad_enabled();
    }
    // Both limits must be met: 500 idle frames with 10 on this screen is still too early.
    if (l == nullptr || idle_frames < settle_frames || on_screen_ < settle_frames) {
        return std::nullopt;
    }
    const std::string screen(l->class_name());
    // Appended piece by piece: GCC 12 at -O3 takes `" " + std::to_string(...)` for an overlapping copy.
    std::string after(" ");
    after += std::to_string(idle_frames);
    after += " frames after the last finger lifted";
    if (!l->touch_enabled()) {
        return violation{"every screen is usable after any input: its layer takes touches",
                         screen + " takes no touches" + after};
    }
    if (keypad_at_start_ && !l->keypad_enabled()) {
        return violation{"every screen is usable after any input: it keeps the back key",
                         screen + " no longer takes the back key" + after};
    }
    if (const engine::node* off = disabled_in_picture(*l)) {
        return violation{
            "every screen is usable after any input: the menu items in the picture are enabled",
            screen + ": " + (off->name().empty() ? std::string("a menu item") : off->name()) + " is disabled" + after};
    }
    return std::nullopt;
}

}  // namespace salon::monkey
