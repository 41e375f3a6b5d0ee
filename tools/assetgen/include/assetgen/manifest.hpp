// The asset pack's manifest: one table naming every image, particle description and sound the
// game loads, with the pixel size of each image and the drawing or routine that makes it.
// The generator renders from it and the asset-pack test checks the generated folder against it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

enum class asset_kind : std::uint8_t { image, particles, sound };

struct asset_row;

// Draws one image row on a transparent surface of the row's pixel size (src/drawings.hpp). The
// manifest's rows name their drawing; a row with none is a blank image.
using painter = void (*)(cairo_t* cr, const asset_row& row);

// The particle description a particle row writes (src/particles.cpp).
enum class effect : std::uint8_t {
    none,
    golden_dots,
    shower_jet,
    steam,
    shine_stars,
    progress_done,
    star_burst,
    fullscreen_stars,
    eyebrow_sparkle,
};

// The routine that makes a sound row (src/synth.cpp, src/music.cpp, src/voice.cpp).
enum class sound_routine : std::uint8_t {
    none,
    music_loop,
    click,
    change,
    tools_picked,
    shower_noise,
    voice,  // espeak-ng says `text`
};

// What an image keeps clear of its edges; the pack tests check it.
enum class edge_rule : std::uint8_t {
    any,     // may be drawn to its edges
    margin,  // a button of the kit: a margin stays free inside it, so it touches no edge or neighbour
    inside,  // drawn for a screen's point and cut to its image: nothing on its outermost pixels
};

enum class arrow_direction : std::uint8_t { left, right, down, up };

enum class category_icon : std::uint8_t {
    eyeliner,
    eyelashes,
    eye_shadow,
    lipstick,
    blush,
    brows,
    dress,
    hair_style,
    necklace,
    earrings,
    shoes,
    hair_net,
    flower,
};

struct design_point {
    double x = 0;
    double y = 0;
};

// One line of the table: a single file, or a numbered family built from a printf-style name with
// one %d for the numbers first..last.
struct asset_entry {
    std::string_view name;
    int first = 0;
    int last = 0;
    asset_kind kind = asset_kind::image;
    int width = 0;  // pixels of every image of the entry
    int height = 0;
    // Where the screen that shows the image centres it (design units, origin bottom-left), for
    // art that has to line up with other layers; (0, 0) for free-standing art.
    design_point at{};
    painter draw = nullptr;  // an image's drawing; none: a blank image
    effect fx = effect::none;
    sound_routine sound = sound_routine::none;
    int param = 0;            // drawing parameter: a colour, an arrow_direction, a category_icon
    std::string_view text{};  // words on a sign or button, or the words a voice line says
    double seconds = 0;       // length of a synthesised sound; 0 for speech (as long as it takes)
    edge_rule edges = edge_rule::any;
    std::string_view what;  // what the file shows or sounds like
};

// One file of the pack.
struct asset_row {
    std::string name;
    int number = 0;  // item number within a family, 0 for a single file
    const asset_entry* entry = nullptr;
    std::string_view language{};  // the language it is drawn or spoken in; empty: the base (English)
};

std::span<const asset_entry> manifest_entries();

// Every file of the pack, in table order, families expanded.
std::vector<asset_row> manifest_rows();

// Replaces the one %d of `format` by `number` in decimal ("Dress_Use (%d).png", 8 ->
// "Dress_Use (8).png"); a name without %d comes back unchanged.
std::string format_name(std::string_view format, int number);

}  // namespace assetgen
