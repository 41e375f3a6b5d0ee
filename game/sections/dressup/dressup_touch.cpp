// What the child touches on the dress-up screen: the buttons, the category column, the thumbnails
// (choosing an item) and the finish button (the finale).

#include "common/host_commands.h"
#include "common/sounds.h"
#include "sections/dressup/categories.h"
#include "sections/dressup/dressup_section.h"

#include <engine/audio.h>
#include <engine/director.h>
#include <engine/format.h>
#include <engine/particles.h>
#include <engine/texture_cache.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace {

using namespace salon::dressup;

constexpr const char* change_sound = "Change_Sound.mp3";
constexpr const char* finale_sound = "ohwow.mp3";
constexpr const char* star_burst = "star.plist";
constexpr const char* finale_stars = "fullscreen_star.plist";
constexpr float star_burst_seconds = 0.5F;

}  // namespace

void dressup_section::on_touches_began(const engine::touch_set& touches) {
    store_touch_point(touches);
    const auto hit = [this](const engine::node* n) { return n->bounding_box().contains_point(touch_point); };
    const auto click = [this] { dir().sound().play_effect(salon::sound::button_click, false); };
    // Every check runs, whatever the ones before did.
    if (hit(more_button)) {
        salon::send_more_games(dir());
    }
    if (hit(back_button)) {
        click();
        show(salon::screen_id::makeup);
    }
    if (hit(done_button)) {
        click();
        show(salon::screen_id::title);
    }
    for (const category_id k : thumb_order) {
        if (hit(this->*categories[k].button.ptr)) {
            open_category(categories[k]);
        }
    }
    for (const category_id k : thumb_hit_order) {
        const category& c = categories[k];
        const auto thumbs = c.thumbs.of(*this);
        for (int n = 1; n <= c.thumbs.count; ++n) {
            if (hit(thumbs[static_cast<std::size_t>(n - 1)])) {
                choose_item(c, n);
            }
        }
    }
    if (hit(finish_button)) {
        show_finale();
    }
}

void dressup_section::on_back_key() { show(salon::screen_id::hub); }

void dressup_section::add_burst(const char* file, engine::point at, std::optional<float> duration) {
    auto burst = engine::particle_system::create(dir(), file);
    burst->set_position(at);
    burst->set_scale(sx, sy);
    if (duration) {
        burst->set_duration(*duration);
    }
    add_child(std::move(burst));
}

void dressup_section::choose_item(const category& k, int n) {
    dir().sound().play_effect(change_sound, false);
    const std::string image = engine::format(k.worn_format, n);
    // Only the texture changes: the layer keeps its place, scale, draw order and the texture
    // rectangle of the image it was made with, which every image of the category shares.
    engine::sprite* worn = this->*k.worn.ptr;
    worn->set_texture(dir().textures().add_image(image));
    add_burst(star_burst, worn->position(), star_burst_seconds);
}

void dressup_section::show_finale() {
    dir().sound().play_effect(finale_sound, false);
    dir().sound().play_effect(salon::sound::button_click, false);
    set_open_flags(nullptr);
    panel_page = 0;
    done_button->set_position(design_point(67, 854));
    for (const category_id k : finale_button_order) {
        (this->*categories[k].button.ptr)->set_position(salon::parked_point);
    }
    for (engine::node* n : std::initializer_list<engine::node*>{panel_sprite, down_arrow_menu, up_arrow_menu,
                                                                finish_button, back_button}) {
        n->set_position(salon::parked_point);
    }
    for (const category_id k : thumb_order) {
        for (engine::sprite* t : categories[k].thumbs.of(*this)) {
            t->set_position(salon::far_parked_point);
        }
    }
    // The shower keeps the duration its file gives.
    add_burst(finale_stars, design_point(salon::design_centre), std::nullopt);
}
