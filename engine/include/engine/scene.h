#pragma once

#include <engine/node.h>
#include <engine/touch.h>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The root of what is on screen.
class scene : public node {
public:
    static std::unique_ptr<scene> create(director& dir);

    explicit scene(director& dir) : node(dir) {}

    node_kind kind() const override { return node_kind::scene; }
};

// A full-screen node that receives touches and the back key when they are enabled. Screens derive
// from it.
class layer : public node {
public:
    explicit layer(director& dir);

    node_kind kind() const override { return node_kind::layer; }

    // Layer initialisation; sets the content size to the window size. Returns false on failure.
    virtual bool init();

    // The screen's class name, for the trace and the dump.
    virtual std::string_view class_name() const { return "layer"; }

    // Integer state of the screen by member name, for the dump.
    virtual std::vector<std::pair<std::string_view, int>> state() const { return {}; }

    bool touch_enabled() const { return touch_enabled_; }
    void set_touch_enabled(bool e) { touch_enabled_ = e; }
    bool keypad_enabled() const { return keypad_enabled_; }
    void set_keypad_enabled(bool e) { keypad_enabled_ = e; }

    virtual void on_touches_began(const touch_set& /*touches*/) {}
    virtual void on_touches_moved(const touch_set& /*touches*/) {}
    virtual void on_touches_ended(const touch_set& /*touches*/) {}
    virtual void on_touches_cancelled(const touch_set& /*touches*/) {}
    virtual void on_back_key() {}
    // Called once when the layer's scene stops running (another scene replaced it), before the
    // scene is destroyed: the place to stop what must not outlive the screen, such as a looping
    // sound.
    virtual void on_exit() {}

private:
    bool touch_enabled_ = false;
    bool keypad_enabled_ = false;
};

}  // namespace engine
