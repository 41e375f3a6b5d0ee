// The makeup section on the generated pack: every face image of a family has the size of the
// family's start image, so replacing the image keeps it lined up on the face, and each family
// applied changes the face where its layer stands. Built into the game tests, beside the other
// screenshot tests.

#include "driver/driver.h"
#include "driver/script.h"

#include <engine/images/png_decoder.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct face_family {
    const char* format;
    int start;  // the image the screen starts with
    int last;   // 11 where the start image is the face without the cosmetic
    const char* layer;
    const char* choose;  // script lines that open the family's panel and choose item 4
    bool has_tool;
};

// From the makeup screen with its bar on page 1; each row leaves the bar where it found it.
constexpr face_family families[] = {
    {"Eye_Lance_Use (%d).png", 1, 10, "eyeliner_layer", "tap 718.399353 395.292542", false},
    {"Eye_Lash_Use (%d).png", 11, 11, "eyelash_layer", "tap 370 85\nwait 1.1\ntap 718.399353 395.292542", true},
    {"Eye_Shadow_Use (%d).png", 11, 11, "eye_shadow_layer", "tap 554 97\nwait 1.1\ntap 718.399353 395.292542", true},
    {"Lips_Use (%d).png", 1, 10, "lips_layer",
     "tap 710 97\ntap 383 101\nwait 1.1\ntap 718.399353 395.292542\ntap 50 97", true},
    {"Blush_Use (%d).png", 11, 11, "blush_layer",
     "tap 710 97\ntap 546 115\nwait 1.1\ntap 718.399353 395.292542\ntap 50 97", true},
    {"Eye_Brow_Use_(%d).png", 10, 10, "eyebrow_layer",
     "tap 710 97\ntap 201 93\nwait 1.1\ntap 727.476562 391.186157\ntap 50 97", true},
};

std::string numbered(const char* format, int n) {
    char name[96];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// The picture's size, which a trimmed image of the pack keeps in its trIM chunk.
bool png_size(const std::filesystem::path& file, unsigned& w, unsigned& h) {
    engine::image img;
    if (!engine::decode_png_file(file, img)) {
        return false;
    }
    w = static_cast<unsigned>(img.full_width());
    h = static_cast<unsigned>(img.full_height());
    return true;
}

TEST(makeup_pack, every_face_image_of_a_family_has_the_start_image_size) {
    for (const auto& f : families) {
        unsigned w0 = 0, h0 = 0;
        ASSERT_TRUE(png_size(std::filesystem::path(SALON_ASSET_DIR) / numbered(f.format, f.start), w0, h0)) << f.format;
        for (int n = 1; n <= f.last; ++n) {
            unsigned w = 0, h = 0;
            const auto name = numbered(f.format, n);
            ASSERT_TRUE(png_size(std::filesystem::path(SALON_ASSET_DIR) / name, w, h)) << name;
            EXPECT_EQ(w, w0) << name;
            EXPECT_EQ(h, h0) << name;
        }
    }
}

struct picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgba;
};

picture read_png(const std::filesystem::path& file) {
    picture p;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&img, file.c_str()) == 0)
        return p;
    img.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(img));
    png_image_finish_read(&img, nullptr, p.rgba.data(), 0, nullptr);
    p.width = img.width;
    p.height = img.height;
    return p;
}

class pack_run {
public:
    pack_run() : driver_(options()) {}

    void play(const std::string& lines) {
        std::istringstream in(lines);
        const auto script = salon::driver::parse_script(in);
        ASSERT_FALSE(script.error.has_value()) << script.error->reason;
        for (const auto& c : script.commands) driver_.play(c);
    }

    picture shot() {
        const auto file =
            std::filesystem::temp_directory_path() / ("makeup-pack-" + std::to_string(::getpid()) + ".png");
        play("screenshot " + file.string());
        picture p = read_png(file);
        std::filesystem::remove(file);
        return p;
    }

    // The box of node `name` in the dump: x, y, width, height in design units.
    std::vector<float> box(const std::string& name) {
        std::ostringstream out;
        driver_.write_dump(out);
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"name\": \"" + name + "\"") == std::string::npos)
                continue;
            const auto at = line.find("\"box\": [");
            float x = 0, y = 0, w = 0, h = 0;
            std::sscanf(line.c_str() + at, "\"box\": [%f, %f, %f, %f]", &x, &y, &w, &h);
            return {x, y, w, h};
        }
        return {};
    }

private:
    static salon::driver::options options() {
        salon::driver::options opts;
        opts.asset_dir = SALON_ASSET_DIR;
        return opts;
    }
    salon::driver::headless_driver driver_;
};

// Pixels inside the design box that differ between the two pictures.
int changed_inside(const picture& a, const picture& b, const std::vector<float>& box) {
    int changed = 0;
    for (int y = static_cast<int>(box[1]); y < static_cast<int>(box[1] + box[3]); ++y) {
        for (int x = static_cast<int>(box[0]); x < static_cast<int>(box[0] + box[2]); ++x) {
            if (x < 0 || y < 0 || x >= static_cast<int>(a.width) || y >= static_cast<int>(a.height))
                continue;
            const std::size_t i =
                ((a.height - 1 - static_cast<std::size_t>(y)) * a.width + static_cast<std::size_t>(x)) * 4;
            changed += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
        }
    }
    return changed;
}

TEST(makeup_pack, each_applied_cosmetic_shows_on_the_face_inside_its_layer) {
    pack_run run;
    run.play("wait 12.6\ntap 657 405\nwait 1.5\ntap 590 397\nwait 1.5\ntap 576 773\nwait 1.5");
    for (const auto& f : families) {
        SCOPED_TRACE(f.layer);
        const picture before = run.shot();
        run.play(f.choose);
        run.play(f.has_tool ? "wait 0.6\ntap 590 417\nwait 2.6" : "frames 1");
        const picture after = run.shot();
        const auto box = run.box(f.layer);
        ASSERT_EQ(box.size(), 4U);
        ASSERT_EQ(after.width, 768U);
        EXPECT_GT(changed_inside(before, after, box), 300) << "the cosmetic shows where its layer stands";
    }
}

}  // namespace
