/*
 * Checks that the image holds enough bytes for its size, then writes it through libpng's
 * simplified API, passing on libpng's own message on failure.
 */
#include <engine/sdl/png.h>

#include <png.h>

#include <cstring>

namespace engine::sdl {

bool write_png(const std::filesystem::path& file, const engine::image& pixels, std::string& error) {
    // Guards libpng from reading past the buffer: a 2x3 image needs 24 bytes.
    if (pixels.empty() || pixels.rgba.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 4U) {
        error = "no pixels to write";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(pixels.width);
    png.height = static_cast<png_uint_32>(pixels.height);
    png.format = PNG_FORMAT_RGBA;
    const std::string name = file.string();
    // Row stride 0 means tightly packed rows, here width times 4 bytes.
    if (png_image_write_to_file(&png, name.c_str(), 0, pixels.rgba.data(), 0, nullptr) == 0) {
        error = png.message[0] != '\0' ? std::string(png.message) : "cannot write " + name;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace engine::sdl
