/*
 * Describes each makeover tool as one constant row, so that a single set of functions can take,
 * move, release and put back all of them. A row refers to the screen's sprites, menus and flags
 * through pointers to members, which the section applies to itself, so the table holds no running
 * state. Its take, move and release parts are read in that order during a tool's use, and the
 * armed flag links the release to the delayed put-back. Rows are looked up by using the id as an
 * index, and a compile-time check keeps ids and positions in step. Separate order lists let each
 * pass over the tools keep its own sequence.
 */
#pragma once

// The eleven makeover tools as one table: what each button shows and calls, where it stands, which
// members it uses, what taking, moving and releasing the tool do, and when a release earns the
// reward. One piece of logic (tools.cpp) runs every row.

#include "common/member.h"
#include "sections/makeover/makeover_section.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace salon::makeover {

using section = makeover_section;

// The values count up from 0 and serve as indexes into the table, so a new id needs its row at the
// same position and a place in each of the order lists.
enum class tool_id : int {
    soap,
    towel,
    shower,
    steam,
    bandage,
    hair_remover,
    pimple_remover,
    face_mask,
    green_shower,
    cucumber,
    lotion,
};
// Has to grow with the enum and the table. Too many rows do not compile; with 12 here and 11 rows,
// the last row would be zero-filled, carry id 0 at index 11 and fail the check below the table.
inline constexpr std::size_t tool_count = 11;

// Pairs a member's name with a pointer to it. The pointer is applied with this->*, so a row can
// name a sprite or flag without any screen existing yet.
template <class T>
using member = salon::member<section, T>;

// A null file marks an unused slot, which take_tool skips.
struct sound {
    const char* file = nullptr;
    bool loop = false;
};

// What the button becomes while its tool is out.
enum class taken_button {
    // take_tool also stops the menu's running actions, and put_back chooses the place it returns
    // to from the page that is showing.
    parked,     // its menu goes to far_parked_point
    // put_back gives the item its button_image again; the menu itself does not move.
    new_image,  // its item shows `taken_image`
    kept,       // it stays as it is (the cucumber plate)
};

// The step a release does before the tool goes back.
enum class release_extra { none, wet_face, apply_bandage };

// When a release gives the reward.
enum class reward_rule {
    // The default, kept by the soap, the bandage, the hair remover and the cucumber.
    never,
    // Used by the steam and the lotion, whose moves have no effect function and so leave no
    // progress to measure.
    always,
    drops_dry,       // the ten water drops all have scale exactly 0
    bubbles_rinsed,  // bubbles 0 to 13 all have scale exactly 0
    pimples_small,   // the six pimples all have a scale below 5 x a
    // The brush makes the mask transparent when it is taken, so the opacity has to be built up
    // from 0 within one use.
    mask_painted,    // the green mask's opacity is above 250
    mask_washed,     // the green mask's opacity is 4 or less
};

// Read by take_tool. The defaults describe the plain case: no sound, a pop, eyes left as they are
// and the button's menu parked.
struct take_row {
    // Played in this order, one right after the other without waiting for the first to end.
    std::array<sound, 2> sounds{};
    // Set for the face mask, and for the page 1 shower as well. The green shower leaves it false,
    // since the mask is what it has to wash off.
    bool clears_mask = false;  // the green mask turns transparent first
    bool pops = true;          // the tool sprite pops at its rest point
    bool closes_eyes = false;  // the girl shuts her eyes while it is in use
    taken_button button = taken_button::parked;
    // Read only when button is new_image, and such a row has to supply it.
    const char* taken_image = nullptr;
};

// Read by move_tool at each move. An empty probe, jet or effect is skipped; the bandage leaves all
// of them empty and just follows the finger.
struct move_row {
    member<engine::sprite*> probe{};         // hidden sprite whose box the tool works with
    // Scaled by sx and sy before it is added to the touch point. An offset of {10, 150} with both
    // scales at 0.5 puts the probe 5 window units across and 75 up from the finger.
    engine::point probe_offset{};            // from the touch point, design units
    member<engine::particle_system*> jet{};  // water, steam or sparkles that follow the tool
    engine::point jet_offset{};
    // Called last in the move, after the probe and the jet have their new places.
    void (section::*effect)() = nullptr;  // what the move does to the face
};

