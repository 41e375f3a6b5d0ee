#pragma once

// The eleven makeover tools as one table: what each button shows and calls, where it stands, which
// members it uses, what taking, moving and releasing the tool do, and when a release earns the
// reward. One piece of logic (tools.cpp) runs every row.

#include "sections/makeover/makeover_section.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace salon::makeover {

using section = makeover_section;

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
inline constexpr std::size_t tool_count = 11;

// A member of the screen and the name the dump gives it.
template <class T>
struct member {
    T section::*ptr = nullptr;
    std::string_view name;

    explicit operator bool() const { return ptr != nullptr; }
};

struct sound {
    const char* file = nullptr;
    bool loop = false;
};

// What the button becomes while its tool is out.
enum class taken_button {
    parked,     // its menu goes to far_parked_point
    new_image,  // its item shows `taken_image`
    kept,       // it stays as it is (the cucumber plate)
};

// The step a release does before the tool goes back.
enum class release_extra { none, wet_face, apply_bandage };

// When a release gives the reward.
enum class reward_rule {
    never,
    always,
    drops_dry,       // the ten water drops all have scale exactly 0
    bubbles_rinsed,  // bubbles 0 to 13 all have scale exactly 0
    pimples_small,   // the six pimples all have a scale below 5 x a
    mask_painted,    // the green mask's opacity is above 250
    mask_washed,     // the green mask's opacity is 4 or less
};

struct take_row {
    std::array<sound, 2> sounds{};
    bool clears_mask = false;  // the green mask turns transparent first
    bool pops = true;          // the tool sprite pops at its rest point
    bool closes_eyes = false;  // the girl shuts her eyes while it is in use
    taken_button button = taken_button::parked;
    const char* taken_image = nullptr;
};

struct move_row {
    member<engine::sprite*> probe{};         // hidden sprite whose box the tool works with
    engine::point probe_offset{};            // from the touch point, design units
    member<engine::particle_system*> jet{};  // water, steam or sparkles that follow the tool
    engine::point jet_offset{};
    void (section::*effect)() = nullptr;  // what the move does to the face
};

struct release_row {
    bool stops_effects = false;  // ends the looping shower
    const char* sound = nullptr;
    release_extra extra = release_extra::none;
    bool opens_eyes = false;
    engine::point probe_park{};  // window positions
    engine::point jet_park{};
    engine::point target{};  // where the sprite slides in 0.3 s, design
    double put_back_delay = 0.3;
    reward_rule reward = reward_rule::never;
};

struct tool_row {
    tool_id id;
    // the panel button
    const char* button_image;
    void (section::*callback)(engine::menu_item&);
    int page;
    engine::point slot;
    member<engine::menu_item*> item;
    member<engine::menu*> menu;
    // the tool that follows the finger
    member<engine::sprite*> tool;
    const char* tool_image;
    engine::point rest;
    member<int> armed;
    take_row take;
    move_row move;
    release_row release;
    // where button_change_method parks the sprite, window position
    engine::point tool_park = parked_point;
};

// Where the tool sprites wait until their tool is taken (design units), the cucumber plate's slice
// apart; and where the lotion's sparkles wait when the screen is built (window units).
inline constexpr engine::point tool_parking{38400, 63};
inline constexpr engine::point plate_parking{29900, 582};
inline constexpr engine::point sparkles_parking{200000, 200000};

inline constexpr sound picked{"tools_picked.mp3", false};
inline constexpr sound shower_loop{"shower.mp3", true};

