/*
 * Lists at compile time what the generator has to make: single images, numbered image families,
 * particle descriptions and sounds. Small builders each fill the fields that one sort of entry
 * needs, and wrappers such as worn alter a finished entry before it goes into the table.
 * manifest_entries hands out the table as it stands, with a family as one entry. manifest_rows
 * walks the same table and turns a family into one row per number, named by format_name. The rows
 * point back into the table, which is constant and lasts as long as the program.
 */
#include "assetgen/manifest.hpp"

#include <array>

#include "common/design_space.h"
#include "sections/dressup/places.h"
#include "sections/makeover/face_points.h"
#include "sections/makeup/face_places.h"

#include "clothes.hpp"
#include "drawings.hpp"
#include "face.hpp"

namespace assetgen {
namespace {

// The backgrounds fill the game's design space, pixel for unit.
constexpr int design_w = static_cast<int>(salon::design_width);
// The casts drop any fraction, and being constexpr they need the design size to be a compile-time
// constant. design_w also sets the width of the makeover's bottom shelf, so that image follows a
// change of the design size without an edit to its row.
constexpr int design_h = static_cast<int>(salon::design_height);
// The makeover's face layers are full-size images, all centred on the character's point.
constexpr int face_w = 812;
// The layers line up because they share one size and one centre: each reaches 406 to the left and
// right of the character's point and 435 above and below it. A layer of another size would still
// be centred there but could cut off its art. The makeup screen's eye_lash.png uses the same size.
constexpr int face_h = 870;

// A place the screens share with the painter (game/sections/*/...places.h, face_points.h).
constexpr design_point at(engine::point p) { return {p.x, p.y}; }

namespace makeover = salon::makeover;
namespace makeup = salon::makeup;
namespace dressup = salon::dressup;

// The two screens have a character point each. Rows for full-size layers must pair the point with
// the painter for the same screen: the makeover layers take this one, and eye_lash.png takes
// makeup_character with on_makeup_layer. Mixing them would draw the face for one place and list it
// at another.
constexpr design_point makeover_character = at(makeover::face_point);
constexpr design_point makeup_character = at(makeup::character_point);

// param is a plain int in the table, so an enumerator is stored as its number. What the number
// means depends on the row's painter: category_button rows are given an icon here, while for the
// hanging signs it is simply 0, 1 or 2.
constexpr int icon(category_icon c) { return static_cast<int>(c); }
// Serves the arrow_button and corner_button rows, whose param is a direction. Passing icon there
// would compile just as well, since both give an int, so the painter and the helper have to be
// matched by eye.
constexpr int dir(arrow_direction d) { return static_cast<int>(d); }

// For images that have no position in the table. param and text come last with defaults because
// many rows need neither; a row that needs only text must still give param, as the Play buttons do
// with 0. name, what and text are views that own nothing, which works because the table passes
// string literals.
constexpr asset_entry image(std::string_view name, int w, int h, painter draw, std::string_view what, int param = 0,
                            std::string_view text = {}) {
    // Designated initialisers must follow the order in which asset_entry declares its fields, here
    // and in the other builders. A field left out takes its default, and manifest_rows relies on
    // that for first and last: both have to be 0 for a single image.
    return {.name = name, .width = w, .height = h, .draw = draw, .param = param, .text = text, .what = what};
}

// A button of the kit (kit.hpp), which keeps a margin free inside its image.
constexpr asset_entry button(std::string_view name, int w, int h, painter draw, std::string_view what, int param = 0,
                             std::string_view text = {}) {
    // Builds on image and then changes a single field of the copy, so a new default or field in
    // image reaches the buttons too. The edge rule is the only difference between the two, which
    // means a button entered with image would compile but lose its margin rule.
    asset_entry e = image(name, w, h, draw, what, param, text);
    e.edges = edge_rule::margin;
    return e;
}

// For an image that belongs at a fixed point on a screen. draw may be nullptr, as in the rows for
// no eyelashes, no eye shadow and no blush. Those are rows of their own and not number 11 of their
// families, because the face painters clamp their item and would draw item 10 again. There is no
// param or text here; with_words can add a text.
constexpr asset_entry placed(std::string_view name, int w, int h, design_point at, painter draw,
                             std::string_view what) {
    // The parameter at hides the conversion function of the same name inside this builder, so
    // callers convert an engine::point before passing it, as in at(makeover::dirt_point).
    return {.name = name, .width = w, .height = h, .at = at, .draw = draw, .what = what};
}

// One entry stands for all the images from first to last, both included. format has to hold %d
// where the number goes; without it all the images of the family would get the same name. first
// and last must not both be 0, since manifest_rows reads that as a single image.
constexpr asset_entry family(std::string_view format, int first, int last, int w, int h, painter draw,
                             std::string_view what) {
    // The size and the painter are shared by the whole family, so a member that needs another size
    // or no painter has to be a row of its own. The position stays at its default, and
    // placed_family sets it.
    return {.name = format, .first = first, .last = last, .width = w, .height = h, .draw = draw, .what = what};
}

// Used for layers that come in numbered styles and are all worn at the same spot, such as the ten
// lipsticks at lips_place. Since the members share the position as well as the size, the screen
// can swap one for another without moving anything.
constexpr asset_entry placed_family(std::string_view format, int first, int last, int w, int h, design_point at,
                                    painter draw, std::string_view what) {
    asset_entry e = family(format, first, last, w, h, draw, what);
    e.at = at;
    return e;
}

// An image whose drawing letters `text` on it (a label on a tool), drawn in every language.
constexpr asset_entry with_words(asset_entry e, std::string_view text) {
    // e is a copy, so this changes only the entry being built and can wrap any builder's result
    // inside the table. It replaces a text that is already there. It exists for builders that take
    // no text, such as family in the row for the mascara wands.
    e.text = text;
    return e;
}

// The doll and what she wears: drawn for the dress-up screen's points and cut to their images.
constexpr asset_entry worn(asset_entry e) {
    // Works on a copy like with_words and overwrites the edge rule, so it should go round the
    // outside of a row. It takes the result of placed for the doll and of placed_family for her
    // clothes, which gives all of them one edge rule without a second set of builders.
    e.edges = edge_rule::inside;
    return e;
}

// Describes an effect and not a picture, so it gives no size, position or painter. The kind set
// here tells such an entry from an image, as its draw is never filled in. The pictures for the
// particles, such as particle_dot.png, are ordinary image rows of their own.
constexpr asset_entry particles(std::string_view name, effect fx, std::string_view what) {
    return {.name = name, .kind = asset_kind::particles, .fx = fx, .what = what};
}

// The routine chooses how the sound is made. Music and noises give their length in seconds and no
// text, while the voice rows share one routine, give 0 seconds and put the words to be spoken in
// text. A new voice line therefore needs only a row with its words.
constexpr asset_entry sound(std::string_view name, sound_routine routine, double seconds, std::string_view what,
                            std::string_view text = {}) {
    // Parameters and fields come in different orders: text is the last parameter but stands before
    // seconds in the initialiser, to match asset_entry. what is the description of the row and
    // text the words spoken, so for the voice rows the two must not be swapped.
    return {.name = name, .kind = asset_kind::sound, .sound = routine, .text = text, .seconds = seconds, .what = what};
}

// The table. Positions are those at which the screens place the images; art drawn for a
// position lines up with the layers around it there.
constexpr std::array entries{
    // ---- loading screen
    image("Portrait_BG.png", design_w, design_h, draw::bg_loading, "pink backdrop with hearts"),
    image("Portrait_Pic.png", 480, 680, draw::portrait_picture,
          "framed portrait of the girl; the loading bar reveals it from the bottom"),
    image("Portrait_Tittle.png", 420, 170, draw::title_banner, "ribbon banner with the game's name", 0, "Beauty Salon"),
    button("More_Games_Button.png", 220, 100, draw::round_button, "the kit's More button", 0, "MORE"),
    button("Play_Button.png", 220, 110, draw::pill_button, "button PLAY", 0, "PLAY"),

    // ---- title screen
    image("main_BG.png", design_w, design_h, draw::bg_title, "salon stage with curtains and lights"),
    image("main_Character.png", 360, 620, draw::title_character, "the girl in a party dress"),
    image("Tittle_01.png", 620, 260, draw::title_logo, "the game's logo", 0, "Beauty Salon"),
    button("Play.png", 230, 120, draw::pill_button, "button PLAY", 0, "PLAY"),
    button("more_button.png", 200, 90, draw::round_button, "the kit's More button", 0, "MORE"),
    image("Games_Trailer_02.png", 110, 100, draw::promo_trailer, "promo: a screen with a play mark", 0, "GAMES"),

    // ---- section select
    image("level_BG.png", design_w, design_h, draw::bg_level, "sunny street of shops"),
    button("More (1).png", 110, 110, draw::round_button, "the kit's More button", 0, "MORE"),
    image("Spa.png", 320, 360, draw::hanging_sign, "hanging sign SPA with a towelled face", 0, "SPA"),
    image("MakeUp.png", 320, 360, draw::hanging_sign, "hanging sign MAKEUP with a lipstick", 1, "MAKEUP"),
    image("DeressUp.png", 300, 330, draw::hanging_sign, "hanging sign DRESS UP with a dress", 2, "DRESS UP"),
    button("Back_Button.png", 84, 84, draw::arrow_button, "round arrow pointing left", dir(arrow_direction::left)),
    button("Next_Button.png", 84, 84, draw::arrow_button, "round arrow pointing right", dir(arrow_direction::right)),

    // ---- shared by the sections
    button("coman_next_Button.png", 104, 104, draw::corner_button, "big round button NEXT", dir(arrow_direction::right),
           "NEXT"),
    button("coman_Back_Button.png", 104, 104, draw::corner_button, "big round button BACK", dir(arrow_direction::left),
           "BACK"),
    button("Done_Button.png", 130, 90, draw::pill_button, "button DONE", 2, "DONE"),
    image("makeover_Panel.png", design_w, 170, draw::tool_panel, "shelf along the bottom"),
    image("comman_Panel.png", 140, 580, draw::item_panel, "tall panel for the item column"),
    button("k_down_button.png", 84, 64, draw::arrow_button, "arrow pointing down", dir(arrow_direction::down)),
    button("k_up_button.png", 84, 64, draw::arrow_button, "arrow pointing up", dir(arrow_direction::up)),

    // ---- makeover: the girl, full-size layers at the character's point
    image("makeover_BG.png", design_w, design_h, draw::bg_spa, "spa room: tiles, plants, candles"),
    placed("Character_Body.png", face_w, face_h, makeover_character, draw::body,
           "the girl: head, ears, nose, neck, shoulders wrapped in a towel"),
    placed("head_towel.png", face_w, face_h, makeover_character, draw::on_screen<face::head_towel>,
           "towel wrapped round her hair"),
    placed("Character_Lips.png", face_w, face_h, makeover_character, draw::on_screen<face::lips, 1>,
           "natural pink lips"),
    placed("Eye.png", face_w, face_h, makeover_character, draw::on_screen<face::eyes>,
           "open eyes: whites, irises, pupils"),
    placed("Eye_ball.png", face_w, face_h, makeover_character, draw::on_screen<face::irises>,
           "irises with pupils and shine"),
    placed("Eye_Close.png", face_w, face_h, makeover_character, draw::on_screen<face::closed_eyes>, "closed eyelids"),
    placed("Character_Eye_Bro.png", face_w, face_h, makeover_character, draw::on_screen<face::brows, 10>,
           "natural brown brows"),
    image("Pimpal.png", 36, 36, draw::pimple, "pink pimple with a little pale head"),
    image("Hair.png", 12, 30, draw::stray_hair, "one stray brow hair, leaning outwards"),
    placed("Dirty_Mask123.png", 410, 500, at(makeover::dirt_point), draw::dirt,
           "splats and smears of mud over the face"),
    placed("Blackhead.png", 120, 90, at(makeover::blackheads_point), draw::blackheads, "blackheads on and by the nose"),
    placed("Blackhead_Bandage_Use.png", 170, 80, at(makeover::bandage_point), draw::nose_strip,
           "nose strip as it lies on the nose"),
    image("Water_Drop.png", 26, 34, draw::water_drop, "water drop"),
    placed("Sretch_Mask.png", 380, 380, at(makeover::stretch_point), draw::stretch_marks,
           "soft pink spots on the cheeks, chin and forehead"),
    placed("Green_Mask.png", 410, 510, at(makeover::green_mask_point), draw::green_mask,
           "pale mint face mask, soft round the eyes and the mouth"),
    image("bubble.png", 72, 72, draw::foam_bubble, "cluster of soap foam bubbles"),
    placed("Cucumber_Eye.png", 310, 130, at(makeover::cucumbers_point), draw::cucumber_slices,
           "two cucumber slices, one on each eye"),
    // hidden on the makeover screen: its box is the patch the shower wets
    image("Hand.png", 110, 110, draw::hand, "open hand"),

    // ---- makeover panel buttons
    image("Shoap.png", 136, 96, draw::soap_button, "soap dish with soap and sponge", 1, "SOAP"),
    image("Shoap1.png", 136, 96, draw::soap_button, "soap dish, sponge taken", 0, "SOAP"),
    image("Towell_Button.png", 136, 96, draw::towel_button, "folded towels"),
    image("Shower_Button.png", 136, 96, draw::shower_button, "hand shower on its hook"),
    image("Steem_Button.png", 136, 96, draw::steam_button, "facial steamer"),
    image("Blackhead_Bandage_Button.png", 136, 96, draw::bandage_button, "box of nose strips", 0, "NOSE"),
    image("Hair_Remover_Button.png", 136, 96, draw::tweezers_button, "tweezers on a tray"),
    image("Pimpal_Remover_Button.png", 136, 96, draw::pimple_tool_button, "pimple tool on a tray"),
    image("Mask_Button1.png", 136, 96, draw::mask_bowl_button, "bowl of mint mask with brush", 1),
    image("Mask_Button.png", 136, 96, draw::mask_bowl_button, "bowl of mint mask, brush taken", 0),
    image("Cucumber_Plate.png", 136, 96, draw::cucumber_plate, "plate of cucumber slices"),
    image("final_touch1.png", 136, 96, draw::lotion_jar_button, "lotion jar with brush", 1),
    image("final_touch.png", 136, 96, draw::lotion_jar_button, "lotion jar, brush taken", 0),

    // ---- makeover tools that follow the finger
    image("Sponge.png", 120, 90, draw::sponge, "yellow bath sponge"),
    image("Towell_Use.png", 150, 110, draw::towel, "folded towel"),
    // held at 80 % of its height: the head sprays upwards onto the face
    image("Shower_Use.png", 120, 250, draw::hand_shower, "hand shower, head up"),
    // the steam leaves the nozzle 70 units left of the centre
    image("Steem_Use.png", 180, 170, draw::steamer, "facial steamer, nozzle on the left"),
    // the tips work 85 units left of and 10 below the centre
    image("Hair_Remover_Use_01.png", 200, 70, draw::tweezers, "tweezers, open, tips left", 0),
    image("Hair_Remover_Use_02.png", 200, 70, draw::tweezers, "tweezers, pinched, tips left", 1),
    // the loop works 60 units left of and 60 above the centre
    image("Pimpal_Remover_Use.png", 160, 160, draw::pimple_tool, "pimple tool, loop up-left"),
    image("Green_Mask_Brush.png", 150, 170, draw::mask_brush, "brush dipped in mint mask"),
    // the sparkles leave the bristles 30 units left of and 70 above the centre
    image("finaltouchBrush_Use.png", 130, 180, draw::lotion_brush, "lotion brush, bristles up-left"),

    // ---- makeup: fixed layer and category buttons
    placed("eye_lash.png", face_w, face_h, makeup_character, draw::on_makeup_layer<face::lid_lines>,
           "upper lid lines with short natural lashes"),
    image("Eye_Lance_Button.png", 140, 104, draw::category_button, "category EYELINER", icon(category_icon::eyeliner),
          "EYELINER"),
    image("Eye_Lash_Button.png", 140, 104, draw::category_button, "category LASHES", icon(category_icon::eyelashes),
          "LASHES"),
    image("Eye_Shadow_Button.png", 140, 104, draw::category_button, "category SHADOW", icon(category_icon::eye_shadow),
          "SHADOW"),
    image("Lips_Button.png", 140, 104, draw::category_button, "category LIPSTICK", icon(category_icon::lipstick),
          "LIPSTICK"),
    image("Blush_Button.png", 140, 104, draw::category_button, "category BLUSH", icon(category_icon::blush), "BLUSH"),
    image("Eye_Brow_Button.png", 140, 104, draw::category_button, "category BROWS", icon(category_icon::brows),
          "BROWS"),

    // ---- makeup face layers, at the makeup screen's points. Number 11 of the eyelash, eye
    // shadow and blush families is the face without that cosmetic: a blank image of the size
    // of its family.
    placed_family("Eye_Lance_Use (%d).png", 1, 10, 380, 130, at(makeup::eyeliner_place), draw::eyeliner,
                  "eyeliner n on both upper lids (the screen stretches it to 1.1 in height)"),
    placed_family("Eye_Lash_Use (%d).png", 1, 10, 380, 130, at(makeup::eyelash_place),
                  draw::on_makeup_layer<face::lashes>, "eyelashes n on both eyes"),
    placed("Eye_Lash_Use (11).png", 380, 130, at(makeup::eyelash_place), nullptr, "no eyelashes"),
    placed_family("Eye_Shadow_Use (%d).png", 1, 10, 370, 130, at(makeup::eye_shadow_place),
                  draw::on_makeup_layer<face::eye_shadow>, "eye shadow n on both lids"),
    placed("Eye_Shadow_Use (11).png", 370, 130, at(makeup::eye_shadow_place), nullptr, "no eye shadow"),
    placed_family("Lips_Use (%d).png", 1, 10, 150, 90, at(makeup::lips_place), draw::on_makeup_layer<face::lips>,
                  "lips in lipstick n (1 is the natural pink)"),
    placed_family("Blush_Use (%d).png", 1, 10, 380, 150, at(makeup::blush_place), draw::on_makeup_layer<face::blush>,
                  "blush n on both cheeks"),
    placed("Blush_Use (11).png", 380, 150, at(makeup::blush_place), nullptr, "no blush"),
    placed_family("Eye_Brow_Use_(%d).png", 1, 10, 350, 90, at(makeup::eyebrow_place),
                  draw::on_makeup_layer<face::brows>, "brows n (10 is the natural brow)"),

    // ---- makeup panel thumbnails
    family("Panel_Eye_Lance_Button (%d).png", 1, 10, 90, 90, draw::eyeliner_thumb, "an eye wearing eyeliner n"),
    family("Panel_Eye_Lash_Button (%d).png", 1, 10, 90, 90, draw::eyelashes_thumb, "an eye wearing lashes n"),
    family("Panel_Eye_Shadow_Button-(%d).png", 1, 10, 90, 90, draw::eye_shadow_thumb, "eye shadow pan n"),
    family("Panel_Lips_Button (%d).png", 1, 10, 90, 90, draw::lipstick_thumb, "lips n"),
    family("Panel_Blush_Button (%d).png", 1, 10, 90, 90, draw::blush_thumb, "blush compact n"),
    family("Eye_Brow_Panal_Use_(%d).png", 1, 10, 90, 90, draw::brows_thumb, "brow n"),

    // ---- makeup applicators; each works at its top end, about 120 units above its centre,
    // except the blush brush, whose head is at its centre
    family("Lips_Button_use (%d).png", 1, 10, 70, 250, draw::lipstick_tool, "lipstick n, tip up"),
    with_words(
        family("Eye_Lash_Move_Button_(%d).png", 1, 10, 80, 264, draw::mascara_tool, "mascara wand holding lashes n"),
        "LASH"),
    family("Eye_Shadow_Use_Button_(%d).png", 1, 10, 70, 264, draw::shadow_tool, "sponge applicator with eye shadow n"),
    image("Blush_Move_Brush_Button.png", 190, 190, draw::blush_tool, "fluffy blush brush"),
    image("Eye_Brow_Use_Button.png", 60, 264, draw::brow_pencil, "brow pencil, tip up"),

    // ---- dress-up
    image("dressup_bg.png", design_w, design_h, draw::bg_boutique, "boutique with wardrobe and mirror"),
    worn(placed("dressup_character.png", 400, 780, at(dressup::character_point), draw::on_screen<clothes::doll>,
                "the girl in a white slip, without hair")),
    image("Dress_Button.png", 120, 100, draw::category_button, "category DRESS", icon(category_icon::dress), "DRESS"),
    image("Hair_Button.png", 120, 100, draw::category_button, "category HAIR", icon(category_icon::hair_style), "HAIR"),
    image("Necklace_Button.png", 120, 100, draw::category_button, "category NECKLACE", icon(category_icon::necklace),
          "NECKLACE"),
    image("Earing_Button.png", 120, 100, draw::category_button, "category EARRINGS", icon(category_icon::earrings),
          "EARRINGS"),
    image("Shoes_Button.png", 120, 100, draw::category_button, "category SHOES", icon(category_icon::shoes), "SHOES"),
    image("Hair_Net_Button.png", 120, 100, draw::category_button, "category HAIR NET", icon(category_icon::hair_net),
          "HAIR NET"),
    image("Flower_Button.png", 120, 100, draw::category_button, "category FLOWERS", icon(category_icon::flower),
          "FLOWERS"),

    // ---- dress-up worn layers, at the dress-up screen's points
    worn(placed_family("Dress_Use (%d).png", 1, 10, 332, 664, at(dressup::dress_point), draw::on_screen<clothes::dress>,
                       "dress n")),
    worn(placed_family("Hair_Up_Use (%d).png", 1, 10, 260, 320, at(dressup::hair_point),
                       draw::on_screen<clothes::hair_style>, "hair style n")),
    worn(placed_family("Necklace_Use (%d).png", 1, 10, 130, 90, at(dressup::necklace_point),
                       draw::on_screen<clothes::necklace>, "necklace n")),
    worn(placed_family("Earing-Use (%d).png", 1, 10, 150, 100, at(dressup::earring_point),
                       draw::on_screen<clothes::earrings>, "pair of earrings n")),
    // also the shoes' panel thumbnails
    worn(placed_family("Shoes_Use_(%d).png", 1, 10, 90, 64, at(dressup::shoes_point), draw::on_screen<clothes::shoes>,
                       "pair of shoes n")),
    worn(placed_family("Hair_Net_Use (%d).png", 1, 9, 240, 270, at(dressup::hair_net_point),
                       draw::on_screen<clothes::hair_net>, "hair net n, worn behind the head")),
    worn(placed_family("Flower_Use_(%d).png", 1, 4, 120, 110, at(dressup::flower_point),
                       draw::on_screen<clothes::flower>, "flower spray n tucked in at the side of the head")),

    // ---- dress-up panel thumbnails
    family("Panel_Dress_Button (%d).png", 1, 10, 80, 116, draw::dress_thumb, "card with dress n"),
    family("Panel_Hair-Button (%d).png", 1, 10, 80, 116, draw::hair_style_thumb,
           "card with a head wearing hair style n"),
    family("Panel_Necklace_Button (%d).png", 1, 10, 80, 116, draw::necklace_thumb, "card with necklace n"),
    family("Panel_Earing-Button (%d).png", 1, 10, 80, 116, draw::earrings_thumb, "card with earrings n"),
    // shown at 0.8 of the design scale
    family("Panel_Hair_Net_Button (%d).png", 1, 9, 100, 145, draw::hair_net_thumb, "card with hair net n"),
    family("Panal_Flower_(%d).png", 1, 4, 80, 116, draw::flower_thumb, "card with flower spray n"),

    // ---- particle images and descriptions
    image("particle_dot.png", 32, 32, draw::particle_dot, "soft round dot"),
    image("particle_star.png", 48, 48, draw::particle_star, "five-pointed star"),
    image("particle_sparkle.png", 48, 48, draw::particle_sparkle, "four-pointed twinkle"),
    image("particle_glint.png", 48, 48, draw::particle_glint, "soft four-pointed twinkle in a golden glow"),
    image("particle_drop.png", 20, 28, draw::particle_drop, "water droplet"),
    image("particle_puff.png", 64, 64, draw::particle_puff, "soft cloud puff"),
    particles("golden_dot.plist", effect::golden_dots, "golden dots drifting over the screen"),
    particles("shower_particle.plist", effect::shower_jet, "jet of water drops"),
    particles("steam.plist", effect::steam, "white steam puffs rising"),
    particles("multicolor_shine_star.plist", effect::shine_stars, "multicoloured twinkles"),
    particles("progressDoneParticles.plist", effect::progress_done,
              "soft gold and white sparkles opening out round the face: a step is done"),
    particles("star.plist", effect::star_burst, "small burst of stars"),
    particles("fullscreen_star.plist", effect::fullscreen_stars, "stars raining over the screen"),
    particles("eyebrow.plist", effect::eyebrow_sparkle, "tiny sparkle where a hair was plucked"),

    // ---- sounds
    sound("All Fall Down.mp3", sound_routine::music_loop, 64.0, "cheerful looping song, 32 bars"),
    sound("Button_Click.mp3", sound_routine::click, 0.12, "short pop"),
    sound("Change_Sound.mp3", sound_routine::change, 0.6, "rising twinkle"),
    sound("tools_picked.mp3", sound_routine::tools_picked, 0.35, "whoosh and pluck"),
    sound("shower.mp3", sound_routine::shower_noise, 2.0, "running water, loops"),
    sound("welcome.mp3", sound_routine::voice, 0, "a girl says \"Welcome\"", "Welcome!"),
    sound("wow.mp3", sound_routine::voice, 0, "a girl says \"Wow\"", "Wow!"),
    sound("cool.mp3", sound_routine::voice, 0, "a girl says \"Cool\"", "Cool!"),
    sound("pretty.mp3", sound_routine::voice, 0, "a girl says \"Pretty\"", "Pretty!"),
    sound("ohwow.mp3", sound_routine::voice, 0, "a girl says \"Oh wow\"", "Oh, wow!"),
    sound("becarefull.mp3", sound_routine::voice, 0, "a girl says \"Be careful\"", "Be careful!"),
    sound("ohono.mp3", sound_routine::voice, 0, "a girl says \"Oh no\"", "Oh no!"),
};

}  // namespace

// The span refers to the table itself and copies nothing, and it stays valid for the whole run
// because the table has static storage. Families are not spread out here: the ten dresses count as
// one entry whose name still holds %d. Use manifest_rows where one item per file is needed.
std::span<const asset_entry> manifest_entries() { return entries; }

// Builds a new list on each call, in the order of the table, with the numbers of a family rising
// from first to last. A row owns its name as a string but only points to its entry, so all the
// rows of a family share one entry and differ in name and number.
std::vector<asset_row> manifest_rows() {
    std::vector<asset_row> rows;
    // The loop must bind by reference. The rows keep the address of e, and with a copy that
    // address would be dead as soon as the loop moved on.
    for (const asset_entry& e : entries) {
        // Both ends at 0 mark a single file. Its name is taken as it is, without going through
        // format_name, and its number is 0. Particles and sounds take this path too, as their
        // builders set neither end.
        if (e.first == 0 && e.last == 0) {
            rows.push_back({std::string(e.name), 0, &e});
            continue;
        }
        // Both ends count: the hair nets, 1 to 9, give nine rows and the flowers, 1 to 4, give
        // four. If last were smaller than first the family would give no rows at all, without an
        // error.
        for (int n = e.first; n <= e.last; ++n) {
            rows.push_back({format_name(e.name, n), n, &e});
        }
    }
    return rows;
}

// Puts the number in place of the first %d. This is a plain text search and not printf, so a width
// such as %02d is not recognised and a second %d would stay in the name. No zeros are added in
// front: 1 becomes 1 and 10 becomes 10.
std::string format_name(std::string_view format, int number) {
    const std::size_t at = format.find("%d");
    if (at == std::string_view::npos) {
        // A name without a placeholder comes back unchanged, whatever the number.
        return std::string(format);
    }
    // For "Lips_Use (%d).png" and 7 the placeholder is found at position 10. The part before it is
    // "Lips_Use (", the number follows, and the rest from position 12 is ").png", which gives
    // "Lips_Use (7).png".
    std::string out(format.substr(0, at));
    out += std::to_string(number);
    // Skips the two characters of %d. If they end the name, the start equals the length, for which
    // substr returns an empty view and does not throw.
    out += format.substr(at + 2);
    return out;
}

}  // namespace assetgen
