#pragma once

#include <engine/director.h>
#include <engine/scene.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>

namespace salon {

// The six screens of the game. A screen changes scene by naming its target here, so screens do not
// include each other.
enum class screen_id { loading, title, hub, makeover, makeup, dressup };

// One screen: its id, the short name the image list and the benchmarks give it, and the name of
// its class, which the dump shows for the running scene.
struct screen_name {
    screen_id id;
    const char* name;
    std::string_view class_name;
};

// Every screen, one row each, in the order of screen_id (the order a player meets them).
inline constexpr screen_name screen_names[] = {
    {.id = screen_id::loading, .name = "loading", .class_name = "lodingscreen"},
    {.id = screen_id::title, .name = "title", .class_name = "HelloWorld"},
    {.id = screen_id::hub, .name = "hub", .class_name = "level_screen"},
    {.id = screen_id::makeover, .name = "makeover", .class_name = "makeover_section"},
    {.id = screen_id::makeup, .name = "makeup", .class_name = "makeup_section"},
    {.id = screen_id::dressup, .name = "dressup", .class_name = "dressup_section"},
};

inline constexpr std::size_t screen_count = std::size(screen_names);

// The row of screen `id`.
constexpr const screen_name& row_of(screen_id id) { return screen_names[static_cast<std::size_t>(id)]; }

// A new scene of screen `id`, built now (its layer's initialisation runs before this returns).
std::unique_ptr<engine::scene> make_scene(screen_id id, engine::director& dir);

}  // namespace salon
