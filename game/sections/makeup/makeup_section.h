#pragma once

#include "common/input_lock.h"
#include "common/screens.h"

#include <engine/menu.h>
#include <engine/sprite.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace salon::makeup {
struct family;
}

// The makeup stage. The player opens one of six cosmetic families from the category bar, chooses an
// item from its sliding panel, touches the applicator tool that slides in, and watches it stroke
// over the face until the face takes the colour (the eye-liner is applied at once). The
// next-section button hands every choice to the dress-up section through the shared selections.
// The six families are rows of one table (makeup_families.h) that point at the members below.
class makeup_section : public salon::screen<makeup_section, salon::panel_screen_layer> {
public:
    using screen::screen;

    bool init() override { return init_with(&makeup_section::init_helper3); }
    std::string_view class_name() const override { return salon::row_of(salon::screen_id::makeup).class_name; }
    std::vector<std::pair<std::string_view, int>> state() const override;

    // Builds the screen: resets the shared selections, lays out the face, the category bar, the
    // panel and its thumbnails, then the promo item.
    bool init_helper3();

    void on_touches_began(const engine::touch_set& touches) override;
    // Back to the section hub.
    void on_back_key() override;

    // --- panels and paging ------------------------------------------------------------------------
    // Opens family `f`'s panel: lockout, click, page 1, every tool parked and idle, items 1 to 5
    // sliding in, the unlock 1.0 s later.
    void open_category(const salon::makeup::family& f);
    // Puts every thumbnail in its waiting slot at once.
    void next_object_move();
    // Panel page 1 to 2 (down arrow) and back (up arrow); the sender is ignored.
    void next_method(engine::menu_item& sender);
    void prev_method(engine::menu_item& sender);
    // Category bar page 1 to 2 and back, at once, without sound or lockout; the sender is ignored.
    void down_next_method(engine::menu_item& sender);
    void down_prev_method(engine::menu_item& sender);

    // --- finishers: once a stroke has done its work the face layer takes the family's choice ------
    void progresstimer_method(float dt);
    void eyelash_clearTexture(float dt);
    void eyeshadow_clearTexture(float dt);
    void eyebrow_clearTexture(float dt);
    void blush_clearTexture(float dt);

    // --- nodes ------------------------------------------------------------------------------------
    engine::sprite* background_sprite = nullptr;
    engine::sprite* more_button = nullptr;
    engine::sprite* character_sprite = nullptr;
    engine::sprite* towel_sprite = nullptr;
    engine::sprite* eye_layer = nullptr;
    engine::sprite* eyelash_base_sprite = nullptr;

    engine::sprite* eyeliner_layer = nullptr;
    engine::sprite* eyelash_layer = nullptr;
    engine::sprite* eye_shadow_layer = nullptr;
    engine::sprite* lips_layer = nullptr;
    engine::sprite* blush_layer = nullptr;
    engine::sprite* eyebrow_layer = nullptr;

    engine::sprite* next_section_button = nullptr;
    engine::sprite* back_button = nullptr;

    engine::sprite* lips_tool = nullptr;
    engine::sprite* eyelash_tool = nullptr;
    engine::sprite* eye_shadow_tool = nullptr;
    engine::sprite* blush_tool = nullptr;
    engine::sprite* eyebrow_tool = nullptr;

    engine::sprite* category_bar_sprite = nullptr;
    engine::menu_item* bar_next_item = nullptr;
    engine::menu_item* bar_back_item = nullptr;
    engine::menu* bar_next_menu = nullptr;
    engine::menu* bar_back_menu = nullptr;
    engine::sprite* panel_sprite = nullptr;

    engine::sprite* eyeliner_button = nullptr;
    engine::sprite* eyelash_button = nullptr;
    engine::sprite* eye_shadow_button = nullptr;
    engine::sprite* lips_button = nullptr;
    engine::sprite* blush_button = nullptr;
    engine::sprite* eyebrow_button = nullptr;

    // Element k holds item k + 1.
    using thumbnails = std::array<engine::sprite*, 10>;
    thumbnails eyeliner_thumbs{};
    thumbnails eyelash_thumbs{};
    thumbnails eye_shadow_thumbs{};
    thumbnails lips_thumbs{};
    thumbnails blush_thumbs{};
    thumbnails eyebrow_thumbs{};

    // --- state ------------------------------------------------------------------------------------
    // Category bar page shown (1 or 2) and page of the open panel (1: items 1-5, 2: items 6-10).
    int bar_page = 0;
    int panel_page = 0;

    // Which family's panel is open; exactly one is 1.
    int eyeliner_open = 0;
    int eyelash_open = 0;
    int eye_shadow_open = 0;
    int lips_open = 0;
    int blush_open = 0;
    int eyebrow_open = 0;

    // Item last chosen in each family (1 to 10); 0 until then.
    int eyeliner_choice = 0;
    int eyelash_choice = 0;
    int eye_shadow_choice = 0;
    int lips_choice = 0;
    int blush_choice = 0;
    int eyebrow_choice = 0;

    // 1 once an item of the family was chosen; decides which selections the hand-off writes.
    int eyeliner_chosen = 0;
    int eyelash_chosen = 0;
    int eye_shadow_chosen = 0;
    int lips_chosen = 0;
    int blush_chosen = 0;
    int eyebrow_chosen = 0;

    // 0: nothing waiting, the thumbnails accept touches; 1: the tool rests beside the panel and
    // waits to be touched; 2: the tool strokes over the face.
    int lips_tool_state = 0;
    int eye_shadow_tool_state = 0;
    int eyelash_tool_state = 0;
    int blush_tool_state = 0;
    int eyebrow_tool_state = 0;

private:
    // Layout helpers.
    void add_face_layer(const salon::makeup::family& f);
    void add_tool(const salon::makeup::family& f);
    void add_category_button(const salon::makeup::family& f);
    // One panel page on (+1: page 1 to 2) or back (-1), from the page the arrow leads away from.
    void turn_panel_page(int step);
    // Puts the panel arrows at their places of panel page `page`.
    void place_panel_arrows(int page);
    // One bar page on (+1) or back (-1), likewise.
    void turn_bar_page(int step);
    // Puts the bar arrows and the six category buttons at their places of bar page `page`.
    void place_category_bar(int page);

    // Touch steps.
    void choose(const salon::makeup::family& f, int item);
    void apply(const salon::makeup::family& f);
    // A finisher: the family's tool state back to 0, its face layer showing its choice.
    void finish_stroke(const salon::makeup::family& f);
    void hand_off();

    // Replaces a sprite's image by the cached texture of `image`, keeping its rectangle.
    void change_image(engine::sprite& s, const std::string& image);
};
