#pragma once

#include "common/design_space.h"
#include "common/screens.h"

#include <engine/actions.h>
#include <engine/director.h>
#include <engine/menu.h>
#include <engine/scene.h>
#include <engine/sprite.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace salon {

// A one-item menu and its item, as a screen builds its arrows.
struct menu_button {
    engine::menu_item* item = nullptr;
    engine::menu* holder = nullptr;
};

// What every screen of the game shares: the design factors, the last touch, the promo item, and the
// touch-moved and touch-ended handlers.
class screen_layer : public engine::layer {
public:
    explicit screen_layer(engine::director& dir) : engine::layer(dir) {}

    // Stores the touch; nothing more.
    void on_touches_moved(const engine::touch_set& touches) override;
    // Stores the touch, writes "x==>%f,y==>%f" to the debug log, then runs touch_released. Final, so
    // that no screen can lose the log line.
    void on_touches_ended(const engine::touch_set& touches) final;
    // A touch the host took back (focus lost, window hidden) ends what it was doing as a lift would:
    // touch_released runs, without the log line. Final, so that no screen can miss a cancel.
    void on_touches_cancelled(const engine::touch_set& touches) final;

    // The promo item's callback: a tap on it has no effect.
    void game_vedio_show(engine::menu_item& sender);

    // Last touch location in design coordinates; (0, 0) until the first touch.
    engine::point touch_point;
    // Window size read when the layer was initialised.
    engine::size win_size;
    // Design factors: width / design_width and height / design_height.
    float sx = 0.0F;
    float sy = 0.0F;
    // The pulsing promo item and its one-item menu (absent on the loading screen).
    engine::menu_item* trailer_item = nullptr;
    engine::menu* trailer_menu = nullptr;

protected:
    // What a screen does when the touches of `touches` end or are cancelled: nothing by default.
    virtual void touch_released(const engine::touch_set& /*touches*/) {}

    // Converts one touch of the set (the first) to design coordinates and stores it in touch_point.
    void store_touch_point(const engine::touch_set& touches);

    // Reads win_size from the director and computes sx and sy.
    void read_window_size();

    design_factors factors() const { return {sx, sy}; }
    engine::point design_point(double x, double y) const { return factors().design_point(x, y); }
    engine::point design_point(engine::point p) const { return factors().design_point(p); }
    float average_scale(double factor = 1.0) const { return factors().average_scale(factor); }

    // A sprite of `image` at design (x, y), scaled (sx, sy), added at draw order `z` as member `name`.
    engine::sprite* add_sprite(std::string name, const char* image, double x, double y, int z = 0);
    engine::sprite* add_sprite(std::string name, const char* image, engine::point at, int z = 0) {
        return add_sprite(std::move(name), image, at.x, at.y, z);
    }

    // A one-item menu named `menu_name` at design point `at`, added at draw order `z`, holding the
    // item `item_name` of `image` (normal and selected), scaled (sx, sy), which calls `fn`.
    menu_button add_menu_button(std::string item_name, std::string menu_name, const char* image, engine::point at,
                                int z, engine::menu_item::callback fn);

    // The pulsing "More (1).png" sprite of the hub and the sections at design (x, y), as member
    // `more_button`; a touch on it sends the more-games command.
    engine::sprite* add_more_button(double x, double y);

    // Forever: scale-to `half` s to average x `factor`, scale-to `half` s to average.
    std::unique_ptr<engine::action> pulse(double factor, double half) const;

    // Scale-to 0.1 s to average x 1.05, scale-to 0.1 s to average: the bounce of a tapped button.
    std::unique_ptr<engine::action> tap_bounce() const;

    // Builds the pulsing promo item at design `start`; with `slide_to`, its menu moves there after
    // 1.0 s in 0.5 s.
    void game_trailer_create(engine::point start, std::optional<engine::point> slide_to = std::nullopt);

    // Replaces the running scene with a new one of screen `id`, built once the current event or
    // step has returned; of two requests in one step only the last is built and shown. A second
    // request for the screen already on its way builds nothing, so a screen is never built twice
    // for one visit (two hubs, two advertisement requests). A screen whose files are still on their
    // way (a web page's bundles) is built once they are in.
    void show(screen_id id);

private:
    std::optional<screen_id> requested_;  // the screen this one last asked for, none yet
};

// Gives screen class T its static `create` and `scene`; `Base` is the skeleton it builds on.
template <class T, class Base = screen_layer>
class screen : public Base {
public:
    using Base::Base;

    // A new initialised instance, or null when its initialisation failed.
    static std::unique_ptr<T> create(engine::director& dir) {
        auto instance = std::make_unique<T>(dir);
        if (!instance->init()) {
            return nullptr;
        }
        return instance;
    }

    // A new scene holding one new instance as its only child.
    static std::unique_ptr<engine::scene> scene(engine::director& dir) {
        auto s = engine::scene::create(dir);
        if (auto instance = create(dir)) {
            s->add_child(std::move(instance), 0);
        }
        return s;
    }

protected:
    // What a section's init is: the engine layer's own initialisation, then, when it succeeded, the
    // section's set-up `set_up`, whose result it returns.
    bool init_with(bool (T::*set_up)()) { return Base::init() && (static_cast<T*>(this)->*set_up)(); }
};

}  // namespace salon
