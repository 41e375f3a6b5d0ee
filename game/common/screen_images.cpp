/*
 * Turns the per-screen image lists into text, reads them back, and hands them to the texture cache
 * as named groups so that images can be decoded before a screen needs them. Writing and parsing
 * share the same word constants, which keeps the two directions in step. At run time decode_ahead
 * drives the chain: the asset folder's text is parsed, converted to groups and stored in the
 * cache, and then the wanted groups are requested by name. The strings in screen_names link the
 * text to the groups, so both use the same spelling.
 */
#include "common/screen_images.h"

#include <algorithm>

namespace salon {

namespace {

constexpr std::string_view first_line = "salon screen images 1";
constexpr std::string_view screen_word = "screen ";
constexpr std::string_view image_word = "image ";
constexpr std::string_view last_line = "end";

// Matches the whole name exactly. The result points into the constant table, so it stays valid;
// null means an unknown screen.
const screen_name* screen_called(std::string_view name) {
    const auto* it = std::find_if(std::begin(screen_names), std::end(screen_names),
                                  [&](const screen_name& s) { return s.name == name; });
    return it == std::end(screen_names) ? nullptr : it;
}

}  // namespace

bool screen_images::empty() const {
    return std::all_of(by_screen_.begin(), by_screen_.end(), [](const auto& names) { return names.empty(); });
}

std::string format_screen_images(const screen_images& list) {
    std::string text(first_line);
    text += "\n# The images each screen asks for while it is built, in that order; written by the build.\n";
    for (const screen_name& s : screen_names) {
        text.append(screen_word).append(s.name).append("\n");
        for (const std::string& name : list.of(s.id)) {
            text.append(image_word).append(name).append("\n");
        }
    }
    text.append(last_line).append("\n");
    return text;
}

std::optional<screen_images> parse_screen_images(std::string_view text) {
    screen_images list;
    // The section that image lines currently go to. It points into `list`, whose array of vectors
    // has a fixed size, so adding names never moves the vector it points to.
    std::vector<std::string>* images = nullptr;
    bool seen[screen_count] = {};
    bool header = false;
    bool ended = false;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        // Even the closing line needs its line break: a text that stops right after "end" is
        // refused.
        if (eol == std::string_view::npos || ended) {
            return std::nullopt;  // cut short, or something after the end
        }
        const std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol + 1);
        // The header is tested before comments, so a '#' line ahead of it fails the parse.
        if (!header) {
            if (line != first_line) {
                return std::nullopt;
            }
            header = true;
        } else if (line.starts_with('#')) {
            continue;
        } else if (line.starts_with(screen_word)) {
            const screen_name* s = screen_called(line.substr(screen_word.size()));
            // The flag is kept apart from the vector, so a second section is refused even when the
            // first had no images.
            if (s == nullptr || seen[static_cast<std::size_t>(s->id)]) {
                return std::nullopt;
            }
            seen[static_cast<std::size_t>(s->id)] = true;
            images = &list.of(s->id);
        } else if (line.starts_with(image_word)) {
            const std::string_view name = line.substr(image_word.size());
            if (images == nullptr || !engine::is_bare_name(name)) {
                return std::nullopt;
            }
            images->emplace_back(name);
        } else if (line == last_line) {
            ended = true;
        } else {
            return std::nullopt;
        }
    }
    // Catches what the loop cannot: an empty text, or one whose lines are all complete but which
    // lacks the closing line.
    if (!ended) {
        return std::nullopt;
    }
    return list;
}

screen_images read_screen_images(engine::asset_folder& folder) {
    std::string text;
    if (!folder.read_text(screen_images_file, text)) {
        return {};
    }
    return parse_screen_images(text).value_or(screen_images{});
}

engine::image_groups image_groups_of(const screen_images& list) {
    engine::image_groups groups;
    for (const screen_name& s : screen_names) {
        // A screen without images gets no group at all rather than an empty one.
        if (!list.of(s.id).empty()) {
            groups.emplace(s.name, list.of(s.id));
        }
    }
    return groups;
}

std::vector<std::string_view> group_names(std::initializer_list<screen_id> screens) {
    std::vector<std::string_view> names;
    names.reserve(screens.size());
    for (const screen_id id : screens) {
        // Indexing by the enum value relies on screen_names keeping the order of screen_id. The
        // views refer to string literals, so they outlive the returned vector.
        names.emplace_back(screen_names[static_cast<std::size_t>(id)].name);
    }
    return names;
}

void decode_ahead(engine::director& dir, std::initializer_list<screen_id> screens) {
    engine::texture_cache& cache = dir.textures();
    if (!cache.has_image_groups()) {
        // The groups must be in place before preload_groups below, which refers to them by name.
        cache.set_image_groups(image_groups_of(read_screen_images(cache.folder())));
    }
    cache.preload_groups(group_names(screens));
}

}  // namespace salon
