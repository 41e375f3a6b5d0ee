#pragma once

#include <string>

#include "assetgen/manifest.hpp"

namespace assetgen {

// The property list of an effect.
std::string particle_description(effect fx);

}  // namespace assetgen
