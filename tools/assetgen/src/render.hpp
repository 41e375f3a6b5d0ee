#pragma once

#include <vector>

#include "assetgen/manifest.hpp"

namespace assetgen {

// The bytes of one file of the pack. Throws std::runtime_error when a library fails.
std::vector<unsigned char> render(const asset_row& row);

}  // namespace assetgen