// clang-format off
inline constexpr std::array<tool_row, tool_count> tools{{
    {tool_id::soap, "Shoap.png", &section::shoap_method, 1, {118, 140},
     {&section::soap_item, "soap_item"}, {&section::soap_menu, "soap_menu"},
     {&section::sponge_tool, "sponge_tool"}, "Sponge.png", {162, 87}, {&section::soap_armed, "soap_armed"},
     {.sounds = {picked}, .closes_eyes = true, .button = taken_button::new_image, .taken_image = "Shoap1.png"},
     {.effect = &section::lather_bubbles},
     {.opens_eyes = true, .target = {162, 87}}},
    {tool_id::towel, "Towell_Button.png", &section::towel_method, 1, {389, 91},
     {&section::towel_item, "towel_item"}, {&section::towel_menu, "towel_menu"},
     {&section::towel_tool, "towel_tool"}, "Towell_Use.png", {383, 108}, {&section::towel_armed, "towel_armed"},
     {.sounds = {picked}},
     {.effect = &section::dry_drops},
     {.opens_eyes = true, .target = {383, 108}, .reward = reward_rule::drops_dry}},
    {tool_id::shower, "Shower_Button.png", &section::shower_method, 1, {640, 100},
     {&section::shower_item, "shower_item"}, {&section::shower_menu, "shower_menu"},
     {&section::shower_tool, "shower_tool"}, "Shower_Use.png", {599, 35}, {&section::shower_armed, "shower_armed"},
     {.sounds = {shower_loop, picked}, .clears_mask = true, .closes_eyes = true},
     {.probe = {&section::shower_probe, "shower_probe"}, .probe_offset = {10, 150},
      .jet = {&section::shower_particles, "shower_particles"}, .jet_offset = {-20, -20},
      .effect = &section::rinse_bubbles},
     {.stops_effects = true, .sound = "wow.mp3", .extra = release_extra::wet_face, .opens_eyes = true,
      .probe_park = far_parked_point, .jet_park = parked_point, .target = {600, -191}, .reward = reward_rule::bubbles_rinsed}},
    {tool_id::steam, "Steem_Button.png", &section::steem_method, 2, {240, 100},
     {&section::steam_item, "steam_item"}, {&section::steam_menu, "steam_menu"},
     {&section::steam_tool, "steam_tool"}, "Steem_Use.png", {239, 153}, {&section::steam_armed, "steam_armed"},
     {.sounds = {picked}, .closes_eyes = true},
     {.jet = {&section::steam_particles, "steam_particles"}, .jet_offset = {-70, 0}},
     {.sound = "cool.mp3", .opens_eyes = true, .jet_park = parked_point, .target = {239, 153},
      .reward = reward_rule::always}},
    {tool_id::bandage, "Blackhead_Bandage_Button.png", &section::blekets_method, 2, {525, 100},
     {&section::bandage_item, "bandage_item"}, {&section::bandage_menu, "bandage_menu"},
     {&section::bandage_tool, "bandage_tool"}, "Blackhead_Bandage_Use.png", {526, 87},
     {&section::bandage_armed, "bandage_armed"},
     {.sounds = {picked}},
     {},
     {.extra = release_extra::apply_bandage, .target = {526, 87}}},
    {tool_id::hair_remover, "Hair_Remover_Button.png", &section::hairremover_method, 3, {232, 90},
     {&section::hair_remover_item, "hair_remover_item"}, {&section::hair_remover_menu, "hair_remover_menu"},
     {&section::hair_remover_tool, "hair_remover_tool"}, "Hair_Remover_Use_01.png", {218, 100},
     {&section::hair_remover_armed, "hair_remover_armed"},
     {.sounds = {sound{"becarefull.mp3"}, picked}, .closes_eyes = true},
     {.probe = {&section::hair_remover_probe, "hair_remover_probe"}, .probe_offset = {-85, -10},
      .effect = &section::pluck_hairs},
     {.opens_eyes = true, .probe_park = {200000, 2000000}, .target = {218, 100}}},
    {tool_id::pimple_remover, "Pimpal_Remover_Button.png", &section::pimpleremover_method, 3, {542, 90},
     {&section::pimple_remover_item, "pimple_remover_item"}, {&section::pimple_remover_menu, "pimple_remover_menu"},
     {&section::pimple_remover_tool, "pimple_remover_tool"}, "Pimpal_Remover_Use.png", {542, 116},
     {&section::pimple_remover_armed, "pimple_remover_armed"},
     {.sounds = {sound{"ohono.mp3"}, picked}, .closes_eyes = true},
     {.probe = {&section::pimple_remover_probe, "pimple_remover_probe"}, .probe_offset = {-60, 60},
      .effect = &section::squeeze_pimples},
     {.opens_eyes = true, .probe_park = parked_point, .target = {542, 116}, .reward = reward_rule::pimples_small}},
    {tool_id::face_mask, "Mask_Button1.png", &section::facial_method, 4, {244, 80},
     {&section::mask_item, "mask_item"}, {&section::mask_menu, "mask_menu"},
     {&section::mask_brush, "mask_brush"}, "Green_Mask_Brush.png", {229, 122}, {&section::mask_armed, "mask_armed"},
     {.sounds = {picked}, .clears_mask = true, .closes_eyes = true, .button = taken_button::new_image,
      .taken_image = "Mask_Button.png"},
     {.effect = &section::paint_mask},
     {.opens_eyes = true, .target = {229, 122}, .reward = reward_rule::mask_painted}},
    {tool_id::green_shower, "Shower_Button.png", &section::green_shower_method, 4, {536, 100},
     {&section::green_shower_item, "green_shower_item"}, {&section::green_shower_menu, "green_shower_menu"},
     {&section::green_shower_tool, "green_shower_tool"}, "Shower_Use.png", {599, 35},
     {&section::green_shower_armed, "green_shower_armed"},
     {.sounds = {shower_loop, picked}, .closes_eyes = true},
     {.probe = {&section::shower_probe, "shower_probe"}, .probe_offset = {10, 100},
      .jet = {&section::shower_particles, "shower_particles"}, .jet_offset = {-20, -20},
      .effect = &section::wash_mask},
     {.stops_effects = true, .sound = "wow.mp3", .opens_eyes = true, .probe_park = far_parked_point, .jet_park = parked_point,
      .target = {536, -191}, .reward = reward_rule::mask_washed}},
    {tool_id::cucumber, "Cucumber_Plate.png", &section::cucumberButton_Method, 5, {244, 70},
     {&section::cucumber_item, "cucumber_item"}, {&section::cucumber_menu, "cucumber_menu"},
     {&section::cucumber_tool, "cucumber_tool"}, "Cucumber_Eye.png", {199, 99},
     {&section::cucumber_state, "cucumber_state"},
     {.pops = false, .button = taken_button::kept},
     {.effect = &section::lay_cucumbers},
     {.target = {281, 144}, .put_back_delay = 0.5},
     far_parked_point},
    {tool_id::lotion, "final_touch1.png", &section::lotion_method, 5, {536, 80},
     {&section::lotion_item, "lotion_item"}, {&section::lotion_menu, "lotion_menu"},
     {&section::lotion_brush, "lotion_brush"}, "finaltouchBrush_Use.png", {516, 122},
     {&section::lotion_armed, "lotion_armed"},
     {.sounds = {picked}, .button = taken_button::new_image, .taken_image = "final_touch.png"},
     {.jet = {&section::lotion_sparkles, "lotion_sparkles"}, .jet_offset = {-30, 70}},
     {.sound = "pretty.mp3", .jet_park = far_parked_point, .target = {516, 122}, .put_back_delay = 0.6,
      .reward = reward_rule::always}},
}};
// clang-format on

constexpr const tool_row& tool(tool_id id) { return tools[static_cast<std::size_t>(id)]; }

constexpr bool rows_in_id_order() {
    for (std::size_t i = 0; i < tools.size(); ++i) {
        if (static_cast<std::size_t>(tools[i].id) != i) {
            return false;
        }
    }
    return true;
}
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
