// What the child sees: an item chosen from the panel shows on the girl, in every category. The
// pack's images are one colour each; the worn images she starts with and the makeup are clear, so
// the chosen item is the only thing of its colour.

#include "dressup_scenario.h"

#include <engine/render/texture.h>
#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace salon::testing {
namespace {

constexpr float row_y[] = {671.716309F, 526.048096F, 396.157043F, 277.504425F};
constexpr std::uint32_t clear = 0x00000000U;
constexpr std::uint32_t chosen = 0x2040E0FFU;

struct pick {
    const char* what;
    float button_y;
    const char* worn_format;
    int item;
    float x, y;  // a point of the worn layer that nothing above it covers
};

constexpr pick picks[] = {
    {"dress 3", 778, "Dress_Use (%d).png", 3, 358, 355},
    {"hair style 6", 669, "Hair_Up_Use (%d).png", 6, 390, 736},
    {"necklace 10", 559, "Necklace_Use (%d).png", 10, 389, 690},
    {"earrings 3", 449, "Earing-Use (%d).png", 3, 396, 744},
    {"shoes 4", 338, "Shoes_Use_(%d).png", 4, 387, 130},
    // Behind the body: seen above her shoulders only.
    {"hair net 9", 228, "Hair_Net_Use (%d).png", 9, 395, 885},
    {"flowers 4", 116, "Flower_Use_(%d).png", 4, 522, 727},
};

bool is_worn_or_face(const std::string& name) {
    for (const char* prefix :
         {"Dress_Use", "Hair_Up_Use", "Necklace_Use", "Earing-Use", "Shoes_Use_", "Hair_Net_Use", "Flower_Use_",
          "Lips_Use", "Blush_Use", "Eye_Shadow_Use", "Eye_Lance_Use", "Eye_Lash_Use", "Eye_Brow_Use_", "Eye.png"}) {
        if (name.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

std::uint32_t pixel_at(scenario& s, const std::filesystem::path& file, float x, float y) {
    engine::image shot;
    if (!engine::decode_png_file(file, shot))
        return 0xDEADU;
    const engine::point p = s.drv().to_view({x, y});
    const std::size_t i =
        (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(p.x)) * 4;
    return (std::uint32_t{shot.rgba[i]} << 24U) | (std::uint32_t{shot.rgba[i + 1]} << 16U) |
           (std::uint32_t{shot.rgba[i + 2]} << 8U) | 0xFFU;
}

TEST(dressup_pixels, the_chosen_item_shows_on_the_girl_in_every_category) {
    for (const auto& p : picks) {
        SCOPED_TRACE(p.what);
        const std::string chosen_image = numbered(p.worn_format, p.item);
        dressup_scenario s([&](const std::string& name) {
            if (name == chosen_image)
                return chosen;
            // The thumbnails of the shoes are their worn images; the panel's copy stays visible.
            return is_worn_or_face(name) ? clear : 0xFF8040FFU;
        });
        to_dressup(s);
        const auto shot = std::filesystem::temp_directory_path() /
                          ("salon-dressup-" + std::to_string(::getpid()) + "-" + std::to_string(p.item) + ".png");
        s.play("wait 1.3\nscreenshot " + shot.string());
        if (!std::filesystem::exists(shot)) {
            GTEST_SKIP() << s.drv().error();
        }
        EXPECT_NE(pixel_at(s, shot, p.x, p.y), chosen) << "not worn yet";
        // Open the category and page to the item.
        std::string script = "down 67 " + std::to_string(p.button_y) + "\nwait 1.3\n";
        for (int page = 1; page < (p.item - 1) / 4 + 1; ++page) script += "down 723 165\nwait 1.3\n";
        script += "tap 727.5 " + std::to_string(row_y[(p.item - 1) % 4]) + "\nwait 1.5\nscreenshot " + shot.string();
        s.play(script);
        ASSERT_EQ(view(s).of_kind("particles").size(), 0U) << "the burst is over";
        EXPECT_EQ(pixel_at(s, shot, p.x, p.y), chosen);
        std::filesystem::remove(shot);
    }
}

}  // namespace
}  // namespace salon::testing
