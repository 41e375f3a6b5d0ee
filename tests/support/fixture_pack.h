#pragma once

// Small asset folders for tests: solid-colour PNGs of the sizes a case needs, placeholder sounds,
// and a particle description, in a fresh temporary folder removed with the fixture.

#include <png.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace salon::testing {

struct fixture_image {
    std::string_view name;
    int width;
    int height;
};

// Writes a solid RGBA PNG; returns false when it could not be written.
inline bool write_png(const std::filesystem::path& file, int width, int height, std::uint32_t rgba = 0xFF8040FFU) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(rgba >> 24U);
        pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16U);
        pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8U);
        pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    img.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&img, file.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

class fixture_pack {
public:
    fixture_pack() {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("salon-fixture-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
    }
    ~fixture_pack() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    fixture_pack(const fixture_pack&) = delete;
    fixture_pack& operator=(const fixture_pack&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    void image(std::string_view name, int width, int height) { write_png(dir_ / std::string(name), width, height); }
    void images(const std::vector<fixture_image>& rows) {
        for (const auto& r : rows) image(r.name, r.width, r.height);
    }
    void file(std::string_view name, std::string_view content) {
        std::ofstream(dir_ / std::string(name), std::ios::binary) << content;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace salon::testing
