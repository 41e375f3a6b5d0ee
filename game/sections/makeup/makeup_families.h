#pragma once

// The six cosmetic families of the makeup section as one table: each row names the members of
// makeup_section it drives, its images, its places, its stroke and its shared selection. The screen's
// logic runs over these rows; the orders in which the touch handler and the hand-off visit them
// follow the table.

#include "common/design_xy.h"
#include "common/shared_selections.h"
#include "common/thumbnail_column.h"
#include "sections/makeup/face_places.h"
#include "sections/makeup/makeup_section.h"
#include "sections/makeup/panel_places.h"

#include <engine/geometry.h>

#include <array>
#include <span>
#include <string_view>

namespace salon::makeup {

// A member of the screen and the name the dump gives it.
template <class T>
struct member {
    std::string_view name;
    T makeup_section::*ptr = nullptr;

    bool present() const { return ptr != nullptr; }
};
using sprite_member = member<engine::sprite*>;
using int_member = member<int>;
using thumbs_member = member<makeup_section::thumbnails>;

// The path a tool strokes over the face: one move-to of `step_time` per waypoint; `finisher` runs
// once, `delay` seconds after the touch, and changes the face.
struct stroke {
    std::span<const engine::point> waypoints;
    double step_time = 0.0;
    void (makeup_section::*finisher)(float) = nullptr;
    double delay = 0.0;
};

// The panel's columns (panel_places.h); paging uses the common one.
inline constexpr thumbnail_column common_column{common_shown_x, panel_waiting_x, common_rows};
inline constexpr thumbnail_column eyebrow_column{eyebrow_shown_x, panel_waiting_x, eyebrow_rows};

inline constexpr int items_per_family = 10;
inline constexpr int items_per_page = 5;

// Where the slide-in of a chosen item's tool starts, where it rests, and how long it takes.
inline constexpr engine::point tool_entry{900.0F, 417.0F};
inline constexpr engine::point tool_rest{590.0F, 417.0F};
inline constexpr double tool_slide_time = 0.5;
// Where the tools wait when the screen is built.
inline constexpr engine::point tool_start{59000.0F, 417.0F};

inline constexpr double panel_slide_time = 0.8;
inline constexpr double unlock_delay = 1.0;

enum family_id : std::size_t { eyeliner, eyelash, eye_shadow, lips, blush, eyebrow };

struct family {
    family_id id;
    // Category button and its places on bar pages 1 and 2.
    sprite_member button;
    const char* button_image;
    std::array<engine::point, 2> bar_places;
    // Panel thumbnails and the column they slide into when the panel is opened.
    thumbs_member thumbs;
    const char* thumb_format;
    const thumbnail_column* opened_column;
    // Face layer; its image format and start number are those of the shared selection.
    sprite_member layer;
    design_xy layer_place;
    double layer_scale_y;  // times sy
    const shared_selection* selection;
    // Applicator tool (absent for the eye-liner, which is applied at once): its image at start, and
    // the format it takes per chosen item (null: the same image for every item).
    sprite_member tool = {};
    const char* tool_image = nullptr;
    const char* tool_format = nullptr;
    int_member tool_state = {};
    stroke path = {};
    // State.
    int_member open;
    int_member choice;
    int_member chosen;
    // The hand-off's debug line for the value it writes (null: none).
    const char* handoff_log = nullptr;

