/*
 * Runs the frame loop and the scene it shows, and passes host events on to that scene. A scene
 * given or asked for while another runs is held back: request_scene keeps a builder,
 * build_requested_scene turns it into the pending scene, and apply_pending_scene swaps it in near
 * the start of a frame. Nodes detached meanwhile wait in released_ until the next frame, so
 * handlers further up the call stack can still use them. Touches arrive in surface coordinates and
 * are converted to the design space, whose y axis points up.
 */
#include "particle_readings.h"

#include <engine/application.h>
#include <engine/director.h>
#include <engine/format.h>
#include <engine/host.h>
#include <engine/menu.h>
#include <engine/particles.h>
#include <engine/scene.h>
#include <engine/render/soft_dot.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// `design`, when it is a size above zero.
engine::size checked_design(engine::size design) {
    // Written as !(x > 0) so that NaN, which is not above zero either, is refused along with zero
    // and negatives; infinity needs its own test.
    if (!(design.width > 0.0F) || !(design.height > 0.0F) || !std::isfinite(design.width) ||
        !std::isfinite(design.height)) {
        throw std::invalid_argument("a director needs a design size above zero, not " +
                                    format("%g", static_cast<double>(design.width)) + "x" +
                                    format("%g", static_cast<double>(design.height)));
    }
    return design;
}

}  // namespace

director::director(director_config config)
    : audio_(config.sound),
      host_(config.services),
      textures_(
          std::move(config.asset_dir), [this](std::string_view text) { warn(text); }, std::move(config.decoder),
          config.images),
      particle_readings_(std::make_unique<particle_readings>()),
      frame_size_(checked_design(config.design)),
      design_size_(frame_size_) {
    // The notification center calls this listener after the observers, so the host hears of a post
    // once they have handled it.
    notifications_.set_post_listener([this](std::string_view name) { host_->notification_posted(name); });
    particle_dot_.name = "(particle dot)";
    particle_dot_.pixels = make_soft_dot(soft_dot_side);
    particle_dot_.generation = new_texture_generation();
}

director::~director() {
    // Scenes first: their nodes unregister from the timers, actions and particle list.
    pending_.reset();
    running_.reset();
    released_.clear();
}

bool director::set_frame_size(float width, float height) {
    // A refused size leaves the old one in force. A zero width would make view_scale zero, and
    // both coordinates in convert_to_gl are divided by that.
    if (!(width > 0.0F) || !(height > 0.0F) || !std::isfinite(width) || !std::isfinite(height)) {
        warn("refused surface size " + format("%f", static_cast<double>(width)) + "x" +
             format("%f", static_cast<double>(height)) + ", keeping " +
             std::to_string(static_cast<int>(frame_size_.width)) + "x" +
             std::to_string(static_cast<int>(frame_size_.height)));
        return false;
    }
    frame_size_ = {width, height};
    return true;
}

void director::set_design_resolution(engine::size design, resolution_policy /*policy*/) {
    if (design.width > 0.0F && design.height > 0.0F) {
        design_size_ = design;
    }
}

// The smaller ratio wins, so the whole design fits and the other axis gets bars. A 960x640 design
// on a 1920x1080 surface has ratios 2 and 1.6875, and the scale is 1.6875.
float director::view_scale() const {
    return std::min(frame_size_.width / design_size_.width, frame_size_.height / design_size_.height);
}

// Centres the scaled design on the surface. With 960x640 on 1920x1080 it is 1620x1080 at x 150, y
// 0.
rect director::viewport() const {
    const float scale = view_scale();
    const float w = design_size_.width * scale;
    const float h = design_size_.height * scale;
    return {{(frame_size_.width - w) * 0.5F, (frame_size_.height - h) * 0.5F}, {w, h}};
}

// Takes off the bar, undoes the scale, then flips y. In the 1920x1080 example the surface point
// (960, 540) gives 810 / 1.6875 = 480 and 640 - 320 = 320. Points on the bars fall outside the
// design size and are not clamped.
point director::convert_to_gl(point view) const {
    const rect vp = viewport();
    const float scale = view_scale();
    return {(view.x - vp.origin.x) / scale, design_size_.height - (view.y - vp.origin.y) / scale};
}

// The inverse of convert_to_gl: the flip comes first here, then the scale and the bar offset.
point director::convert_to_ui(point design) const {
    const rect vp = viewport();
    const float scale = view_scale();
    return {vp.origin.x + design.x * scale, vp.origin.y + (design_size_.height - design.y) * scale};
}

