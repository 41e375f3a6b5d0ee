// The PNG files of screenshots and photos: read back by libpng (a decoder of its own) they give
// the very pixels written, the same pixels always give the same bytes, and flat pictures pack
// small.

#include <engine/sdl/png.h>

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

struct picture_row {
    const char* what;
    int width;
    int height;
    std::function<std::uint8_t(int x, int y, int channel)> byte;
};

engine::image make(const picture_row& row) {
    engine::image img;
    img.width = row.width;
    img.height = row.height;
    img.rgba.resize(static_cast<std::size_t>(row.width) * row.height * 4);
    std::size_t i = 0;
    for (int y = 0; y < row.height; ++y) {
        for (int x = 0; x < row.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                img.rgba[i++] = row.byte(x, y, c);
            }
        }
    }
    return img;
}

std::vector<std::uint8_t> read_back(const std::vector<unsigned char>& file, int& width, int& height) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) {
        ADD_FAILURE() << "libpng does not read it: " << png.message;
        return {};
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, out.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "libpng cannot decode it: " << png.message;
        return {};
    }
    width = static_cast<int>(png.width);
    height = static_cast<int>(png.height);
    return out;
}

std::uint8_t noise(int x, int y, int c) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U ^
                      static_cast<std::uint32_t>(c) * 83492791U;
    h ^= h >> 13U;
    h *= 0x5bd1e995U;
    return static_cast<std::uint8_t>(h >> 24U);
}

TEST(png_file, reads_back_as_the_pixels_written) {
    const picture_row rows[] = {
        {"one pixel", 1, 1, [](int, int, int c) { return static_cast<std::uint8_t>(40 * c + 7); }},
        {"a flat colour, runs far longer than a match and across rows", 1000, 9,
         [](int, int, int c) { return static_cast<std::uint8_t>(c == 3 ? 255 : 90); }},
        {"noise, which no run shortens", 61, 47, noise},
        {"a gradient down and across", 256, 256,
         [](int x, int y, int c) {
             return static_cast<std::uint8_t>(c == 0 ? x : c == 1 ? y : c == 2 ? x ^ y : 255);
         }},
        {"runs of every length up to and past a match's longest", 300, 40,
         [](int x, int y, int c) { return static_cast<std::uint8_t>(x < y * 8 ? 0 : (c + x) % 5); }},
        {"transparent", 33, 5, [](int, int, int) { return std::uint8_t{0}; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const engine::image img = make(row);
        const std::vector<unsigned char> file = engine::sdl::encode_png(img);
        int w = 0;
        int h = 0;
        const auto pixels = read_back(file, w, h);
        EXPECT_EQ(w, row.width);
        EXPECT_EQ(h, row.height);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), img.rgba.begin(), img.rgba.end()));
        EXPECT_EQ(engine::sdl::encode_png(img), file) << "the same pixels, other bytes";
    }
}

TEST(png_file, a_flat_picture_packs_small_and_noise_stays_near_its_size) {
    const engine::image flat = make({"flat", 768, 1024, [](int, int, int c) { return std::uint8_t(c * 60); }});
    EXPECT_LT(engine::sdl::encode_png(flat).size(), flat.rgba.size() / 50);
    const engine::image rough = make({"noise", 256, 256, noise});
    EXPECT_LT(engine::sdl::encode_png(rough).size(), rough.rgba.size() * 9 / 8 + 1024);
}

}  // namespace