// Read by release_tool. Positions here come in two kinds of unit: the parking points are set on
// the sprites as they are, while target is converted from design units first.
struct release_row {
    // Needed by any row that takes a looping sound, or the loop would go on after the tool is let
    // go.
    bool stops_effects = false;  // ends the looping shower
    // Played once, after the running effects have been stopped, so that it is not stopped with
    // them.
    const char* sound = nullptr;
    // Runs while the probe, the tool and the closed eyes are still where the finger left them.
    release_extra extra = release_extra::none;
    // Kept apart from closes_eyes: the towel sets this without having closed the eyes, which only
    // sends the closed-eye layer to its parking place once more.
    bool opens_eyes = false;
    // Used only if the move part names a probe; a row with a probe has to give this point, as the
    // default is no parking place. The same goes for jet_park and the jet.
    engine::point probe_park{};  // window positions
    engine::point jet_park{};
    engine::point target{};  // where the sprite slides in 0.3 s, design
    // Counted from the release, together with the slide and not after it. A value under 0.3 would
    // put the sprite away in mid-slide; the cucumber waits 0.5 s and the lotion 0.6 s, so they
    // stand at their target for a moment.
    double put_back_delay = 0.3;
    // Checked at the end of release_tool, before the delayed put-back has run.
    reward_rule reward = reward_rule::never;
};

// One tool from button to put-back. The item and the menu are separate members because a taken
// button changes in one of two ways: the item gets another image, or the menu is moved away.
struct tool_row {
    tool_id id;
    // the panel button
    const char* button_image;
    // The handler named here has to pass on this row's own id; the compile-time check does not
    // cover that link.
    void (section::*callback)(engine::menu_item&);
    // Counts from 1, like the panel's pages. put_back compares it with the page showing to decide
    // where a parked button goes.
    int page;
    // The button's place in design units. When the button returns to another page, put_back keeps
    // the y and replaces only the x.
    engine::point slot;
    member<engine::menu_item*> item;
    member<engine::menu*> menu;
    // the tool that follows the finger
    member<engine::sprite*> tool;
    const char* tool_image;
    // Where the sprite appears when taken. It equals the release target for most tools; the two
    // showers slide to a negative y instead, and the cucumber goes from {199, 99} to {281, 144}.
    engine::point rest;
    // 1 from the taking until put_back sets it to 0. The test is for exactly 1, so any other value
    // in this int keeps the tool out of the put-back.
    member<int> armed;
    // The next three parts belong to take_tool, move_tool and release_tool in turn.
    take_row take;
    move_row move;
    release_row release;
    // where button_change_method parks the sprite, window position
    engine::point tool_park = parked_point;
};

// Where the tool sprites wait until their tool is taken (design units), the cucumber plate's slice
// apart; and where the lotion's sparkles wait when the screen is built (window units).
inline constexpr engine::point tool_parking{38400, 63};
// The cucumber sprite is the one tool that starts here.
inline constexpr engine::point plate_parking{29900, 582};
inline constexpr engine::point sparkles_parking{200000, 200000};

inline constexpr sound picked{.file = "tools_picked.mp3", .loop = false};
// take_tool sets loop_playing_ for this sound, and stop_effects clears it. Both shower rows
// therefore set stops_effects.
inline constexpr sound shower_loop{.file = "shower.mp3", .loop = true};

