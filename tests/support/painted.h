#pragma once

// The pixel sizes the asset painter gives the pack's images (its table, tools/assetgen), for
// fixtures that stand in for the pack: a fixture image drawn at its painted size follows the art
// when the art changes size.

#include "support/fixture_pack.h"

#include <span>
#include <string_view>

namespace salon::testing {

struct pixel_size {
    int width = 0;
    int height = 0;
};

// The size the painter paints image `name` at ("Spa.png", "Dress_Use (8).png"); the calling test
// fails, and 1 x 1 comes back, when the painter paints no such image.
pixel_size painted_size(std::string_view name);

// Whether the painter paints image `name`.
bool is_painted(std::string_view name);

// Writes each of `names` into `pack` as a solid image of its painted size.
void write_painted(fixture_pack& pack, std::span<const std::string_view> names);

}  // namespace salon::testing
