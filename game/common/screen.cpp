/*
 * Gives the screens their shared behaviour: placing nodes by design coordinates, following the
 * touch and asking for the next screen. A layer must call read_window_size first, because the
 * builders here multiply by the sx and sy it sets, which start at 0. They hand each node to its
 * parent and return a raw pointer, for the layer to use without owning it. Changes of screen go
 * through show, which leaves the building to the director.
 */
#include "common/screen.h"

#include "common/screen_images.h"

#include <engine/director.h>

#include <utility>

namespace salon {

void screen_layer::store_touch_point(const engine::touch_set& touches) {
    // An empty set leaves the previous point in place.
    if (!touches.empty()) {
        touch_point = dir().convert_to_gl(touches.front().location_in_view());
    }
}

void screen_layer::on_touches_moved(const engine::touch_set& touches) { store_touch_point(touches); }

void screen_layer::on_touches_ended(const engine::touch_set& touches) {
    store_touch_point(touches);
    dir().log("x==>%f,y==>%f", static_cast<double>(touch_point.x), static_cast<double>(touch_point.y));
    touch_released(touches);
}

// Stores no location, so touch_released works with the touch_point of the last event that did.
void screen_layer::on_touches_cancelled(const engine::touch_set& touches) { touch_released(touches); }

void screen_layer::game_vedio_show(engine::menu_item& /*sender*/) {}

void screen_layer::show(screen_id id) {
    // requested_ is never cleared, so it counts only while a change is pending; a different id
    // passes and becomes the new request.
    if (dir().scene_change_pending() && requested_ == id) {
        return;
    }
    requested_ = id;
    engine::director& d = dir();
    // The builder runs later, so it captures the director and the id, not this layer.
    d.request_scene([id, &d] { return make_scene(id, d); }, screen_names[static_cast<std::size_t>(id)].name);
}

void screen_layer::read_window_size() {
    win_size = dir().win_size();
    sx = win_size.width / design_width;
    sy = win_size.height / design_height;
}

engine::sprite* screen_layer::add_sprite(std::string name, const char* image, double x, double y, int z) {
    auto s = engine::sprite::create(dir(), image);
    s->set_name(std::move(name));
    s->set_position(design_point(x, y));
    s->set_scale(sx, sy);
    return add_child(std::move(s), z);
}

menu_button screen_layer::add_menu_button(std::string item_name, std::string menu_name, const char* image,
                                          engine::point at, int z, engine::menu_item::callback fn) {
    auto item = engine::menu_item::create(dir(), image, image, std::move(fn));
    item->set_name(std::move(item_name));
    item->set_scale(sx, sy);
    auto m = engine::menu::create(dir());
    m->set_name(std::move(menu_name));
    menu_button out;
    out.item = m->add_child(std::move(item));
    m->set_position(design_point(at));
    out.holder = add_child(std::move(m), z);
    return out;
}

engine::sprite* screen_layer::add_more_button(double x, double y) {
    engine::sprite* more = add_sprite("more_button", "More (1).png", x, y);
    more->run_action(pulse(1.1, 0.5));
    return more;
}

std::unique_ptr<engine::action> screen_layer::pulse(double factor, double half) const {
    // On a 768 x 2048 window sx = 1 and sy = 2: pulse(1.1, 0.5) swings between 1.65 and 1.5, equal
    // on both axes.
    return engine::repeat_forever(
        engine::sequence(engine::scale_to(half, average_scale(factor)), engine::scale_to(half, average_scale())));
}

std::unique_ptr<engine::action> screen_layer::tap_bounce() const {
    return engine::sequence(engine::scale_to(0.1, average_scale(1.05)), engine::scale_to(0.1, average_scale()));
}

void screen_layer::game_trailer_create(engine::point start, std::optional<engine::point> slide_to) {
    const menu_button trailer = add_menu_button("trailer_item", "trailer_menu", "Games_Trailer_02.png", start, 1,
                                                [this](engine::menu_item& sender) { game_vedio_show(sender); });
    trailer_item = trailer.item;
    trailer_menu = trailer.holder;
    if (slide_to) {
        trailer_menu->run_action(
            engine::sequence(engine::delay_time(1.0), engine::move_to(0.5, design_point(slide_to->x, slide_to->y))));
    }
    // The item pulses while its menu slides, so scale and position change on separate nodes.
    trailer_item->run_action(pulse(1.1, 0.5));
}

}  // namespace salon