// The first scene starts at once, since there is none to leave; with one already running the call
// becomes a replacement and waits for the next frame.
void director::run_with_scene(std::unique_ptr<scene> s) {
    if (!s) {
        return;
    }
    if (running_) {
        replace_scene(std::move(s));
        return;
    }
    running_ = std::move(s);
    textures_.scene_changed();
    if (const layer* l = first_layer()) {
        host_->scene_changed(l->class_name());
    }
}

void director::replace_scene(std::unique_ptr<scene> s) {
    if (!s) {
        return;
    }
    if (waiting_for_files()) {
        requested_ = nullptr;  // the last request wins over one still waiting for its files
    }
    if (pending_) {
        // The last request of the step wins; a handler may still hold the earlier scene's nodes.
        released_.push_back(std::move(pending_));
    }
    // Only parked: the running scene stays whole until apply_pending_scene, because this call may
    // come from one of its own nodes.
    pending_ = std::move(s);
}

// Stores the builder without calling it. The group names the files the scene needs, and a later
// request overwrites an earlier one not yet built.
void director::request_scene(std::function<std::unique_ptr<scene>()> build, std::string_view group) {
    requested_ = std::move(build);
    requested_group_ = std::string(group);
    if (waiting_for_files() && pending_) {
        released_.push_back(std::move(pending_));  // the last request wins, as in replace_scene
    }
}

bool director::waiting_for_files() const {
    // Without an arrivals source nothing is waited for, and a request can be built right away.
    return requested_ && arrivals_ != nullptr && !arrivals_->group_in(requested_group_);
}

void director::build_requested_scene() {
    // A scene's initialisation may itself ask for another: the last one asked for is shown. One
    // whose files are on their way waits for them, the running scene going on meanwhile.
    while (requested_ && !waiting_for_files()) {
        // Emptied before the call: if the builder stayed in requested_, the loop would build the
        // same scene again and again.
        const auto build = std::exchange(requested_, nullptr);
        replace_scene(build());
    }
}

void director::set_arrivals(const asset_arrivals* a) {
    arrivals_ = a;
    textures_.folder().set_arrivals(a);
}

void director::apply_pending_scene() {
    if (!pending_) {
        return;
    }
    std::vector<layer*> leaving;
    collect_layers(leaving);
    // The leaving layers get on_exit while their scene is still the running one and none of its
    // nodes has been destroyed by the swap.
    for (layer* l : leaving) {
        l->on_exit();
    }
    std::unique_ptr<scene> old = std::move(running_);
    // The new scene is installed before the old one is destroyed, so destructors of the old nodes
    // already find the new scene running.
    running_ = std::move(pending_);
    old.reset();
    textures_.scene_changed();
    const layer* l = first_layer();
    host_->scene_changed(l != nullptr ? l->class_name() : "scene");
}

void director::stop_animation() {
    // The host is told only when the state changes; repeated calls are silent.
    if (animating_) {
        animating_ = false;
        host_->animation_changed(false);
    }
}

void director::start_animation() {
    if (!animating_) {
        animating_ = true;
        host_->animation_changed(true);
    }
}

void director::shut_down() {
    // Set first and not cleared here: from now on main_loop returns false and touches and the back
    // key are ignored.
    ended_ = true;
    requested_ = nullptr;
    pending_.reset();
    running_.reset();
    released_.clear();
    host_->terminate();
}

bool director::main_loop(double dt) {
    if (ended_) {
        return false;
    }
    // Tested before animating_, so a director whose animation is stopped can still be ended.
    if (end_requested_) {
        shut_down();
        return false;
    }
    if (!animating_) {
        return false;
    }
    // The one place a host's frame time is bounded, whatever the host: no frame advances more than
    // max_frame_dt, and a negative or non-finite one advances nothing.
    dt = std::isfinite(dt) && dt > 0.0 ? std::min(dt, max_frame_dt) : 0.0;
    ++frames_;
    // Nodes detached since the last frame die here, before any of this frame's walks begins.
    released_.clear();
    build_requested_scene();  // asked for outside any event or step of this director
    apply_pending_scene();
    actions_.begin_frame();
    scheduler_.begin_frame();
    // Actions move first, then particles, then timers, so a timer callback sees the positions this
    // frame has reached.
    actions_.update(dt);
    update_particles(dt);
    scheduler_.update(dt);
    // Builds what the steps above asked for. The result stays pending and is shown from the next
    // frame, when apply_pending_scene runs.
    build_requested_scene();
    textures_.take_decoded_ahead();  // before the host draws: a renderer may upload them ahead
    return running_ != nullptr;
}

