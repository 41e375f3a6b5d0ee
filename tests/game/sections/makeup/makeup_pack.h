#pragma once

// The makeup section's images and sound for the scenario tests: the face layers at sizes chosen so
// that every face layer keeps a spot that no later layer covers, each face image in a colour of its
// own, and the tools narrow for the same reason; the buttons, panels and thumbnails at the sizes the
// painter paints them.

#include "front_pack.h"
#include "support/fixture_pack.h"
#include "support/painted.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace salon::testing {

// A face layer family: its image format, the numbers it has, its size, and a spot of the design
// space where, once applied, only this layer shows.
struct makeup_face_family {
    const char* format;
    int last;
    int width;
    int height;
    int spot_x;
    int spot_y;
};

// In the order of the category bar: eye-liner, eyelash, eye shadow, lipstick, blush, eyebrow.
inline constexpr makeup_face_family makeup_faces[] = {
    {"Eye_Lance_Use (%d).png", 10, 300, 40, 230, 541},  {"Eye_Lash_Use (%d).png", 11, 200, 50, 363, 552},
    {"Eye_Shadow_Use (%d).png", 11, 360, 60, 190, 548}, {"Lips_Use (%d).png", 10, 120, 60, 363, 363},
    {"Blush_Use (%d).png", 11, 300, 80, 365, 446},      {"Eye_Brow_Use_(%d).png", 10, 300, 30, 364, 595},
};

// The colour of image `item` of face family `family` (index in makeup_faces), opaque RGBA.
constexpr std::uint32_t face_colour(int family, int item) {
    return (static_cast<std::uint32_t>(20 + family * 40) << 24U) | (static_cast<std::uint32_t>(item * 20) << 16U) |
           (0xC8U << 8U) | 0xFFU;
}

inline std::string numbered(const char* format, int n) {
    char name[96];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// The face's fixed layers, small and in the middle, so that they leave the face families' spots
// alone (the painter's are full-size layers).
inline const std::vector<fixture_image> makeup_fixed_layers = {
    {"Character_Body.png", 300, 600},
    {"head_towel.png", 300, 60},
    {"Eye.png", 200, 40},
    {"eye_lash.png", 10, 10},
};

// The buttons and panels, at the sizes the painter paints them.
inline constexpr std::string_view makeup_painted_images[] = {
    "coman_next_Button.png", "coman_Back_Button.png", "Blush_Move_Brush_Button.png", "Eye_Brow_Use_Button.png",
    "makeover_Panel.png",    "Next_Button.png",       "k_down_button.png",           "k_up_button.png",
    "comman_Panel.png",      "Eye_Lance_Button.png",  "Eye_Lash_Button.png",         "Eye_Shadow_Button.png",
    "Lips_Button.png",       "Blush_Button.png",      "Eye_Brow_Button.png",
};

inline constexpr const char* makeup_thumb_formats[] = {
    "Panel_Eye_Lance_Button (%d).png", "Panel_Eye_Lash_Button (%d).png", "Panel_Eye_Shadow_Button-(%d).png",
    "Panel_Lips_Button (%d).png",      "Panel_Blush_Button (%d).png",    "Eye_Brow_Panal_Use_(%d).png",
};
inline constexpr const char* makeup_tool_formats[] = {
    "Lips_Button_use (%d).png",
    "Eye_Lash_Move_Button_(%d).png",
    "Eye_Shadow_Use_Button_(%d).png",
};

// The tools' size, narrower than the painter's so that a tool stroking the face leaves the face
// families' spots alone; a test may widen the lipstick.
struct makeup_pack_sizes {
    int lips_tool_width = 60;
    int lips_tool_height = 200;
};
inline constexpr int makeup_tool_width = 60;
inline constexpr int makeup_tool_height = 200;

inline void write_makeup_pack(fixture_pack& pack, makeup_pack_sizes sizes = {}) {
    pack.images(makeup_fixed_layers);
    write_painted(pack, makeup_painted_images);
    pack.file("Change_Sound.mp3", "ID3");
    for (int family = 0; family < 6; ++family) {
        const auto& f = makeup_faces[family];
        for (int n = 1; n <= f.last; ++n) {
            write_png(pack.dir() / numbered(f.format, n), f.width, f.height, face_colour(family, n));
        }
        for (int n = 1; n <= 10; ++n) {
            const std::string thumb = numbered(makeup_thumb_formats[family], n);
            const pixel_size size = painted_size(thumb);
            pack.image(thumb, size.width, size.height);
        }
    }
    for (const char* format : makeup_tool_formats) {
        const bool lips = std::string(format).starts_with("Lips");
        for (int n = 1; n <= 10; ++n) {
            pack.image(numbered(format, n), lips ? sizes.lips_tool_width : makeup_tool_width,
                       lips ? sizes.lips_tool_height : makeup_tool_height);
        }
    }
}

}  // namespace salon::testing
