#include "screens/lodingscreen.h"

#include "common/host_commands.h"
#include "common/screen_images.h"

#include <engine/director.h>

namespace {
// The bar stops here, never at 100.
constexpr float fill_stop = 90.0F;
}  // namespace

bool lodingscreen::init() {
    if (!engine::layer::init()) {
        return false;
    }
    set_touch_enabled(true);
    read_window_size();

    background_sprite = add_sprite("background_sprite", "Portrait_BG.png", salon::design_centre);

    auto bar = engine::progress_bar::create(dir(), engine::sprite::create(dir(), "Portrait_Pic.png"));
    bar->set_name("portrait_bar");
    bar->set_type(engine::progress_bar::bar_type::bar);
    // The midpoint's y of 0 pins the fill to the bottom edge, and the change rate of (0, 1) lets
    // only the height grow, so the portrait always shows at full width.
    bar->set_midpoint({1.0F, 0.0F});
    bar->set_bar_change_rate({0.0F, 1.0F});
    bar->set_anchor({0.0F, 0.5F});
    bar->set_position(design_point(1, 465));
    bar->set_scale(sx, sy);
    bar->set_percentage(0.0F);
    // Stays hidden through the title card; the first tick of progress_done shows it.
    bar->set_visible(false);
    portrait_bar = add_child(std::move(bar));

    title_sprite = add_sprite("title_sprite", "Portrait_Tittle.png", 547, 735);
    // Only the width is animated, so the card seems to turn open, shut and open again. The fill
    // starts after 1.0 + 0.5 + 0.5 + 0.5 = 2.5 seconds.
    title_sprite->set_scale(0.0F, sy);
    title_sprite->run_action(engine::sequence(engine::delay_time(1.0), engine::scale_to(0.5, sx, sy),
                                              engine::scale_to(0.5, 0.0F, sy), engine::scale_to(0.5, sx, sy),
                                              engine::call_func([this] { progressbar_fill_start(); })));

    // Both buttons start far to the right, at x 1500 and 1200, and reach x 657 only in
    // progress_done.
    more_button = add_sprite("more_button", "More_Games_Button.png", 1500, 120);
    more_button->run_action(pulse(1.02, 0.5));

    play_button = add_sprite("play_button", "Play_Button.png", 1200, 405);
    return true;
}

void lodingscreen::progressbar_fill_start() {
    schedule(&lodingscreen::progress_done, 0.1);
    // The bar fills for nine seconds while nothing else is loaded: the engine decodes the images of
    // the title, the hub and the makeover meanwhile, so that their first visits do not wait for the
    // decoder, even a child's who taps on as soon as each button shows (the page, which decodes
    // ahead only between frames, has then no time on the hub for the makeover's).
    salon::decode_ahead(dir(), {salon::screen_id::title, salon::screen_id::hub, salon::screen_id::makeover});
}

void lodingscreen::progress_done(float /*dt*/) {
    portrait_bar->set_visible(true);
    // Each tick adds 1, so 90 ticks of 0.1 seconds bring the bar from 0 to 90 in about nine
    // seconds. The next tick finds it at the stop and falls through to the buttons.
    if (portrait_bar->percentage() < fill_stop) {
        portrait_bar->set_percentage(portrait_bar->percentage() + 1.0F);
        return;
    }
    // Without this the timer would go on firing and start new slides every 0.1 seconds.
    unschedule(&lodingscreen::progress_done);
    more_button->run_action(engine::ease_back_out(engine::move_to(1.0, design_point(657, 228))));
    play_button->run_action(engine::ease_back_out(engine::move_to(1.0, design_point(657, 405))));
}

void lodingscreen::on_touches_began(const engine::touch_set& touches) {
    store_touch_point(touches);
    if (play_button->bounding_box().contains_point(touch_point)) {
        show(salon::screen_id::title);
    }
    if (more_button->bounding_box().contains_point(touch_point)) {
        salon::send_more_games(dir());
    }
}
