#pragma once

#include <string>

#include "assetgen/manifest.hpp"

namespace assetgen {

// The property list of one of the fx_* effects.
std::string particle_description(art routine);

}  // namespace assetgen
