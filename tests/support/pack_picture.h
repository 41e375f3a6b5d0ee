// A PNG of the generated pack read back as the whole picture it was drawn as: the pack stores a
// trimmed image's box only, with the picture's size and the box's place in a trIM chunk, and this
// puts the box back on a transparent canvas of that size. libpng's simplified reader decodes it.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace salon::testing {

struct pack_picture {
    int width = 0;                    // the picture's size, pixels
    int height = 0;                   // the picture's size, pixels
    int stored_width = 0;             // the box the file stores, pixels
    int stored_height = 0;            // the box the file stores, pixels
    bool trimmed = false;             // the file has a trIM chunk
    bool rgba_file = false;           // the file is 8-bit RGBA
    bool palette_file = false;        // the file is a palette image
    std::vector<unsigned char> rgba;  // the whole picture, RGBA rows top down
};

inline std::uint32_t pack_picture_be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24U) | (std::uint32_t{p[1]} << 16U) | (std::uint32_t{p[2]} << 8U) | p[3];
}

// Decodes `bytes`; false with `error` set when it is no PNG libpng reads or its trIM box does not
// fit its picture.
inline bool read_pack_picture(const std::vector<unsigned char>& bytes, pack_picture& out, std::string& error) {
    out = {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        error = image.message;
        return false;
    }
    out.rgba_file = image.format == PNG_FORMAT_RGBA;
    out.palette_file = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> stored(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, stored.data(), 0, nullptr) == 0) {
        error = image.message;
        return false;
    }
    out.stored_width = out.width = static_cast<int>(image.width);
    out.stored_height = out.height = static_cast<int>(image.height);
    int left = 0;
    int top = 0;
    for (std::size_t pos = 8; pos + 12 <= bytes.size();) {
        const std::uint32_t length = pack_picture_be32(&bytes[pos]);
        if (length > bytes.size() - pos - 12) {
            break;
        }
        if (std::memcmp(&bytes[pos + 4], "trIM", 4) == 0 && length == 16) {
            const unsigned char* d = &bytes[pos + 8];
            out.width = static_cast<int>(pack_picture_be32(d));
            out.height = static_cast<int>(pack_picture_be32(d + 4));
            left = static_cast<int>(pack_picture_be32(d + 8));
            top = static_cast<int>(pack_picture_be32(d + 12));
            out.trimmed = true;
        }
        pos += std::size_t{length} + 12;
    }
    if (left + out.stored_width > out.width || top + out.stored_height > out.height) {
        error = "a trimmed box outside its picture";
        return false;
    }
    if (!out.trimmed) {
        out.rgba = std::move(stored);
        return true;
    }
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    const std::size_t row = static_cast<std::size_t>(out.stored_width) * 4;
    for (int y = 0; y < out.stored_height; ++y) {
        std::memcpy(&out.rgba[((static_cast<std::size_t>(top + y) * static_cast<std::size_t>(out.width)) +
                               static_cast<std::size_t>(left)) *
                              4],
                    &stored[static_cast<std::size_t>(y) * row], row);
    }
    return true;
}

}  // namespace salon::testing
