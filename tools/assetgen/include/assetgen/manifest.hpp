// The asset pack's manifest: one table naming every image, particle description and sound the
// game loads, with the pixel size of each image and the routine that draws or synthesises it.
// The generator renders from it and the asset-pack test checks the generated folder against it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

enum class asset_kind : std::uint8_t { image, particles, sound };

// The routine that makes a file. Routines taking a number draw item `number` of a family.
enum class art : std::uint8_t {
    // empty layer: "no cosmetic" image of a face family (same size as its siblings, transparent)
    nothing,

    // backgrounds, 768 x 1024
    bg_loading,
    bg_title,
    bg_level,
    bg_spa,
    bg_boutique,

    // front screens
    portrait_picture,  // the girl's portrait that the loading bar fills
    title_banner,      // ribbon banner with `text`
    title_logo,        // the game's logo with `text`
    title_character,   // the girl in a party outfit, full length
    pill_button,       // rounded button with `text`; `param` picks the colour
    round_button,      // the More button of the button kit, the same design at any size
    arrow_button,      // round arrow; `param` is an arrow_direction
    corner_button,     // big round next/back button of the sections; `param` is an arrow_direction
    promo_trailer,     // "games trailer" promo: a little screen with a play symbol
    hanging_sign,      // a sign on two ropes with `text` and the picture `param` (0 spa, 1 makeup,
                       // 2 dress-up)
    tool_panel,        // wooden-cream shelf along the bottom
    item_panel,        // tall rounded panel on the right

    // the girl's face in the makeover (full-size layers at the makeover's character point)
    body,
    head_towel,
    lips_natural,
    eyes_open,
    eyeballs,
    eyes_closed,
    brows_natural,
    eyelash_base,

    // what the makeover puts on or takes off the face
    pimple,
    stray_hair,
    dirt,
    blackheads,
    nose_strip,
    water_drop,
    stretch_marks,
    green_mask,
    foam_bubble,
    cucumber_slices,
    hand,

    // makeover panel buttons; `param` 1 shows the tool in its holder, 0 the holder alone
    soap_button,
    towel_button,
    shower_button,
    steam_button,
    bandage_button,
    tweezers_button,
    pimple_tool_button,
    mask_bowl_button,
    cucumber_plate,
    lotion_jar_button,

    // makeover tools that follow the finger
    sponge,
    towel,
    hand_shower,
    steamer,
    tweezers,  // `param` 0 open, 1 pinched (two animation frames)
    pimple_tool,
    mask_brush,
    lotion_brush,

    // makeup: face layers, panel thumbnails, applicator tools, category buttons
    eyeliner,
    eyelashes,
    eye_shadow,
    lipstick,
    blush,
    brows,
    eyeliner_thumb,
    eyelashes_thumb,
    eye_shadow_thumb,
    lipstick_thumb,
    blush_thumb,
    brows_thumb,
    lipstick_tool,
    mascara_tool,
    shadow_tool,
    blush_tool,
    brow_pencil,
    category_button,  // picture `param` (a category_icon) over the word `text`

    // dress-up: the doll, worn layers and their thumbnails
    doll,
    dress,
    hair_style,
    necklace,
    earrings,
    shoes,
    hair_net,
    flower,
    dress_thumb,
    hair_style_thumb,
    necklace_thumb,
    earrings_thumb,
    hair_net_thumb,
    flower_thumb,

    // small white particle images, tinted by the particle colours
    particle_dot,
    particle_star,
    particle_sparkle,
    particle_drop,
    particle_puff,

    // particle descriptions
    fx_golden_dots,
    fx_shower_jet,
    fx_steam,
    fx_shine_stars,
    fx_progress_done,
    fx_star_burst,
    fx_fullscreen_stars,
    fx_eyebrow_sparkle,

    // sounds
    music_loop,
    click,
    change,
    tools_picked,
    shower_noise,
    voice,  // espeak-ng says `text`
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
    design_point at;
    art routine = art::nothing;
    int param = 0;          // routine parameter: a colour, an arrow_direction, a category_icon
    std::string_view text;  // words on a sign or button, or the words a voice line says
    double seconds = 0;     // length of a synthesised sound; 0 for speech (as long as it takes)
    std::string_view what;  // what the file shows or sounds like
};

// One file of the pack.
struct asset_row {
    std::string name;
    int number = 0;  // item number within a family, 0 for a single file
    const asset_entry* entry = nullptr;
};

std::span<const asset_entry> manifest_entries();

// Every file of the pack, in table order, families expanded.
std::vector<asset_row> manifest_rows();

// Replaces the one %d of `format` by `number` in decimal ("Dress_Use (%d).png", 8 ->
// "Dress_Use (8).png"); a name without %d comes back unchanged.
std::string format_name(std::string_view format, int number);

}  // namespace assetgen