    bool has_tool() const { return tool.present(); }
    const char* face_format() const { return selection->use_image; }
    int face_start() const { return selection->reset_value; }
};

// The shared selection row of a global, by its name; a name that is none does not compile.
consteval const shared_selection* selection_named(std::string_view name) {
    for (const auto& s : shared_selections) {
        if (s.name == name) {
            return &s;
        }
    }
    throw "no shared selection of that name";
}

inline constexpr engine::point lips_path[] = {{328, 249}, {377, 227}, {417, 249}, {333, 256}, {900, 417}};
inline constexpr engine::point eyelash_path[] = {{215, 425}, {271, 447}, {322, 402}, {413, 400},
                                                 {464, 451}, {518, 432}, {900, 422}};
inline constexpr engine::point blush_path[] = {{247, 446}, {330, 476}, {298, 381}, {458, 444},
                                               {559, 487}, {507, 390}, {900, 417}};
inline constexpr engine::point eye_shadow_path[] = {{199, 422}, {256, 437}, {312, 410}, {413, 392},
                                                    {461, 437}, {529, 430}, {900, 417}};
inline constexpr engine::point eyebrow_path[] = {{194, 457}, {249, 475}, {310, 452}, {421, 448},
                                                 {476, 472}, {526, 458}, {900, 417}};

using ms = makeup_section;

// In the order of the category bar, which is also the order of the thumbnail rows and of
// next_object_move.
inline constexpr family families[] = {
    {
        .id = eyeliner,
        .button = {"eyeliner_button", &ms::eyeliner_button},
        .button_image = "Eye_Lance_Button.png",
        .bar_places = {{{188, 111}, {1880, 111}}},
        .thumbs = {"eyeliner_thumbs", &ms::eyeliner_thumbs},
        .thumb_format = "Panel_Eye_Lance_Button (%d).png",
        .opened_column = &common_column,
        .layer = {"eyeliner_layer", &ms::eyeliner_layer},
        .layer_place = eyeliner_place,
        .layer_scale_y = eyeliner_scale_y,
        .selection = selection_named("pass_eyelansh_count"),
        .open = {"eyeliner_open", &ms::eyeliner_open},
        .choice = {"eyeliner_choice", &ms::eyeliner_choice},
        .chosen = {"eyeliner_chosen", &ms::eyeliner_chosen},
        .handoff_log = "lansh for dressup=%d",
    },
    {
        .id = eyelash,
        .button = {"eyelash_button", &ms::eyelash_button},
        .button_image = "Eye_Lash_Button.png",
        .bar_places = {{{370, 85}, {3700, 85}}},
        .thumbs = {"eyelash_thumbs", &ms::eyelash_thumbs},
        .thumb_format = "Panel_Eye_Lash_Button (%d).png",
        .opened_column = &common_column,
        .layer = {"eyelash_layer", &ms::eyelash_layer},
        .layer_place = eyelash_place,
        .layer_scale_y = 1.0,
        .selection = selection_named("pass_eyelash_count"),
        .tool = {"eyelash_tool", &ms::eyelash_tool},
        .tool_image = "Eye_Lash_Move_Button_(1).png",
        .tool_format = "Eye_Lash_Move_Button_(%d).png",
        .tool_state = {"eyelash_tool_state", &ms::eyelash_tool_state},
        .path = {eyelash_path, 0.3, &ms::eyelash_clearTexture, 1.7},
        .open = {"eyelash_open", &ms::eyelash_open},
        .choice = {"eyelash_choice", &ms::eyelash_choice},
        .chosen = {"eyelash_chosen", &ms::eyelash_chosen},
        .handoff_log = "eyelash for dressup=%d",
    },
    {
        .id = eye_shadow,
        .button = {"eye_shadow_button", &ms::eye_shadow_button},
        .button_image = "Eye_Shadow_Button.png",
        .bar_places = {{{554, 97}, {5540, 97}}},
        .thumbs = {"eye_shadow_thumbs", &ms::eye_shadow_thumbs},
        .thumb_format = "Panel_Eye_Shadow_Button-(%d).png",
        .opened_column = &common_column,
        .layer = {"eye_shadow_layer", &ms::eye_shadow_layer},
        .layer_place = eye_shadow_place,
        .layer_scale_y = 1.0,
        .selection = selection_named("pass_eyeshadow_count"),
        .tool = {"eye_shadow_tool", &ms::eye_shadow_tool},
        .tool_image = "Eye_Shadow_Use_Button_(1).png",
        .tool_format = "Eye_Shadow_Use_Button_(%d).png",
        .tool_state = {"eye_shadow_tool_state", &ms::eye_shadow_tool_state},
        .path = {eye_shadow_path, 0.3, &ms::eyeshadow_clearTexture, 1.7},
        .open = {"eye_shadow_open", &ms::eye_shadow_open},
        .choice = {"eye_shadow_choice", &ms::eye_shadow_choice},
        .chosen = {"eye_shadow_chosen", &ms::eye_shadow_chosen},
        .handoff_log = "shadow for dressup=%d",
    },
    {
        .id = lips,
        .button = {"lips_button", &ms::lips_button},
        .button_image = "Lips_Button.png",
        .bar_places = {{{3830, 101}, {383, 101}}},
        .thumbs = {"lips_thumbs", &ms::lips_thumbs},
        .thumb_format = "Panel_Lips_Button (%d).png",
        .opened_column = &common_column,
        .layer = {"lips_layer", &ms::lips_layer},
        .layer_place = lips_place,
        .layer_scale_y = 1.0,
        .selection = selection_named("pass_lipstic_count"),
        .tool = {"lips_tool", &ms::lips_tool},
        .tool_image = "Lips_Button_use (1).png",
        .tool_format = "Lips_Button_use (%d).png",
        .tool_state = {"lips_tool_state", &ms::lips_tool_state},
        .path = {lips_path, 0.5, &ms::progresstimer_method, 2.0},
        .open = {"lips_open", &ms::lips_open},
        .choice = {"lips_choice", &ms::lips_choice},
        .chosen = {"lips_chosen", &ms::lips_chosen},
        .handoff_log = "lipstic for dressup=%d",
    },
    {
        .id = blush,
        .button = {"blush_button", &ms::blush_button},
        .button_image = "Blush_Button.png",
        .bar_places = {{{5460, 115}, {546, 115}}},
        .thumbs = {"blush_thumbs", &ms::blush_thumbs},
        .thumb_format = "Panel_Blush_Button (%d).png",
        .opened_column = &common_column,
        .layer = {"blush_layer", &ms::blush_layer},
        .layer_place = blush_place,
        .layer_scale_y = 1.0,
        .selection = selection_named("pass_blush_count"),
        .tool = {"blush_tool", &ms::blush_tool},
        .tool_image = "Blush_Move_Brush_Button.png",
        .tool_format = nullptr,
        .tool_state = {"blush_tool_state", &ms::blush_tool_state},
        .path = {blush_path, 0.3, &ms::blush_clearTexture, 2.0},
        .open = {"blush_open", &ms::blush_open},
        .choice = {"blush_choice", &ms::blush_choice},
        .chosen = {"blush_chosen", &ms::blush_chosen},
        .handoff_log = "blush for dressup=%d",
    },
    {
        .id = eyebrow,
        .button = {"eyebrow_button", &ms::eyebrow_button},
        .button_image = "Eye_Brow_Button.png",
        .bar_places = {{{2010, 93}, {201, 93}}},
        .thumbs = {"eyebrow_thumbs", &ms::eyebrow_thumbs},
        .thumb_format = "Eye_Brow_Panal_Use_(%d).png",
        .opened_column = &eyebrow_column,
        .layer = {"eyebrow_layer", &ms::eyebrow_layer},
        .layer_place = eyebrow_place,
        .layer_scale_y = 1.0,
        .selection = selection_named("pass_eyebrow_count"),
        .tool = {"eyebrow_tool", &ms::eyebrow_tool},
        .tool_image = "Eye_Brow_Use_Button.png",
        .tool_format = nullptr,
        .tool_state = {"eyebrow_tool_state", &ms::eyebrow_tool_state},
        .path = {eyebrow_path, 0.3, &ms::eyebrow_clearTexture, 1.7},
        .open = {"eyebrow_open", &ms::eyebrow_open},
        .choice = {"eyebrow_choice", &ms::eyebrow_choice},
        .chosen = {"eyebrow_chosen", &ms::eyebrow_chosen},
        .handoff_log = nullptr,
    },
};

constexpr const family& family_of(family_id id) { return families[id]; }

// The orders of the touch handler: choosing (the eye-liner first, its thumbnails always tested),
// applying, and the hand-off.
inline constexpr family_id choosing_order[] = {eyeliner, lips, eye_shadow, eyelash, eyebrow, blush};
inline constexpr family_id applying_order[] = {lips, eyelash, blush, eye_shadow, eyebrow};
inline constexpr family_id handoff_order[] = {blush, eyebrow, eye_shadow, eyelash, eyeliner, lips};
// The order in which opening a panel parks the tools, and the order the tools are built in.
inline constexpr family_id parking_order[] = {eyebrow, eyelash, eye_shadow, lips, blush};
inline constexpr family_id tool_rows[] = {lips, eyelash, eye_shadow, blush, eyebrow};

// The bar arrows' places on bar pages 1 and 2.
inline constexpr std::array<engine::point, 2> bar_next_places{{{710, 97}, {7100, 97}}};
inline constexpr std::array<engine::point, 2> bar_back_places{{{5000, 97}, {50, 97}}};

// The panel arrows' places on panel pages 1 and 2.
inline constexpr std::array<engine::point, 2> down_arrow_places{{{730, 180}, {7300, 180}}};
inline constexpr std::array<engine::point, 2> up_arrow_places{{{7300, 800}, {730, 800}}};

static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(families); ++i) {
            if (families[i].id != i) {
                return false;
            }
        }
        return true;
    }(),
    "every family sits at its id");

}  // namespace salon::makeup
