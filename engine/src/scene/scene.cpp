/*
 * Makes scenes and layers; a layer takes the window's size in init, not on construction.
 */
#include <engine/director.h>
#include <engine/scene.h>

namespace engine {

std::unique_ptr<scene> scene::create(director& dir) { return std::make_unique<scene>(dir); }

layer::layer(director& dir) : node(dir) {}

bool layer::init() {
    set_content_size(dir().win_size());
    return true;
}

}  // namespace engine
