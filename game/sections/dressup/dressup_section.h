#pragma once

#include "common/input_lock.h"
#include "common/screens.h"
#include "common/screen.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace salon::dressup {
struct category;
}

// The dress-up stage: the girl stands in the middle in the makeup chosen before; seven categories
// of clothes and accessories open from the column on the left into a paged panel of four
// thumbnails on the right, and every choice is put on her with a burst of stars. The finish button
// clears the screen for a shower of stars and a Done button that leads to the title.
class dressup_section : public salon::screen<dressup_section, salon::panel_screen_layer> {
public:
    using screen::screen;

    bool init() override { return init_with(&dressup_section::init_helper); }
    std::string_view class_name() const override { return salon::row_of(salon::screen_id::dressup).class_name; }
    std::vector<std::pair<std::string_view, int>> state() const override;

    void on_touches_began(const engine::touch_set& touches) override;
    // To the section hub.
    void on_back_key() override;

    // Builds every node of the screen and sets the state on entry; run once by init.
    bool init_helper();

    // Opens the panel of category `k` at its first page, its items 1 to 4 sliding in.
    void open_category(const salon::dressup::category& k);
    // The down and up arrows: one page on or back in the open category.
    void next_method();
    void prev_method();
    // Puts every thumbnail of every category in its waiting slot at once.
    void next_object_change();

    // Puts item `n` of category `k` on the girl, with a star burst.
    void choose_item(const salon::dressup::category& k, int n);
    // Clears the screen for the shower of stars and the Done button.
    void show_finale();

    engine::sprite* background_sprite = nullptr;
    engine::sprite* more_button = nullptr;
    engine::sprite* finish_button = nullptr;
    engine::sprite* back_button = nullptr;
    engine::sprite* done_button = nullptr;
    engine::sprite* character_sprite = nullptr;

    // The makeup on her face.
    engine::sprite* lips_layer = nullptr;
    engine::sprite* blush_layer = nullptr;
    engine::sprite* eye_shadow_layer = nullptr;
    engine::sprite* eye_layer = nullptr;
    engine::sprite* eyeliner_layer = nullptr;
    engine::sprite* eyelash_layer = nullptr;
    engine::sprite* eyebrow_layer = nullptr;

    // What she wears, one layer per category.
    engine::sprite* dress_layer = nullptr;
    engine::sprite* hair_layer = nullptr;
    engine::sprite* necklace_layer = nullptr;
    engine::sprite* earring_layer = nullptr;
    engine::sprite* shoes_layer = nullptr;
    engine::sprite* hair_net_layer = nullptr;
    engine::sprite* flower_layer = nullptr;

    // The arrows (down_arrow_item, down_arrow_menu, up_arrow_item, up_arrow_menu) and the input
    // lock around the panel's slides come with the panel skeleton.
    engine::sprite* panel_sprite = nullptr;

    engine::sprite* dress_button = nullptr;
    engine::sprite* hair_button = nullptr;
    engine::sprite* necklace_button = nullptr;
    engine::sprite* earring_button = nullptr;
    engine::sprite* hair_net_button = nullptr;
    engine::sprite* shoes_button = nullptr;
    engine::sprite* flower_button = nullptr;

    // Thumbnails; category_id 0 holds item 1.
    std::array<engine::sprite*, 10> dress_thumbs{};
    std::array<engine::sprite*, 10> hair_thumbs{};
    std::array<engine::sprite*, 9> hair_net_thumbs{};
    std::array<engine::sprite*, 10> necklace_thumbs{};
    std::array<engine::sprite*, 10> earring_thumbs{};
    std::array<engine::sprite*, 10> shoes_thumbs{};
    std::array<engine::sprite*, 4> flower_thumbs{};

    // Page of the open panel: 1 to 3 while a paged category is open; 0 while the flowers are open
    // and after the finale.
    std::int32_t panel_page = 0;
    // Which paged panel is open; at most one is 1, all are 0 for the flowers and after the finale.
    std::int32_t dress_open = 0;
    std::int32_t hair_open = 0;
    std::int32_t necklace_open = 0;
    std::int32_t earring_open = 0;
    std::int32_t shoes_open = 0;
    std::int32_t hair_net_open = 0;

private:
    // The girl's makeup, from the shared selections.
    void add_face_layers();
    void add_worn_layer(const salon::dressup::category& k);
    void add_category_button(const salon::dressup::category& k);
    void add_thumbnails(const salon::dressup::category& k);
    // A particle burst of `file` at `at`, added above every child of draw order 0; `duration`
    // replaces the one its file gives.
    void add_burst(const char* file, engine::point at, std::optional<float> duration);
    // Moves the items of page `page` of `k` to their shown or waiting slots in `seconds`.
    void slide(const salon::dressup::category& k, int page, bool shown, double seconds);
    // Sets the open flags: that of `k` to 1 and the others to 0 (all to 0 for null).
    void set_open_flags(const salon::dressup::category* k);
    // One page on (+1) or back (-1) in the open category, under the input lock.
    void turn_page(int step);
    const salon::dressup::category* open_paged_category() const;
};
