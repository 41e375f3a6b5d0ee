#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class director;
}  // namespace engine

namespace salon {

// The cosmetics chosen in the makeup section, carried to the dress-up section as image numbers: one
// game's own, held by its application. Reset by the section hub and by the makeup section when they
// are built; written by the makeup section when the player leaves it for the dress-up section; read
// once by the dress-up section.
struct shared_selection_values {
    std::int32_t pass_blush_count = 0;      // "Blush_Use (%d).png"
    std::int32_t pass_eyeshadow_count = 0;  // "Eye_Shadow_Use (%d).png"
    std::int32_t pass_eyelash_count = 0;    // "Eye_Lash_Use (%d).png"
    std::int32_t pass_eyelansh_count = 0;   // "Eye_Lance_Use (%d).png" (eye-liner)
    std::int32_t pass_lipstic_count = 0;    // "Lips_Use (%d).png"
    std::int32_t pass_eyebrow_count = 0;    // "Eye_Brow_Use_(%d).png"

    // Every selection at its reset value.
    shared_selection_values();
};

// One shared selection: its name, its member, its reset value and the printf format of the face
// image the dress-up section shows for it.
struct shared_selection {
    std::string_view name;
    std::int32_t shared_selection_values::*value;
    std::int32_t reset_value;
    const char* use_image;
};

// The six selections in their fixed order.
inline constexpr shared_selection shared_selections[] = {
    {.name = "pass_blush_count",
     .value = &shared_selection_values::pass_blush_count,
     .reset_value = 11,
     .use_image = "Blush_Use (%d).png"},
    {.name = "pass_eyeshadow_count",
     .value = &shared_selection_values::pass_eyeshadow_count,
     .reset_value = 11,
     .use_image = "Eye_Shadow_Use (%d).png"},
    {.name = "pass_eyelash_count",
     .value = &shared_selection_values::pass_eyelash_count,
     .reset_value = 11,
     .use_image = "Eye_Lash_Use (%d).png"},
    {.name = "pass_eyelansh_count",
     .value = &shared_selection_values::pass_eyelansh_count,
     .reset_value = 1,
     .use_image = "Eye_Lance_Use (%d).png"},
    {.name = "pass_lipstic_count",
     .value = &shared_selection_values::pass_lipstic_count,
     .reset_value = 1,
     .use_image = "Lips_Use (%d).png"},
    {.name = "pass_eyebrow_count",
     .value = &shared_selection_values::pass_eyebrow_count,
     .reset_value = 10,
     .use_image = "Eye_Brow_Use_(%d).png"},
};

// The row of a selection, by the name of its member; a name that is none does not compile.
consteval const shared_selection* selection_named(std::string_view name) {
    for (const auto& s : shared_selections) {
        if (s.name == name) {
            return &s;
        }
    }
    throw "no shared selection of that name";
}

// Sets every selection of `values` to its reset value.
void reset_shared_selections(shared_selection_values& values);

// The selections of the game `dir` runs: its application's. A director without the game's
// application has none to give, and the call stops the program.
shared_selection_values& selections_of(engine::director& dir);
// The same, to read.
const shared_selection_values& selections_of(const engine::director& dir);

}  // namespace salon
