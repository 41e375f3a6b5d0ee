#pragma once

#include <cstdint>
#include <string_view>

// The cosmetics chosen in the makeup section, carried to the dress-up section as image numbers.
// Reset by the section hub and by the makeup section when they are built; written by the makeup
// section when the player leaves it for the dress-up section; read once by the dress-up section.
extern std::int32_t pass_blush_count;      // "Blush_Use (%d).png"; reset 11
extern std::int32_t pass_eyeshadow_count;  // "Eye_Shadow_Use (%d).png"; reset 11
extern std::int32_t pass_eyelash_count;    // "Eye_Lash_Use (%d).png"; reset 11
extern std::int32_t pass_eyelansh_count;   // "Eye_Lance_Use (%d).png" (eye-liner); reset 1
extern std::int32_t pass_lipstic_count;    // "Lips_Use (%d).png"; reset 1
extern std::int32_t pass_eyebrow_count;    // "Eye_Brow_Use_(%d).png"; reset 10

namespace salon {

// One shared selection: its name, the global, its reset value and the printf format of the face
// image the dress-up section shows for it.
struct shared_selection {
    std::string_view name;
    std::int32_t* value;
    std::int32_t reset_value;
    const char* use_image;
};

// The six selections in their fixed order.
inline constexpr shared_selection shared_selections[] = {
    {"pass_blush_count", &pass_blush_count, 11, "Blush_Use (%d).png"},
    {"pass_eyeshadow_count", &pass_eyeshadow_count, 11, "Eye_Shadow_Use (%d).png"},
    {"pass_eyelash_count", &pass_eyelash_count, 11, "Eye_Lash_Use (%d).png"},
    {"pass_eyelansh_count", &pass_eyelansh_count, 1, "Eye_Lance_Use (%d).png"},
    {"pass_lipstic_count", &pass_lipstic_count, 1, "Lips_Use (%d).png"},
    {"pass_eyebrow_count", &pass_eyebrow_count, 10, "Eye_Brow_Use_(%d).png"},
};

// Sets every selection to its reset value.
void reset_shared_selections();

}  // namespace salon
