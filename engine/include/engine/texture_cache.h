#pragma once

#include <engine/texture.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Decodes a file into `out`; returns false when the file is missing or unreadable.
using image_decoder = std::function<bool(const std::filesystem::path& file, image& out)>;

// The default decoder: PNG through libpng.
bool decode_png_file(const std::filesystem::path& file, image& out);

// Images by bare, case-sensitive asset name, decoded once and kept until the cache goes.
class texture_cache {
public:
    // `warn` receives one line per name that could not be loaded.
    texture_cache(std::filesystem::path asset_dir, std::function<void(std::string_view)> warn,
                  image_decoder decoder = decode_png_file);

    // The texture for `name`, loaded on first use. Never null: a missing, unreadable or refused
    // name (one with a path separator or "..") gives an empty texture and one warning.
    texture* add_image(std::string_view name);

    // The texture for `name` if it was loaded before, else null.
    texture* find(std::string_view name) const;

    // Decodes every texture again from its source; returns how many textures there are.
    int reload_all();

    int count() const { return static_cast<int>(textures_.size()); }
    const std::filesystem::path& asset_dir() const { return asset_dir_; }

    // True when `name` may name an asset: not empty, no path separator, not "." or "..".
    static bool is_bare_name(std::string_view name);

private:
    bool load(texture& t);

    std::filesystem::path asset_dir_;
    std::function<void(std::string_view)> warn_;
    image_decoder decoder_;
    std::unordered_map<std::string, std::unique_ptr<texture>> textures_;
};

}  // namespace engine
