#include "assetgen/manifest.hpp"

#include <array>

#include "sections/dressup/places.h"
#include "sections/makeover/face_points.h"
#include "sections/makeup/face_places.h"

namespace assetgen {
namespace {

constexpr int design_w = 768;
constexpr int design_h = 1024;
// The makeover's face layers are full-size images, all centred on the character's point.
constexpr int face_w = 812;
constexpr int face_h = 870;

// A place the screens share with the painter (game/sections/*/...places.h, face_points.h).
constexpr design_point at(engine::point p) { return {p.x, p.y}; }

namespace makeover = salon::makeover;
namespace makeup = salon::makeup;
namespace dressup = salon::dressup;

constexpr design_point makeover_character = at(makeover::face_point);
constexpr design_point makeup_character = at(makeup::character_point);

constexpr int icon(category_icon c) { return static_cast<int>(c); }
constexpr int dir(arrow_direction d) { return static_cast<int>(d); }

constexpr asset_entry image(std::string_view name, int w, int h, art routine, std::string_view what, int param = 0,
                            std::string_view text = {}) {
    return {name, 0, 0, asset_kind::image, w, h, {}, routine, param, text, 0, what};
}

constexpr asset_entry placed(std::string_view name, int w, int h, design_point at, art routine, std::string_view what) {
    return {name, 0, 0, asset_kind::image, w, h, at, routine, 0, {}, 0, what};
}

constexpr asset_entry family(std::string_view format, int first, int last, int w, int h, art routine,
                             std::string_view what) {
    return {format, first, last, asset_kind::image, w, h, {}, routine, 0, {}, 0, what};
}

constexpr asset_entry placed_family(std::string_view format, int first, int last, int w, int h, design_point at,
                                    art routine, std::string_view what) {
    return {format, first, last, asset_kind::image, w, h, at, routine, 0, {}, 0, what};
}

constexpr asset_entry particles(std::string_view name, art routine, std::string_view what) {
    return {name, 0, 0, asset_kind::particles, 0, 0, {}, routine, 0, {}, 0, what};
}

constexpr asset_entry sound(std::string_view name, art routine, double seconds, std::string_view what,
                            std::string_view text = {}) {
    return {name, 0, 0, asset_kind::sound, 0, 0, {}, routine, 0, text, seconds, what};
}

// The table. Positions are those at which the screens place the images; art drawn for a
// position lines up with the layers around it there.
constexpr std::array entries{
    // ---- loading screen
    image("Portrait_BG.png", design_w, design_h, art::bg_loading, "pink backdrop with hearts"),
    image("Portrait_Pic.png", 480, 680, art::portrait_picture,
          "framed portrait of the girl; the loading bar reveals it from the bottom"),
    image("Portrait_Tittle.png", 420, 170, art::title_banner, "ribbon banner with the game's name", 0, "Beauty Salon"),
    image("More_Games_Button.png", 220, 100, art::round_button, "the kit's More button", 0, "MORE"),
    image("Play_Button.png", 220, 110, art::pill_button, "button PLAY", 0, "PLAY"),

    // ---- title screen
    image("main_BG.png", design_w, design_h, art::bg_title, "salon stage with curtains and lights"),
    image("main_Character.png", 360, 620, art::title_character, "the girl in a party dress"),
    image("Tittle_01.png", 620, 260, art::title_logo, "the game's logo", 0, "Beauty Salon"),
    image("Play.png", 230, 120, art::pill_button, "button PLAY", 0, "PLAY"),
    image("more_button.png", 200, 90, art::round_button, "the kit's More button", 0, "MORE"),
    image("Games_Trailer_02.png", 110, 100, art::promo_trailer, "promo: a screen with a play mark"),

    // ---- section select
    image("level_BG.png", design_w, design_h, art::bg_level, "sunny street of shops"),
    image("More (1).png", 110, 110, art::round_button, "the kit's More button", 0, "MORE"),
    image("Spa.png", 320, 360, art::hanging_sign, "hanging sign SPA with a towelled face", 0, "SPA"),
    image("MakeUp.png", 320, 360, art::hanging_sign, "hanging sign MAKEUP with a lipstick", 1, "MAKEUP"),
    image("DeressUp.png", 300, 330, art::hanging_sign, "hanging sign DRESS UP with a dress", 2, "DRESS UP"),
    image("Back_Button.png", 84, 84, art::arrow_button, "round arrow pointing left", dir(arrow_direction::left)),
    image("Next_Button.png", 84, 84, art::arrow_button, "round arrow pointing right", dir(arrow_direction::right)),

    // ---- shared by the sections
    image("coman_next_Button.png", 104, 104, art::corner_button, "big round button NEXT", dir(arrow_direction::right),
          "NEXT"),
    image("coman_Back_Button.png", 104, 104, art::corner_button, "big round button BACK", dir(arrow_direction::left),
          "BACK"),
    image("Done_Button.png", 130, 90, art::pill_button, "button DONE", 2, "DONE"),
    image("makeover_Panel.png", design_w, 170, art::tool_panel, "shelf along the bottom"),
    image("comman_Panel.png", 140, 580, art::item_panel, "tall panel for the item column"),
    image("k_down_button.png", 84, 64, art::arrow_button, "arrow pointing down", dir(arrow_direction::down)),
    image("k_up_button.png", 84, 64, art::arrow_button, "arrow pointing up", dir(arrow_direction::up)),

    // ---- makeover: the girl, full-size layers at the character's point
    image("makeover_BG.png", design_w, design_h, art::bg_spa, "spa room: tiles, plants, candles"),
    placed("Character_Body.png", face_w, face_h, makeover_character, art::body,
           "the girl: head, ears, nose, neck, shoulders wrapped in a towel"),
    placed("head_towel.png", face_w, face_h, makeover_character, art::head_towel, "towel wrapped round her hair"),
    placed("Character_Lips.png", face_w, face_h, makeover_character, art::lips_natural, "natural pink lips"),
    placed("Eye.png", face_w, face_h, makeover_character, art::eyes_open, "open eyes: whites, irises, pupils"),
    placed("Eye_ball.png", face_w, face_h, makeover_character, art::eyeballs, "irises with pupils and shine"),
    placed("Eye_Close.png", face_w, face_h, makeover_character, art::eyes_closed, "closed eyelids"),
    placed("Character_Eye_Bro.png", face_w, face_h, makeover_character, art::brows_natural, "natural brown brows"),
    image("Pimpal.png", 36, 36, art::pimple, "red pimple"),
    image("Hair.png", 12, 30, art::stray_hair, "one stray brow hair, leaning outwards"),
    placed("Dirty_Mask123.png", 410, 500, at(makeover::dirt_point), art::dirt, "dirt smudges over the face"),
    placed("Blackhead.png", 120, 90, at(makeover::blackheads_point), art::blackheads, "blackheads on and by the nose"),
    placed("Blackhead_Bandage_Use.png", 170, 80, at(makeover::bandage_point), art::nose_strip,
           "nose strip as it lies on the nose"),
    image("Water_Drop.png", 26, 34, art::water_drop, "water drop"),
    placed("Sretch_Mask.png", 380, 380, at(makeover::stretch_point), art::stretch_marks,
           "red, scratchy patches on the cheeks, chin and forehead"),
    placed("Green_Mask.png", 410, 510, at(makeover::green_mask_point), art::green_mask,
           "green face mask with holes for eyes and mouth"),
    image("bubble.png", 72, 72, art::foam_bubble, "cluster of soap foam bubbles"),
    placed("Cucumber_Eye.png", 310, 130, at(makeover::cucumbers_point), art::cucumber_slices,
           "two cucumber slices, one on each eye"),
    // hidden on the makeover screen: its box is the patch the shower wets
    image("Hand.png", 110, 110, art::hand, "open hand"),

    // ---- makeover panel buttons
    image("Shoap.png", 136, 96, art::soap_button, "soap dish with soap and sponge", 1),
    image("Shoap1.png", 136, 96, art::soap_button, "soap dish, sponge taken", 0),
    image("Towell_Button.png", 136, 96, art::towel_button, "folded towels"),
    image("Shower_Button.png", 136, 96, art::shower_button, "hand shower on its hook"),
    image("Steem_Button.png", 136, 96, art::steam_button, "facial steamer"),
    image("Blackhead_Bandage_Button.png", 136, 96, art::bandage_button, "box of nose strips"),
    image("Hair_Remover_Button.png", 136, 96, art::tweezers_button, "tweezers on a tray"),
    image("Pimpal_Remover_Button.png", 136, 96, art::pimple_tool_button, "pimple tool on a tray"),
    image("Mask_Button1.png", 136, 96, art::mask_bowl_button, "bowl of green mask with brush", 1),
    image("Mask_Button.png", 136, 96, art::mask_bowl_button, "bowl of green mask, brush taken", 0),
    image("Cucumber_Plate.png", 136, 96, art::cucumber_plate, "plate of cucumber slices"),
    image("final_touch1.png", 136, 96, art::lotion_jar_button, "lotion jar with brush", 1),
    image("final_touch.png", 136, 96, art::lotion_jar_button, "lotion jar, brush taken", 0),

    // ---- makeover tools that follow the finger
    image("Sponge.png", 120, 90, art::sponge, "yellow bath sponge"),
    image("Towell_Use.png", 150, 110, art::towel, "folded towel"),
    // held at 80 % of its height: the head sprays upwards onto the face
    image("Shower_Use.png", 120, 250, art::hand_shower, "hand shower, head up"),
    // the steam leaves the nozzle 70 units left of the centre
    image("Steem_Use.png", 180, 170, art::steamer, "facial steamer, nozzle on the left"),
    // the tips work 85 units left of and 10 below the centre
    image("Hair_Remover_Use_01.png", 200, 70, art::tweezers, "tweezers, open, tips left", 0),
    image("Hair_Remover_Use_02.png", 200, 70, art::tweezers, "tweezers, pinched, tips left", 1),
    // the loop works 60 units left of and 60 above the centre
    image("Pimpal_Remover_Use.png", 160, 160, art::pimple_tool, "pimple tool, loop up-left"),
    image("Green_Mask_Brush.png", 150, 170, art::mask_brush, "brush dipped in green mask"),
    // the sparkles leave the bristles 30 units left of and 70 above the centre
    image("finaltouchBrush_Use.png", 130, 180, art::lotion_brush, "lotion brush, bristles up-left"),

    // ---- makeup: fixed layer and category buttons
    placed("eye_lash.png", face_w, face_h, makeup_character, art::eyelash_base,
           "upper lid lines with short natural lashes"),
    image("Eye_Lance_Button.png", 140, 104, art::category_button, "category EYELINER", icon(category_icon::eyeliner),
          "EYELINER"),
    image("Eye_Lash_Button.png", 140, 104, art::category_button, "category LASHES", icon(category_icon::eyelashes),
          "LASHES"),
    image("Eye_Shadow_Button.png", 140, 104, art::category_button, "category SHADOW", icon(category_icon::eye_shadow),
          "SHADOW"),
    image("Lips_Button.png", 140, 104, art::category_button, "category LIPSTICK", icon(category_icon::lipstick),
          "LIPSTICK"),
    image("Blush_Button.png", 140, 104, art::category_button, "category BLUSH", icon(category_icon::blush), "BLUSH"),
    image("Eye_Brow_Button.png", 140, 104, art::category_button, "category BROWS", icon(category_icon::brows), "BROWS"),

    // ---- makeup face layers, at the makeup screen's points. Number 11 of the eyelash, eye
    // shadow and blush families is the face without that cosmetic: a blank image of the size
    // of its family.
    placed_family("Eye_Lance_Use (%d).png", 1, 10, 380, 130, at(makeup::eyeliner_place), art::eyeliner,
                  "eyeliner n on both upper lids (the screen stretches it to 1.1 in height)"),
    placed_family("Eye_Lash_Use (%d).png", 1, 10, 380, 130, at(makeup::eyelash_place), art::eyelashes,
                  "eyelashes n on both eyes"),
    placed("Eye_Lash_Use (11).png", 380, 130, at(makeup::eyelash_place), art::nothing, "no eyelashes"),
    placed_family("Eye_Shadow_Use (%d).png", 1, 10, 370, 130, at(makeup::eye_shadow_place), art::eye_shadow,
                  "eye shadow n on both lids"),
    placed("Eye_Shadow_Use (11).png", 370, 130, at(makeup::eye_shadow_place), art::nothing, "no eye shadow"),
    placed_family("Lips_Use (%d).png", 1, 10, 150, 90, at(makeup::lips_place), art::lipstick,
                  "lips in lipstick n (1 is the natural pink)"),
    placed_family("Blush_Use (%d).png", 1, 10, 380, 150, at(makeup::blush_place), art::blush, "blush n on both cheeks"),
    placed("Blush_Use (11).png", 380, 150, at(makeup::blush_place), art::nothing, "no blush"),
    placed_family("Eye_Brow_Use_(%d).png", 1, 10, 350, 90, at(makeup::eyebrow_place), art::brows,
                  "brows n (10 is the natural brow)"),

    // ---- makeup panel thumbnails
    family("Panel_Eye_Lance_Button (%d).png", 1, 10, 90, 90, art::eyeliner_thumb, "an eye wearing eyeliner n"),
    family("Panel_Eye_Lash_Button (%d).png", 1, 10, 90, 90, art::eyelashes_thumb, "an eye wearing lashes n"),
    family("Panel_Eye_Shadow_Button-(%d).png", 1, 10, 90, 90, art::eye_shadow_thumb, "eye shadow pan n"),
    family("Panel_Lips_Button (%d).png", 1, 10, 90, 90, art::lipstick_thumb, "lips n"),
    family("Panel_Blush_Button (%d).png", 1, 10, 90, 90, art::blush_thumb, "blush compact n"),
    family("Eye_Brow_Panal_Use_(%d).png", 1, 10, 90, 90, art::brows_thumb, "brow n"),

    // ---- makeup applicators; each works at its top end, about 120 units above its centre,
    // except the blush brush, whose head is at its centre
    family("Lips_Button_use (%d).png", 1, 10, 70, 250, art::lipstick_tool, "lipstick n, tip up"),
    family("Eye_Lash_Move_Button_(%d).png", 1, 10, 80, 264, art::mascara_tool, "mascara wand holding lashes n"),
    family("Eye_Shadow_Use_Button_(%d).png", 1, 10, 70, 264, art::shadow_tool, "sponge applicator with eye shadow n"),
    image("Blush_Move_Brush_Button.png", 190, 190, art::blush_tool, "fluffy blush brush"),
    image("Eye_Brow_Use_Button.png", 60, 264, art::brow_pencil, "brow pencil, tip up"),

    // ---- dress-up
    image("dressup_bg.png", design_w, design_h, art::bg_boutique, "boutique with wardrobe and mirror"),
    placed("dressup_character.png", 400, 780, at(dressup::character_point), art::doll,
           "the girl in a white slip, without hair"),
    image("Dress_Button.png", 120, 100, art::category_button, "category DRESS", icon(category_icon::dress), "DRESS"),
    image("Hair_Button.png", 120, 100, art::category_button, "category HAIR", icon(category_icon::hair_style), "HAIR"),
    image("Necklace_Button.png", 120, 100, art::category_button, "category NECKLACE", icon(category_icon::necklace),
          "NECKLACE"),
    image("Earing_Button.png", 120, 100, art::category_button, "category EARRINGS", icon(category_icon::earrings),
          "EARRINGS"),
    image("Shoes_Button.png", 120, 100, art::category_button, "category SHOES", icon(category_icon::shoes), "SHOES"),
    image("Hair_Net_Button.png", 120, 100, art::category_button, "category HAIR NET", icon(category_icon::hair_net),
          "HAIR NET"),
    image("Flower_Button.png", 120, 100, art::category_button, "category FLOWERS", icon(category_icon::flower),
          "FLOWERS"),

    // ---- dress-up worn layers, at the dress-up screen's points
    placed_family("Dress_Use (%d).png", 1, 10, 332, 640, at(dressup::dress_point), art::dress, "dress n"),
    placed_family("Hair_Up_Use (%d).png", 1, 10, 260, 300, at(dressup::hair_point), art::hair_style, "hair style n"),
    placed_family("Necklace_Use (%d).png", 1, 10, 130, 90, at(dressup::necklace_point), art::necklace, "necklace n"),
    placed_family("Earing-Use (%d).png", 1, 10, 150, 100, at(dressup::earring_point), art::earrings,
                  "pair of earrings n"),
    // also the shoes' panel thumbnails
    placed_family("Shoes_Use_(%d).png", 1, 10, 90, 64, at(dressup::shoes_point), art::shoes, "pair of shoes n"),
    placed_family("Hair_Net_Use (%d).png", 1, 9, 240, 270, at(dressup::hair_net_point), art::hair_net,
                  "hair net n, worn behind the head"),
    placed_family("Flower_Use_(%d).png", 1, 4, 120, 110, at(dressup::flower_point), art::flower,
                  "flower spray n tucked in at the side of the head"),

    // ---- dress-up panel thumbnails
    family("Panel_Dress_Button (%d).png", 1, 10, 80, 116, art::dress_thumb, "card with dress n"),
    family("Panel_Hair-Button (%d).png", 1, 10, 80, 116, art::hair_style_thumb,
           "card with a head wearing hair style n"),
    family("Panel_Necklace_Button (%d).png", 1, 10, 80, 116, art::necklace_thumb, "card with necklace n"),
    family("Panel_Earing-Button (%d).png", 1, 10, 80, 116, art::earrings_thumb, "card with earrings n"),
    // shown at 0.8 of the design scale
    family("Panel_Hair_Net_Button (%d).png", 1, 9, 100, 145, art::hair_net_thumb, "card with hair net n"),
    family("Panal_Flower_(%d).png", 1, 4, 80, 116, art::flower_thumb, "card with flower spray n"),

    // ---- particle images and descriptions
    image("particle_dot.png", 32, 32, art::particle_dot, "soft round dot"),
    image("particle_star.png", 48, 48, art::particle_star, "five-pointed star"),
    image("particle_sparkle.png", 48, 48, art::particle_sparkle, "four-pointed twinkle"),
    image("particle_drop.png", 20, 28, art::particle_drop, "water droplet"),
    image("particle_puff.png", 64, 64, art::particle_puff, "soft cloud puff"),
    particles("golden_dot.plist", art::fx_golden_dots, "golden dots drifting over the screen"),
    particles("shower_particle.plist", art::fx_shower_jet, "jet of water drops"),
    particles("steam.plist", art::fx_steam, "white steam puffs rising"),
    particles("multicolor_shine_star.plist", art::fx_shine_stars, "multicoloured twinkles"),
    particles("progressDoneParticles.plist", art::fx_progress_done, "burst of coloured stars: a step is done"),
    particles("star.plist", art::fx_star_burst, "small burst of stars"),
    particles("fullscreen_star.plist", art::fx_fullscreen_stars, "stars raining over the screen"),
    particles("eyebrow.plist", art::fx_eyebrow_sparkle, "tiny sparkle where a hair was plucked"),

    // ---- sounds
    sound("All Fall Down.mp3", art::music_loop, 64.0, "cheerful looping song, 32 bars"),
    sound("Button_Click.mp3", art::click, 0.12, "short pop"),
    sound("Change_Sound.mp3", art::change, 0.6, "rising twinkle"),
    sound("tools_picked.mp3", art::tools_picked, 0.35, "whoosh and pluck"),
    sound("shower.mp3", art::shower_noise, 2.0, "running water, loops"),
    sound("welcome.mp3", art::voice, 0, "a girl says \"Welcome\"", "Welcome!"),
    sound("wow.mp3", art::voice, 0, "a girl says \"Wow\"", "Wow!"),
    sound("cool.mp3", art::voice, 0, "a girl says \"Cool\"", "Cool!"),
    sound("pretty.mp3", art::voice, 0, "a girl says \"Pretty\"", "Pretty!"),
    sound("ohwow.mp3", art::voice, 0, "a girl says \"Oh wow\"", "Oh, wow!"),
    sound("becarefull.mp3", art::voice, 0, "a girl says \"Be careful\"", "Be careful!"),
    sound("ohono.mp3", art::voice, 0, "a girl says \"Oh no\"", "Oh no!"),
};

}  // namespace

std::span<const asset_entry> manifest_entries() { return entries; }

std::vector<asset_row> manifest_rows() {
    std::vector<asset_row> rows;
    for (const asset_entry& e : entries) {
        if (e.first == 0 && e.last == 0) {
            rows.push_back({std::string(e.name), 0, &e});
            continue;
        }
        for (int n = e.first; n <= e.last; ++n) {
            rows.push_back({format_name(e.name, n), n, &e});
        }
    }
    return rows;
}

std::string format_name(std::string_view format, int number) {
    const std::size_t at = format.find("%d");
    if (at == std::string_view::npos) {
        return std::string(format);
    }
    std::string out(format.substr(0, at));
    out += std::to_string(number);
    out += format.substr(at + 2);
    return out;
}

}  // namespace assetgen
