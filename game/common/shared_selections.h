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
    {.name = "pass_blush_count", .value = &pass_blush_count, .reset_value = 11, .use_image = "Blush_Use (%d).png"},
    {.name = "pass_eyeshadow_count",
     .value = &pass_eyeshadow_count,
     .reset_value = 11,
     .use_image = "Eye_Shadow_Use (%d).png"},
    {.name = "pass_eyelash_count",
     .value = &pass_eyelash_count,
     .reset_value = 11,
     .use_image = "Eye_Lash_Use (%d).png"},
    {.name = "pass_eyelansh_count",
     .value = &pass_eyelansh_count,
     .reset_value = 1,
     .use_image = "Eye_Lance_Use (%d).png"},
    {.name = "pass_lipstic_count", .value = &pass_lipstic_count, .reset_value = 1, .use_image = "Lips_Use (%d).png"},
    {.name = "pass_eyebrow_count",
     .value = &pass_eyebrow_count,
     .reset_value = 10,
     .use_image = "Eye_Brow_Use_(%d).png"},
};

// The row of a selection, by the name of its global; a name that is none does not compile.
consteval const shared_selection* selection_named(std::string_view name) {
    for (const auto& s : shared_selections) {
        if (s.name == name) {
            return &s;
        }
    }
    throw "no shared selection of that name";
}

// Sets every selection to its reset value.
void reset_shared_selections();

}  // namespace salon
