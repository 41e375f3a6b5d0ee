// The shower's water, as the generated pack describes it, lands where the screen wets the face: held
// still over the face, the drops that reach the height of the shower's probe do so inside the probe's
// box. Every image is see-through over a blue room here but the drop, which is white, so the only
// thing that shows on the screenshot is the water.

#include "makeover_fixture.h"

#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace salon::testing {
namespace {

constexpr std::uint32_t room_blue = 0x2040C0FFU;

std::string generated(const char* name) {
    std::ifstream in(std::filesystem::path(SALON_ASSET_DIR) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void water_only(fixture_pack& pack) {
    write_makeover_pack(pack);
    for (const std::string_view name : makeover_images) {
        const pixel_size size = painted_size(name);
        write_png(pack.dir() / std::string(name), size.width, size.height, 0x00000000U);
    }
    const pixel_size room = painted_size("makeover_BG.png");
    write_png(pack.dir() / "makeover_BG.png", room.width, room.height, room_blue);
    const pixel_size drop = painted_size("particle_drop.png");
    write_png(pack.dir() / "particle_drop.png", drop.width, drop.height, 0xFFFFFFFFU);
    pack.file("shower_particle.plist", generated("shower_particle.plist"));
}

struct shower_case {
    const char* name;
    const char* to_page;  // script lines from page 1 to the button's page
    double button_x, button_y;
};

constexpr shower_case showers[] = {
    {"shower", "", 640, 100},
    {"green shower", "tap 710 191\nframes 18\ntap 710 191\nframes 18\ntap 710 191\nframes 18\n", 536, 100},
};

TEST(shower_jet_on_the_pack, the_drops_that_reach_the_probe_land_in_its_box) {
    ASSERT_FALSE(generated("shower_particle.plist").empty()) << "the pack has no shower_particle.plist";
    for (const auto& c : showers) {
        SCOPED_TRACE(c.name);
        makeover_scenario s(water_only);
        // Held still over the middle of the face for a second: the jet is in its steady state.
        s.play(std::string(c.to_page) + "down " + std::to_string(c.button_x) + " " + std::to_string(c.button_y) +
               "\nframes 1\nmove 380 330\nframes 60");
        const auto box = s.node("shower_probe").get("box");
        double bx = 0;
        double by = 0;
        double bw = 0;
        double bh = 0;
        ASSERT_EQ(std::sscanf(box.c_str(), "[%lf, %lf, %lf, %lf]", &bx, &by, &bw, &bh), 4) << box;

        const auto file =
            std::filesystem::temp_directory_path() / ("salon-shower-jet-" + std::to_string(::getpid()) + ".png");
        s.play("screenshot " + file.string());
        engine::image png;
        ASSERT_TRUE(engine::decode_png_file(file, png));
        std::filesystem::remove(file);
        ASSERT_EQ(png.width, design_frame_width);
        ASSERT_EQ(png.height, design_frame_height);

        // Water in the probe's rows, within 200 units of it on either side, in and out of its box.
        int inside = 0;
        int outside = 0;
        for (int y = static_cast<int>(by); y < static_cast<int>(by + bh); ++y) {
            for (int x = static_cast<int>(bx) - 200; x < static_cast<int>(bx + bw) + 200; ++x) {
                const std::size_t i = (static_cast<std::size_t>(design_frame_height - 1 - y) * design_frame_width +
                                       static_cast<std::size_t>(x)) *
                                      4;
                const bool water = png.rgba[i] != 0x20 || png.rgba[i + 1] != 0x40 || png.rgba[i + 2] != 0xC0;
                if (water) {
                    (x >= bx && x < bx + bw ? inside : outside) += 1;
                }
            }
        }
        EXPECT_GT(inside, 300) << "no water where the shower wets";
        EXPECT_LT(outside * 10, inside) << "most of the water at the probe's height falls outside its box";
    }
}

}  // namespace
}  // namespace salon::testing
