#pragma once

// The images each screen asks the texture cache for while it is built, in that order: written into
// the asset pack at build time by the screen survey (tools/survey), which builds every screen on
// the generated pack, and read by the game to decode a screen's images ahead of it. The file's
// format is in docs/assets.md.

#include "common/screens.h"

#include <engine/asset_folder.h>
#include <engine/director.h>
#include <engine/texture_cache.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace salon {

// The list's asset name in the pack.
inline constexpr std::string_view screen_images_file = "screen_images.txt";

// The list: each screen's image names (bare asset names), in the order it asks for them.
class screen_images {
public:
    std::vector<std::string>& of(screen_id id) { return by_screen_[static_cast<std::size_t>(id)]; }
    const std::vector<std::string>& of(screen_id id) const { return by_screen_[static_cast<std::size_t>(id)]; }

    // True when no screen has an image.
    bool empty() const;

    bool operator==(const screen_images&) const = default;

private:
    std::array<std::vector<std::string>, screen_count> by_screen_;
};

// The text of the list; every name must be a bare asset name without a line break (the survey
// checks that before it writes).
std::string format_screen_images(const screen_images& list);

// The list in `text`, or nothing when the text is not such a list (a wrong first line, a line of
// no known kind, an image before any screen, a screen named twice or unknown, a name that is no
// bare asset name, no `end` line or anything after it).
std::optional<screen_images> parse_screen_images(std::string_view text);

// The list in `folder`; empty when it is missing, unreadable or not a list. Says nothing: a pack
// without the list (a test's small folder) plays the same, only without decoding ahead.
screen_images read_screen_images(engine::asset_folder& folder);

// The list as the texture cache's groups of images: one per screen that has images, named as in
// screen_names.
engine::image_groups image_groups_of(const screen_images& list);

// The names of `screens`' groups, in that order.
std::vector<std::string_view> group_names(std::initializer_list<screen_id> screens);

// Asks the director's texture cache to decode ahead the images of `screens` in the pack's list, in
// that order, each once (nothing without a list). The cache is handed the list on its first call
// and keeps it: later calls read nothing from disk.
void decode_ahead(engine::director& dir, std::initializer_list<screen_id> screens);

}  // namespace salon
