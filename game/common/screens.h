#pragma once

#include <engine/director.h>
#include <engine/scene.h>

#include <memory>

namespace salon {

// The six screens of the game. A screen changes scene by naming its target here, so screens do not
// include each other.
enum class screen_id { loading, title, hub, makeover, makeup, dressup };

// A new scene of screen `id`, built now (its layer's initialisation runs before this returns).
std::unique_ptr<engine::scene> make_scene(screen_id id, engine::director& dir);

}  // namespace salon
