// Every image of the generated pack decodes with the engine's decoder to exactly the pixels libpng
// gives: the decoder's fast paths (row filters undone with vector code, straight into the pixel
// buffer) on the files the game really ships.

#include <engine/images/png_decoder.h>

#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

std::filesystem::path pack_dir() {
    const char* dir = std::getenv("SALON_ASSET_DIR");
    return dir != nullptr ? dir : SALON_ASSET_DIR;
}

TEST(png_pack, every_image_decodes_to_the_pixels_libpng_gives) {
    int images = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pack_dir())) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++images;
        engine::image out;
        const engine::asset_status s = engine::decode_png_file(entry.path(), out);
        ASSERT_TRUE(s) << s.detail;
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        ASSERT_NE(png_image_begin_read_from_file(&img, entry.path().c_str()), 0) << img.message;
        img.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> expected(PNG_IMAGE_SIZE(img));
        ASSERT_NE(png_image_finish_read(&img, nullptr, expected.data(), 0, nullptr), 0) << img.message;
        EXPECT_EQ(out.width, static_cast<int>(img.width));
        EXPECT_EQ(out.height, static_cast<int>(img.height));
        ASSERT_EQ(out.rgba.size(), expected.size());
        EXPECT_EQ(std::memcmp(out.rgba.data(), expected.data(), expected.size()), 0);
    }
    EXPECT_GT(images, 100) << "the pack is in " << pack_dir();
}

}  // namespace
