#include <engine/texture_cache.h>

#include <png.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace engine {

bool decode_png_file(const std::filesystem::path& file, image& out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&img, file.c_str()) == 0) {
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    constexpr png_uint_32 max_side = 16384;
    if (img.width == 0 || img.height == 0 || img.width > max_side || img.height > max_side) {
        png_image_free(&img);
        return false;
    }
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&img);
        return false;
    }
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgba = std::move(pixels);
    return true;
}

namespace {
// Generations for the whole process: only their inequality matters.
std::uint64_t next_generation() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

texture_cache::texture_cache(std::filesystem::path asset_dir, std::function<void(std::string_view)> warn,
                             image_decoder decoder)
    : asset_dir_(std::move(asset_dir)), warn_(std::move(warn)), decoder_(std::move(decoder)) {}

bool texture_cache::is_bare_name(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name.find("..") == std::string_view::npos && name != ".";
}

texture* texture_cache::find(std::string_view name) const {
    const auto it = textures_.find(std::string(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

texture* texture_cache::add_image(std::string_view name) {
    if (texture* t = find(name)) {
        return t;
    }
    auto t = std::make_unique<texture>();
    t->name = std::string(name);
    if (!is_bare_name(name)) {
        if (warn_) {
            warn_("refused image name " + std::string(name));
        }
    } else if (!load(*t) && warn_) {
        warn_("missing image " + std::string(name));
    }
    texture* raw = t.get();
    textures_.emplace(raw->name, std::move(t));
    return raw;
}

bool texture_cache::load(texture& t) {
    image decoded;
    const bool ok = decoder_ && decoder_(asset_dir_ / t.name, decoded);
    t.pixels = ok ? std::move(decoded) : image{};
    t.generation = next_generation();
    return ok;
}

int texture_cache::reload_all() {
    for (auto& [name, t] : textures_) {
        if (is_bare_name(name)) {
            load(*t);
        }
    }
    return count();
}

}  // namespace engine
