// What a player sees of the makeover steps, on screenshots: the closed eyes under the tools, the
// bubbles the soap raises, the green mask as it is painted. Every face image is see-through here
// but the one a case looks at, which is one solid colour over a blue room.

#include "makeover_fixture.h"

#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace salon::testing {
namespace {

constexpr std::uint32_t room_blue = 0x2040C0FFU;
constexpr std::uint32_t clear = 0x00000000U;

// The makeover pack with every makeover image clear but `shown`, which is `colour`.
std::function<void(fixture_pack&)> only(const char* shown, std::uint32_t colour) {
    return [shown, colour](fixture_pack& pack) {
        write_makeover_pack(pack);
        for (const std::string_view name : makeover_images) {
            const pixel_size size = painted_size(name);
            write_png(pack.dir() / std::string(name), size.width, size.height, name == shown ? colour : clear);
        }
        const pixel_size room = painted_size("makeover_BG.png");
        write_png(pack.dir() / "makeover_BG.png", room.width, room.height, room_blue);
    };
}

class shot_scenario : public makeover_scenario {
public:
    explicit shot_scenario(const std::function<void(fixture_pack&)>& pack) : makeover_scenario(pack) {}

    // The colour at design point (x, y) of a screenshot taken now, as 0xRRGGBB.
    std::uint32_t colour_at(int x, int y) {
        const auto file =
            std::filesystem::temp_directory_path() / ("salon-makeover-shot-" + std::to_string(::getpid()) + ".png");
        play("screenshot " + file.string());
        engine::image png;
        EXPECT_TRUE(engine::decode_png_file(file, png));
        std::filesystem::remove(file);
        if (png.width != design_frame_width || png.height != design_frame_height) {
            ADD_FAILURE() << "a screenshot of " << png.width << " x " << png.height;
            return 0;
        }
        const std::size_t i =
            (static_cast<std::size_t>(design_frame_height - 1 - y) * design_frame_width + static_cast<std::size_t>(x)) *
            4;
        return static_cast<std::uint32_t>(png.rgba[i]) << 16U | static_cast<std::uint32_t>(png.rgba[i + 1]) << 8U |
               png.rgba[i + 2];
    }
};

constexpr std::uint32_t rgb(std::uint32_t rgba) { return rgba >> 8U; }

TEST(makeover_pixels, she_shuts_her_eyes_under_the_soap_and_opens_them_after) {
    constexpr std::uint32_t lid_pink = 0xF0A0C0FFU;
    shot_scenario s(only("Eye_Close.png", lid_pink));
    EXPECT_EQ(s.colour_at(300, 500), rgb(room_blue));
    s.play("down 118 140\nframes 1\nmove 600 300\nframes 1");
    EXPECT_EQ(s.colour_at(300, 500), rgb(lid_pink)) << "the closed eyes stand on the face";
    s.play("up 600 300\nframes 1");
    EXPECT_EQ(s.colour_at(300, 500), rgb(room_blue));
}

TEST(makeover_pixels, the_soap_raises_bubbles_where_it_rubs) {
    constexpr std::uint32_t foam = 0xF8F8FFFFU;
    shot_scenario s(only("bubble.png", foam));
    // Bubble 0 at (313, 628); the sponge passes over it.
    EXPECT_EQ(s.colour_at(313, 628), rgb(room_blue));
    s.play("down 118 140\nframes 1\nmove 313 628\nframes 30");
    EXPECT_EQ(s.colour_at(313, 628), rgb(foam));
    EXPECT_EQ(s.colour_at(400, 659), rgb(room_blue)) << "bubble 1 was out of the sponge's reach";
}

TEST(makeover_pixels, the_green_mask_shows_as_it_is_painted) {
    constexpr std::uint32_t mask_green = 0x40C040FFU;
    shot_scenario s(only("Green_Mask.png", mask_green));
    s.play("tap 710 191\nframes 18\ntap 710 191\nframes 18\ntap 710 191\nframes 18");
    EXPECT_EQ(s.colour_at(300, 650), rgb(room_blue));
    std::string paint = "down 244 80\n";
    for (int i = 0; i < 64; ++i) paint += "frames 1\nmove 420 450\n";
    s.play(paint);
    const std::uint32_t half = s.colour_at(300, 650);
    EXPECT_NE(half, rgb(room_blue));
    EXPECT_NE(half, rgb(mask_green)) << "half painted, the room shows through";
    paint.clear();
    for (int i = 0; i < 62; ++i) paint += "frames 1\nmove 420 450\n";
    s.play(paint);
    EXPECT_EQ(s.colour_at(300, 650), rgb(mask_green));
}

}  // namespace
}  // namespace salon::testing