// Fields left out of a row take the defaults of its parts, so a row shows only where its tool
// departs from them. The page 1 shower and the green shower use the same probe and particle
// members, so those two can't be out at once without pulling them back and forth. Their probes sit
// at different heights, 150 and 100 design units from the touch, and only the first one wets the
// face on release.
inline constexpr std::array<tool_row, tool_count> tools{{
    {
        .id = tool_id::soap,
        .button_image = "Shoap.png",
        .callback = &section::shoap_method,
        .page = 1,
        .slot = {118, 140},
        .item = {"soap_item", &section::soap_item},
        .menu = {"soap_menu", &section::soap_menu},
        .tool = {"sponge_tool", &section::sponge_tool},
        .tool_image = "Sponge.png",
        .rest = {162, 87},
        .armed = {"soap_armed", &section::soap_armed},
        .take =
            {.sounds = {picked}, .closes_eyes = true, .button = taken_button::new_image, .taken_image = "Shoap1.png"},
        .move = {.effect = &section::lather_bubbles},
        .release = {.opens_eyes = true, .target = {162, 87}},
    },
    {
        .id = tool_id::towel,
        .button_image = "Towell_Button.png",
        .callback = &section::towel_method,
        .page = 1,
        .slot = {389, 91},
        .item = {"towel_item", &section::towel_item},
        .menu = {"towel_menu", &section::towel_menu},
        .tool = {"towel_tool", &section::towel_tool},
        .tool_image = "Towell_Use.png",
        .rest = {383, 108},
        .armed = {"towel_armed", &section::towel_armed},
        .take = {.sounds = {picked}},
        .move = {.effect = &section::dry_drops},
        .release = {.opens_eyes = true, .target = {383, 108}, .reward = reward_rule::drops_dry},
    },
    {
        .id = tool_id::shower,
        .button_image = "Shower_Button.png",
        .callback = &section::shower_method,
        .page = 1,
        .slot = {640, 100},
        .item = {"shower_item", &section::shower_item},
        .menu = {"shower_menu", &section::shower_menu},
        .tool = {"shower_tool", &section::shower_tool},
        .tool_image = "Shower_Use.png",
        .rest = {599, 35},
        .armed = {"shower_armed", &section::shower_armed},
        .take = {.sounds = {shower_loop, picked}, .clears_mask = true, .closes_eyes = true},
        .move = {.probe = {"shower_probe", &section::shower_probe},
                 .probe_offset = {10, 150},
                 .jet = {"shower_particles", &section::shower_particles},
                 .jet_offset = {-20, -20},
                 .effect = &section::rinse_bubbles},
        .release = {.stops_effects = true,
                    .sound = "wow.mp3",
                    .extra = release_extra::wet_face,
                    .opens_eyes = true,
                    .probe_park = far_parked_point,
                    .jet_park = parked_point,
                    .target = {600, -191},
                    .reward = reward_rule::bubbles_rinsed},
    },
    {
        .id = tool_id::steam,
        .button_image = "Steem_Button.png",
        .callback = &section::steem_method,
        .page = 2,
        .slot = {240, 100},
        .item = {"steam_item", &section::steam_item},
        .menu = {"steam_menu", &section::steam_menu},
        .tool = {"steam_tool", &section::steam_tool},
        .tool_image = "Steem_Use.png",
        .rest = {239, 153},
        .armed = {"steam_armed", &section::steam_armed},
        .take = {.sounds = {picked}, .closes_eyes = true},
        .move = {.jet = {"steam_particles", &section::steam_particles}, .jet_offset = {-70, 0}},
        .release = {.sound = "cool.mp3",
                    .opens_eyes = true,
                    .jet_park = parked_point,
                    .target = {239, 153},
                    .reward = reward_rule::always},
    },
    {
        .id = tool_id::bandage,
        .button_image = "Blackhead_Bandage_Button.png",
        .callback = &section::blekets_method,
        .page = 2,
        .slot = {525, 100},
        .item = {"bandage_item", &section::bandage_item},
        .menu = {"bandage_menu", &section::bandage_menu},
        .tool = {"bandage_tool", &section::bandage_tool},
        .tool_image = "Blackhead_Bandage_Use.png",
        .rest = {526, 87},
        .armed = {"bandage_armed", &section::bandage_armed},
        .take = {.sounds = {picked}},
        .move = {},
        .release = {.extra = release_extra::apply_bandage, .target = {526, 87}},
    },
    {
        .id = tool_id::hair_remover,
        .button_image = "Hair_Remover_Button.png",
        .callback = &section::hairremover_method,
        .page = 3,
        .slot = {232, 90},
        .item = {"hair_remover_item", &section::hair_remover_item},
        .menu = {"hair_remover_menu", &section::hair_remover_menu},
        .tool = {"hair_remover_tool", &section::hair_remover_tool},
        .tool_image = "Hair_Remover_Use_01.png",
        .rest = {218, 100},
        .armed = {"hair_remover_armed", &section::hair_remover_armed},
        .take = {.sounds = {sound{.file = "becarefull.mp3"}, picked}, .closes_eyes = true},
        .move = {.probe = {"hair_remover_probe", &section::hair_remover_probe},
                 .probe_offset = {-85, -10},
                 .effect = &section::pluck_hairs},
        .release = {.opens_eyes = true, .probe_park = {200000, 2000000}, .target = {218, 100}},
    },
    {
        .id = tool_id::pimple_remover,
        .button_image = "Pimpal_Remover_Button.png",
        .callback = &section::pimpleremover_method,
        .page = 3,
        .slot = {542, 90},
        .item = {"pimple_remover_item", &section::pimple_remover_item},
        .menu = {"pimple_remover_menu", &section::pimple_remover_menu},
        .tool = {"pimple_remover_tool", &section::pimple_remover_tool},
        .tool_image = "Pimpal_Remover_Use.png",
        .rest = {542, 116},
        .armed = {"pimple_remover_armed", &section::pimple_remover_armed},
        .take = {.sounds = {sound{.file = "ohono.mp3"}, picked}, .closes_eyes = true},
        .move = {.probe = {"pimple_remover_probe", &section::pimple_remover_probe},
                 .probe_offset = {-60, 60},
                 .effect = &section::squeeze_pimples},
        .release = {.opens_eyes = true,
                    .probe_park = parked_point,
                    .target = {542, 116},
                    .reward = reward_rule::pimples_small},
    },
    {
        .id = tool_id::face_mask,
        .button_image = "Mask_Button1.png",
        .callback = &section::facial_method,
        .page = 4,
        .slot = {244, 80},
        .item = {"mask_item", &section::mask_item},
        .menu = {"mask_menu", &section::mask_menu},
        .tool = {"mask_brush", &section::mask_brush},
        .tool_image = "Green_Mask_Brush.png",
        .rest = {229, 122},
        .armed = {"mask_armed", &section::mask_armed},
        .take = {.sounds = {picked},
                 .clears_mask = true,
                 .closes_eyes = true,
                 .button = taken_button::new_image,
                 .taken_image = "Mask_Button.png"},
        .move = {.effect = &section::paint_mask},
        .release = {.opens_eyes = true, .target = {229, 122}, .reward = reward_rule::mask_painted},
    },
    {
        .id = tool_id::green_shower,
        .button_image = "Shower_Button.png",
        .callback = &section::green_shower_method,
        .page = 4,
        .slot = {536, 100},
        .item = {"green_shower_item", &section::green_shower_item},
        .menu = {"green_shower_menu", &section::green_shower_menu},
        .tool = {"green_shower_tool", &section::green_shower_tool},
        .tool_image = "Shower_Use.png",
        .rest = {599, 35},
        .armed = {"green_shower_armed", &section::green_shower_armed},
        .take = {.sounds = {shower_loop, picked}, .closes_eyes = true},
        .move = {.probe = {"shower_probe", &section::shower_probe},
                 .probe_offset = {10, 100},
                 .jet = {"shower_particles", &section::shower_particles},
                 .jet_offset = {-20, -20},
                 .effect = &section::wash_mask},
        .release = {.stops_effects = true,
                    .sound = "wow.mp3",
                    .opens_eyes = true,
                    .probe_park = far_parked_point,
                    .jet_park = parked_point,
                    .target = {536, -191},
                    .reward = reward_rule::mask_washed},
    },
    {
        .id = tool_id::cucumber,
        .button_image = "Cucumber_Plate.png",
        .callback = &section::cucumberButton_Method,
        .page = 5,
        .slot = {244, 70},
        .item = {"cucumber_item", &section::cucumber_item},
        .menu = {"cucumber_menu", &section::cucumber_menu},
        .tool = {"cucumber_tool", &section::cucumber_tool},
        .tool_image = "Cucumber_Eye.png",
        .rest = {199, 99},
        .armed = {"cucumber_state", &section::cucumber_state},
        .take = {.pops = false, .button = taken_button::kept},
        .move = {.effect = &section::lay_cucumbers},
        .release = {.target = {281, 144}, .put_back_delay = 0.5},
        .tool_park = far_parked_point,
    },
    {
        .id = tool_id::lotion,
        .button_image = "final_touch1.png",
        .callback = &section::lotion_method,
        .page = 5,
        .slot = {536, 80},
        .item = {"lotion_item", &section::lotion_item},
        .menu = {"lotion_menu", &section::lotion_menu},
        .tool = {"lotion_brush", &section::lotion_brush},
        .tool_image = "finaltouchBrush_Use.png",
        .rest = {516, 122},
        .armed = {"lotion_armed", &section::lotion_armed},
        .take = {.sounds = {picked}, .button = taken_button::new_image, .taken_image = "final_touch.png"},
        .move = {.jet = {"lotion_sparkles", &section::lotion_sparkles}, .jet_offset = {-30, 70}},
        .release = {.sound = "pretty.mp3",
                    .jet_park = far_parked_point,
                    .target = {516, 122},
                    .put_back_delay = 0.6,
                    .reward = reward_rule::always},
    },
}};