void director::update_particles(double dt) {
    // A system's step calls nothing outside it: no system joins or leaves the list during the walk.
    std::vector<particle_system*> finished;
    for (particle_system* p : particle_systems_) {
        if (!p->is_running()) {
            continue;
        }
        p->update(dt);
        // A negative duration means the system is not removed here, however long it runs. One
        // without a parent is left alone, as there is nothing to detach it from.
        if (p->duration() >= 0.0F && p->finished() && p->parent() != nullptr) {
            finished.push_back(p);
        }
    }
    // Removed after the walk, never during it; the nodes die at the start of the next frame.
    for (particle_system* p : finished) {
        p->remove_from_parent();
    }
}

// Needs a running scene, since running_ is used without a test; both callers set it just before.
const layer* director::first_layer() const {
    for (const auto& child : running_->children()) {
        if (child->kind() == node_kind::layer) {
            return static_cast<const layer*>(child.get());
        }
    }
    return nullptr;
}

// Gathers the scene's direct child layers into a separate list, so handlers may add or remove
// children while the caller walks it. A layer removed meanwhile stays alive in released_.
void director::collect_layers(std::vector<layer*>& out) const {
    out.clear();
    if (!running_) {
        return;
    }
    for (const auto& child : running_->children()) {
        if (child->kind() == node_kind::layer) {
            out.push_back(static_cast<layer*>(child.get()));
        }
    }
}

namespace {
void collect_menus(node& n, std::vector<menu*>& out) {
    // An invisible node hides its whole subtree, so menus below it are not collected even when
    // they are visible themselves.
    if (!n.visible()) {
        return;
    }
    if (n.kind() == node_kind::menu) {
        out.push_back(static_cast<menu*>(&n));
    }
    for (const auto& c : n.children()) {
        collect_menus(*c, out);
    }
}
}  // namespace

void director::dispatch_touches(touch_phase phase, std::span<const touch_input> touches) {
    if (ended_ || !running_) {
        return;
    }
    touch_set set;
    set.reserve(touches.size());
    for (const auto& t : touches) {
        if (!std::isfinite(t.x) || !std::isfinite(t.y)) {
            warn("dropped a touch with a non-finite location");
            continue;
        }
        set.push_back({t.id, {t.x, t.y}});
    }
    // Every touch may have been dropped above, and the menu code below takes set.front().
    if (set.empty()) {
        return;
    }
    if (phase == touch_phase::began) {
        std::vector<menu*> menus;
        collect_menus(*running_, menus);
        // Topmost first; every menu sees the touch, none consumes it.
        std::stable_sort(menus.begin(), menus.end(),
                         [](const menu* a, const menu* b) { return a->z_order() > b->z_order(); });
        // Only the first touch of the set can press a menu item, and only as it begins.
        const point where = convert_to_gl(set.front().view_location);
        for (menu* m : menus) {
            if (!m->enabled()) {
                continue;
            }
            if (menu_item* item = m->item_at(where)) {
                item->activate();
            }
        }
    }
    // Collected after the menu items ran, so a layer that an item's callback removed gets no
    // touch.
    std::vector<layer*> layers;
    collect_layers(layers);
    for (layer* l : layers) {
        if (!l->touch_enabled()) {
            continue;
        }
        switch (phase) {
            case touch_phase::began: l->on_touches_began(set); break;
            case touch_phase::moved: l->on_touches_moved(set); break;
            case touch_phase::ended: l->on_touches_ended(set); break;
            case touch_phase::cancelled: l->on_touches_cancelled(set); break;
        }
    }
    // A scene asked for by a handler is built now, once the walk is over, and swapped in at the
    // next frame.
    build_requested_scene();
}

void director::dispatch_back_key() {
    if (ended_) {
        return;
    }
    std::vector<layer*> layers;
    collect_layers(layers);
    for (layer* l : layers) {
        if (l->keypad_enabled()) {
            l->on_back_key();
        }
    }
    build_requested_scene();
}

void director::enter_background() {
    if (application_ != nullptr) {
        application_->application_did_enter_background();
    }
    notifications_.post("event_come_to_background");
}

void director::enter_foreground() {
    // Coming forward is passed on only while a view is attached; going to the background has no
    // such condition.
    if (application_ != nullptr && view_attached_) {
        application_->application_will_enter_foreground();
    }
}

void director::reload_graphics() { host_->textures_reloaded(textures_.reload_all()); }

void director::log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = vformat(fmt, args);
    va_end(args);
    host_->log(text);
}

void director::warn(std::string_view text) { host_->warning(text); }

}  // namespace engine
