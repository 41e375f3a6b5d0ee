#pragma once

#include <engine/geometry.h>
#include <engine/scheduler.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class action;
class director;

// What a node is, as the scene dump names it.
enum class node_kind { node, scene, layer, sprite, menu, menu_item, particles, progress };

std::string_view kind_name(node_kind kind);

// A node of the scene graph. A node owns its children; everything else holds plain pointers.
// Children draw in order of z, then in the order they were added.
class node {
public:
    explicit node(director& dir);
    virtual ~node();

    node(const node&) = delete;
    node& operator=(const node&) = delete;

    virtual node_kind kind() const { return node_kind::node; }
    director& dir() const { return *director_; }

    // The member name the game gives the node, for the scene dump ("" for none).
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // Position of the anchor point in the parent's coordinates; default (0, 0).
    point position() const { return position_; }
    void set_position(point p) { position_ = p; }

    // Anchor in fractions of the content size: (0, 0) bottom left, (0.5, 0.5) centre.
    point anchor() const { return anchor_; }
    void set_anchor(point a) { anchor_ = a; }

    // Size of the untransformed content in design units.
    engine::size content_size() const { return content_size_; }
    void set_content_size(engine::size s) { content_size_ = s; }

    float scale_x() const { return scale_x_; }
    float scale_y() const { return scale_y_; }
    void set_scale_x(float s) { scale_x_ = s; }
    void set_scale_y(float s) { scale_y_ = s; }
    void set_scale(float s) { scale_x_ = scale_y_ = s; }
    void set_scale(float sx, float sy) {
        scale_x_ = sx;
        scale_y_ = sy;
    }

    // Rotation in degrees, positive clockwise; default 0.
    float rotation() const { return rotation_; }
    void set_rotation(float degrees) { rotation_ = degrees; }

    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }

    // Opacity from 0 (transparent) to 255 (opaque); default 255.
    std::uint8_t opacity() const { return opacity_; }
    void set_opacity(std::uint8_t o) { opacity_ = o; }

    int z_order() const { return z_order_; }

    // Adds `child` at draw order `z` and returns it; the node owns it from now on.
    template <class T>
    T* add_child(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        insert_child(std::move(child), z);
        return raw;
    }

    // Detaches the node from its parent. The node is destroyed at the start of the next frame, so
    // a handler that removes a node, even itself, may go on using it until it returns.
    void remove_from_parent();

    node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<node>>& children() const { return children_; }

    // Transform from this node's content coordinates into its parent's.
    affine node_to_parent_transform() const;

    // Transform from this node's content coordinates into the scene's.
    affine node_to_world_transform() const;

    // Converts a point in scene coordinates into this node's content coordinates.
    point convert_to_node_space(point world) const;

    // The axis-aligned box of the transformed content rectangle in the parent's coordinates.
    rect bounding_box() const;

    // Starts `a` on this node; it runs beside the node's other actions, in the order started.
    action* run_action(std::unique_ptr<action> a);
    void stop_all_actions();
    int number_of_running_actions() const { return running_actions_; }

    // Calls `method` every `interval` seconds (0: every frame), from the next frame on. A pending
    // timer for the same node and method is kept and the request ignored.
    template <class T>
    void schedule(void (T::*method)(float), double interval) {
        schedule_timer(method_key::of(method), bind(method), interval, false);
    }

    // Calls `method` once, `delay` seconds from the next frame on.
    template <class T>
    void schedule_once(void (T::*method)(float), double delay) {
        schedule_timer(method_key::of(method), bind(method), delay, true);
    }

    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule_timer(method_key::of(method));
    }

    void unschedule_all();

    // True when this node is in the director's running scene.
    bool is_running() const;

private:
    friend class action_manager;

    template <class T>
    timer_callback bind(void (T::*method)(float)) {
        T* self = static_cast<T*>(this);
        return [self, method](float dt) { (self->*method)(dt); };
    }

    void insert_child(std::unique_ptr<node> child, int z);
    void schedule_timer(const method_key& key, timer_callback fn, double interval, bool once);
    void unschedule_timer(const method_key& key);

    director* director_;
    node* parent_ = nullptr;
    std::vector<std::unique_ptr<node>> children_;
    std::string name_;
    point position_;
    point anchor_;
    engine::size content_size_;
    float scale_x_ = 1.0F;
    float scale_y_ = 1.0F;
    float rotation_ = 0.0F;
    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    int z_order_ = 0;
    std::uint64_t arrival_ = 0;
    int running_actions_ = 0;
};

}  // namespace engine