// Turns the id straight into an index, so cucumber gives tools[9]. It does no search and no range
// check, and relies on the rows standing in id order.
constexpr const tool_row& tool(tool_id id) { return tools[static_cast<std::size_t>(id)]; }

// Evaluated by the compiler, so it costs nothing when the game runs. With the steam and bandage
// rows swapped, index 3 would hold id 4 and the result would be false.
constexpr bool rows_in_id_order() {
    for (std::size_t i = 0; i < tools.size(); ++i) {
        if (static_cast<std::size_t>(tools[i].id) != i) {
            return false;
        }
    }
    return true;
}
// Without this, a misplaced row would still compile, and taking the steam could arm and move the
// bandage.
static_assert(rows_in_id_order(), "tools[i] is the row of tool_id i");

// The orders in which the screen goes through its tools.
// Layout: the buttons are created in this order.
inline constexpr std::array<tool_id, tool_count> button_order{
    tool_id::soap,         tool_id::towel,        tool_id::shower,         tool_id::bandage,
    tool_id::steam,        tool_id::hair_remover, tool_id::pimple_remover, tool_id::face_mask,
    tool_id::green_shower, tool_id::cucumber,     tool_id::lotion};
// allbutton_desabled and allbutton_enabled.
inline constexpr std::array<tool_id, tool_count> switch_order{
    tool_id::soap,   tool_id::towel,        tool_id::shower,         tool_id::bandage,
    tool_id::steam,  tool_id::hair_remover, tool_id::pimple_remover, tool_id::face_mask,
    tool_id::lotion, tool_id::green_shower, tool_id::cucumber};
// The move and release steps of a touch.
inline constexpr std::array<tool_id, tool_count> touch_order{
    tool_id::soap,    tool_id::towel,          tool_id::shower,       tool_id::steam,
    tool_id::bandage, tool_id::pimple_remover, tool_id::hair_remover, tool_id::face_mask,
    tool_id::lotion,  tool_id::cucumber,       tool_id::green_shower};
// button_change_method.
inline constexpr std::array<tool_id, tool_count> put_back_order{
    tool_id::soap,    tool_id::towel,          tool_id::shower,       tool_id::steam,
    tool_id::bandage, tool_id::pimple_remover, tool_id::hair_remover, tool_id::face_mask,
    tool_id::lotion,  tool_id::green_shower,   tool_id::cucumber};

}  // namespace salon::makeover
