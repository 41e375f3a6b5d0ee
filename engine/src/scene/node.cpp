/*
 * The scene tree: a node owns its children, keeps them in draw order and turns its position,
 * scale, rotation and anchor into transforms. Actions and timers live in the director and refer
 * back to the node, so the destructor has to withdraw them. A node removed from its parent is
 * handed to the director and not destroyed on the spot.
 */
#include "director_internals.h"

#include <engine/actions.h>
#include <engine/director.h>
#include <engine/node.h>
#include <engine/scene.h>

#include <algorithm>

namespace engine {

std::string_view kind_name(node_kind kind) {
    switch (kind) {
        case node_kind::node: return "node";
        case node_kind::scene: return "scene";
        case node_kind::layer: return "layer";
        case node_kind::sprite: return "sprite";
        case node_kind::menu: return "menu";
        case node_kind::menu_item: return "menu_item";
        case node_kind::particles: return "particles";
        case node_kind::progress: return "progress";
    }
    // Reached only by a value outside the enumeration, as the switch has no default.
    return "node";
}

node::node(director& dir) : director_(&dir), arrival_(director_internals::next_arrival(dir)) {}

node::~node() {
    // Children go first, so that each unregisters while its parent is still whole.
    children_.clear();
    if (running_actions_ > 0) {
        director_->actions().stop_all(*this);  // a walk over every action: skipped for the idle
    }
    // Done whether or not a timer was set, since a timer left behind would point at a dead node.
    director_->timers().unschedule_all(this);
}

void node::insert_child(std::unique_ptr<node> child, int z) {
    if (!child) {
        return;
    }
    if (child->parent_ != nullptr) {
        return;  // a node has one parent; the unique_ptr could not have come from elsewhere
    }
    child->parent_ = this;
    child->z_order_ = z;
    // Numbered afresh on insertion, so the order among equal z follows when children were added
    // and not when they were made.
    child->arrival_ = director_internals::next_arrival(*director_);
    // Keep children sorted by z, then arrival: insert after every child with z <= the new one.
    const auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                      [](int value, const std::unique_ptr<node>& c) { return value < c->z_order_; });
    // With children at z 0, 0 and 5, a new one at z 0 goes to index 2, after its equals and below
    // the 5.
    children_.insert(pos, std::move(child));
}

// Does nothing for a node without a parent, so a second call is harmless.
void node::remove_from_parent() {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const std::unique_ptr<node>& c) { return c.get() == this; });
    if (it == siblings.end()) {
        return;
    }
    // Ownership is taken out of the slot before the erase, which would otherwise destroy this node
    // in the middle of its own method.
    std::unique_ptr<node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    // The director keeps the node until the next frame, so a callback running on it can return
    // normally.
    director_internals::release_later(*director_, std::move(self));
}

affine node::node_to_parent_transform() const {
    const auto [cs, sn] = clockwise_turn(rotation_);
    affine t;
    // Each column carries one axis's scale, so a point is scaled along the node's own axes first
    // and turned afterwards.
    t.a = cs * scale_x_;
    t.b = sn * scale_x_;
    t.c = -sn * scale_y_;
    t.d = cs * scale_y_;
    const double ax = static_cast<double>(anchor_.x) * content_size_.width;
    const double ay = static_cast<double>(anchor_.y) * content_size_.height;
    // The offset is chosen so that the anchor lands on position_. An unturned 100x50 node at scale
    // 2, anchor (0.5, 0.5) and position (200, 100) gets tx = 200 - 100 = 100 and ty = 100 - 50 =
    // 50, and its middle (50, 25) maps to (200, 100).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

affine node::node_to_world_transform() const {
    affine t = node_to_parent_transform();
    for (const node* p = parent_; p != nullptr; p = p->parent_) {
        // Each ancestor multiplies from the left, so the node's own transform is applied first and
        // the root's last.
        t = p->node_to_parent_transform() * t;
    }
    return t;
}

// If this node or an ancestor has a scale of 0, no inverse exists and every point comes out as (0,
// 0).
point node::convert_to_node_space(point world) const { return node_to_world_transform().inverse().apply(world); }

// The box is in the parent's space, and for a turned node it is the upright box around it.
rect node::bounding_box() const { return node_to_parent_transform().apply(rect{{0, 0}, content_size_}); }

action* node::run_action(std::unique_ptr<action> a) { return director_->actions().run(*this, std::move(a)); }

void node::stop_all_actions() { director_->actions().stop_all(*this); }

void node::schedule_timer(const method_key& key, timer_callback fn, double interval, bool once) {
    director_->timers().schedule(this, key, std::move(fn), interval, once);
}

void node::unschedule_timer(const method_key& key) { director_->timers().unschedule(this, key); }

void node::unschedule_all() { director_->timers().unschedule_all(this); }

// True only when the topmost ancestor is the running scene: nodes of a pending scene or of a
// detached branch are not running.
bool node::is_running() const {
    const node* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    return root == director_->running_scene();
}

}  // namespace engine
