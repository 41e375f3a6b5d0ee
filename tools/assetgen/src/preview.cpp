// assetgen_preview ASSET_DIR OUT_DIR
//
// Lays generated images out the way the screens place them and writes one PNG per screen, to
// check by eye that the layers line up (the face layers on the body, the pimples and hairs on
// the brows, the makeup on the dress-up doll, ...). A developer's tool; the build does not run it.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <algorithm>

#include "assetgen/manifest.hpp"
#include "sections/dressup/places.h"
#include "sections/makeover/face_points.h"
#include "sections/makeup/face_places.h"

namespace {

// One design-sized page, 768 by 1024 pixels, on which layers are painted in call order, so a later
// put covers an earlier one. Positions are given in design units with y growing upwards and are
// turned into cairo's downward y inside put. The object owns its surface, its context and the
// images it has loaded.
class screen {
public:
    // The background goes through the same put as the other layers, centred on the page. That call
    // already uses dir_, cr_ and cache_, so the surface and context must be created before it. If
    // the background can't be loaded, put reports it and the page stays transparent under the
    // later layers.
    screen(std::string dir, const char* background) : dir_(std::move(dir)) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 768, 1024);
        cr_ = cairo_create(surface_);
        put(background, 384, 512);
    }
    // Cached images are released here and nowhere else. An entry can be null after a failed load,
    // which cairo_surface_destroy accepts.
    ~screen() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        for (auto& [name, img] : cache_) {
            cairo_surface_destroy(img);
        }
    }
    // A copy would hold the same raw cairo pointers and destroy them a second time.
    screen(const screen&) = delete;
    screen& operator=(const screen&) = delete;

    // Draws `name` with its anchor point at design (x, y), y up, scaled.
    void put(const std::string& name, double x, double y, double sx = 1, double sy = 1, double ax = 0.5,
             double ay = 0.5, double opacity = 1, bool flip_x = false) {
        // A missing image is reported and skipped, so the rest of the screen is still drawn and
        // saved.
        cairo_surface_t* img = load(name);
        if (img == nullptr) {
            std::fprintf(stderr, "preview: missing %s\n", name.c_str());
            return;
        }
        const double w = cairo_image_surface_get_width(img);
        const double h = cairo_image_surface_get_height(img);
        cairo_save(cr_);
        // Moves the origin to the anchor, flipping y on the way: design y 898 becomes pixel row
        // 126. This comes before the scale so that the position itself isn't scaled.
        cairo_translate(cr_, x, 1024 - y);
        // A negative x scale mirrors the image about its anchor, not about the page, so a flipped
        // layer stays in place.
        cairo_scale(cr_, flip_x ? -sx : sx, sy);
        // The anchor is a fraction of the image, ax from the left and ay from the bottom. With ay
        // 1 the y offset is 0 and the image hangs down from the point; with ay 0 it stands on it.
        // For a height of 100 and ay 0.8 the offset is -20, leaving 20 pixels above the anchor and
        // 80 below. The offsets are unscaled image pixels because the scale is already in force.
        cairo_set_source_surface(cr_, img, -ax * w, -(1 - ay) * h);
        cairo_paint_with_alpha(cr_, opacity);
        cairo_restore(cr_);
    }

    // Draws `name` centred on a place the screen shares with the painter.
    void put(const std::string& name, engine::point at, double sx = 1, double sy = 1, double opacity = 1,
             bool flip_x = false) {
        // In this overload the arguments after the two scales are opacity and flip, not anchor
        // fractions; the anchor is fixed at the image's centre.
        put(name, at.x, at.y, sx, sy, 0.5, 0.5, opacity, flip_x);
    }
    // Draws a face layer of the dress-up screen, at its place and scale.
    void put(const std::string& name, salon::dressup::face_place f) { put(name, f.at, f.scale, f.scale); }

    void save(const std::string& path) { cairo_surface_write_to_png(surface_, path.c_str()); }

private:
    // Returns an image owned by the cache, so callers must not destroy it, or null if it couldn't
    // be read.
    cairo_surface_t* load(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) {
            return it->second;
        }
        cairo_surface_t* img = cairo_image_surface_create_from_png((dir_ + "/" + name).c_str());
        // On failure cairo returns a surface in an error state, not a null pointer, so the status
        // has to be checked. The error surface is released and null takes its place.
        if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(img);
            img = nullptr;
        }
        // Failures are stored too, so a missing file is tried once per screen object, while put
        // still reports each use of it.
        cache_[name] = img;
        return img;
    }

    std::string dir_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    // Images by file name; a null value records a load that failed.
    std::map<std::string, cairo_surface_t*> cache_;
};

using assetgen::format_name;
namespace mk = salon::makeover;
namespace mu = salon::makeup;
namespace du = salon::dressup;

// Draws the makeover screen in one of two states: untreated, with the blemishes and washing tools,
// or treated, with the strip, drops, mask and cucumbers. The face, panel and navigation buttons
// are common to both. The order of the calls is the stacking order.
void makeover(const std::string& in, const std::string& out, bool treated) {
    screen s(in, "makeover_BG.png");
    s.put("More (1).png", 58, 600);
    for (const char* layer : {"Character_Body.png", "head_towel.png", "Character_Lips.png", "Eye.png", "Eye_ball.png",
                              "Character_Eye_Bro.png"}) {
        // These layers share one centre point, so they line up only if the images were drawn
        // around the same middle. An offset seen here comes from an image, not from its placement.
        s.put(layer, mk::face_point);
    }
    if (!treated) {
        for (const auto& p : mk::pimple_points) {
            s.put("Pimpal.png", p);
        }
        // The index matters as well as the point: hairs from first_mirrored_hair onwards are drawn
        // flipped left to right. The three ones passed are the two scales and the opacity.
        for (std::size_t i = 0; i < mk::hair_points.size(); ++i) {
            s.put("Hair.png", mk::hair_points[i], 1, 1, 1, i >= mk::first_mirrored_hair);
        }
        s.put("Dirty_Mask123.png", mk::dirt_point);
        s.put("Blackhead.png", mk::blackheads_point);
        s.put("Sretch_Mask.png", mk::stretch_point);
        for (const auto& b : mk::bubble_points) {
            s.put("bubble.png", b);
        }
    } else {
        s.put("Blackhead_Bandage_Use.png", mk::bandage_point);
        for (const auto& d : mk::drop_points) {
            s.put("Water_Drop.png", d);
        }
        // Drawn at 60 percent opacity, so the face layers beneath stay visible.
        s.put("Green_Mask.png", mk::green_mask_point, 1, 1, 0.6);
        s.put("Cucumber_Eye.png", mk::cucumbers_point);
    }
    s.put("makeover_Panel.png", 384, 63);
    s.put("Next_Button.png", 710, 191);
    if (!treated) {
        s.put("Shoap.png", 118, 140);
        s.put("Towell_Button.png", 389, 91);
        s.put("Shower_Button.png", 640, 100);
        s.put("Sponge.png", 300, 300);
        // Anchored four fifths of the way up the image, so most of it hangs below y 250.
        s.put("Shower_Use.png", 560, 250, 1, 1, 0.5, 0.8);
    } else {
        s.put("Back_Button.png", 50, 191);
        s.put("Mask_Button1.png", 244, 80);
        s.put("Shower_Button.png", 536, 100);
        s.put("Hair_Remover_Use_01.png", 350, 300);
        s.put("Pimpal_Remover_Use.png", 620, 300);
        s.put("finaltouchBrush_Use.png", 150, 350);
        s.put("Steem_Use.png", 650, 460);
    }
    s.put("coman_next_Button.png", 708, 854);
    s.put("coman_Back_Button.png", 60, 854);
    s.put("Games_Trailer_02.png", 58, 720);
    s.save(out);
}

// Draws the makeup screen with the same item number worn in each makeup category, so one call
// checks a whole numbered set on the face.
void makeup(const std::string& in, const std::string& out, int item) {
    screen s(in, "makeover_BG.png");
    s.put("More (1).png", 58, 600);
    s.put("Character_Body.png", mu::character_point);
    s.put("head_towel.png", mu::character_point);
    s.put(format_name("Lips_Use (%d).png", item), mu::lips_place);
    s.put(format_name("Eye_Shadow_Use (%d).png", item), mu::eye_shadow_place);
    s.put("Eye.png", mu::character_point);
    // Only the height is scaled; the width stays at 1.
    s.put(format_name("Eye_Lance_Use (%d).png", item), mu::eyeliner_place, 1, mu::eyeliner_scale_y);
    s.put(format_name("Eye_Lash_Use (%d).png", item), mu::eyelash_place);
    s.put("eye_lash.png", mu::character_point);
    s.put(format_name("Eye_Brow_Use_(%d).png", item), mu::eyebrow_place);
    s.put(format_name("Blush_Use (%d).png", item), mu::blush_place);
    s.put("coman_next_Button.png", 708, 880);
    s.put("coman_Back_Button.png", 60, 880);
    s.put(format_name("Lips_Button_use (%d).png", item), 590, 417);
    s.put(format_name("Eye_Lash_Move_Button_(%d).png", item), 500, 417);
    s.put("makeover_Panel.png", 384, 63);
    s.put("Next_Button.png", 710, 97);
    s.put("k_down_button.png", 730, 180);
    s.put("comman_Panel.png", 707, 491);
    s.put("Eye_Lance_Button.png", 188, 111);
    s.put("Eye_Lash_Button.png", 370, 85);
    s.put("Eye_Shadow_Button.png", 554, 97);
    const double rows[] = {686.6, 590.9, 491.0, 395.3, 299.3};
    const char* thumbs[] = {"Panel_Lips_Button (%d).png", "Panel_Eye_Shadow_Button-(%d).png",
                            "Panel_Eye_Lance_Button (%d).png", "Panel_Blush_Button (%d).png",
                            "Eye_Brow_Panal_Use_(%d).png"};
    // Fills the five panel rows from the top, moving on one category and one number per row. Item
    // 4 starts with slot 4 and number 4, then slot 0 and number 5. Numbers stop at 10: for item 9
    // the rows show 9, 10, and then 9 three times, since 11 and up fall back to the item itself.
    for (int i = 0; i < 5; ++i) {
        const auto slot = static_cast<std::size_t>(item + i) % std::size(thumbs);
        s.put(format_name(thumbs[slot], item + i <= 10 ? item + i : item), 718.4, rows[i]);
    }
    s.put("Games_Trailer_02.png", 58, 720);
    s.save(out);
}

// Look 0 is a fixed mix of differently numbered pieces; another look uses its own number
// throughout, adjusted where a category has a shorter range.
void dressup(const std::string& in, const std::string& out, int look) {
    screen s(in, "dressup_bg.png");
    const int dress = look == 0 ? 8 : look;
    const int hair = look == 0 ? 1 : look;
    const int necklace = look == 0 ? 7 : look;
    const int earring = look == 0 ? 1 : look;
    const int shoes = look == 0 ? 10 : look;
    // Net numbers are capped at 9, so look 10 would wear net 9.
    const int net = look == 0 ? 1 : std::min(look, 9);
    // Flowers cycle through 1 to 4: look 3 gives flower 3, and look 6 gives (6 - 1) % 4 + 1 = 2.
    const int flower = look == 0 ? 2 : (look - 1) % 4 + 1;
    // The order is lips, eyelash, eye shadow, eyeliner, blush, eyebrow. The draws below index it
    // by position and in a different order, so a reordering here must be matched there.
    const int face[] = {look == 0 ? 1 : look, look == 0 ? 11 : look, look == 0 ? 11 : look,
                        look == 0 ? 1 : look, look == 0 ? 11 : look, look == 0 ? 10 : look};
    s.put("More (1).png", 580, 876);
    s.put("coman_next_Button.png", 708, 880, 0.9, 0.9);
    s.put("coman_Back_Button.png", 67, 880, 0.9, 0.9);
    // Drawn before the character, so the body covers it where they overlap.
    s.put(format_name("Hair_Net_Use (%d).png", net), du::hair_net_point);
    s.put("dressup_character.png", du::character_point);
    s.put(format_name("Blush_Use (%d).png", face[4]), du::blush_face);
    s.put(format_name("Eye_Shadow_Use (%d).png", face[2]), du::eye_shadow_face);
    s.put("Eye.png", du::eye_face);
    s.put(format_name("Eye_Lance_Use (%d).png", face[3]), du::eyeliner_face);
    s.put(format_name("Eye_Lash_Use (%d).png", face[1]), du::eyelash_face);
    s.put(format_name("Eye_Brow_Use_(%d).png", face[5]), du::eyebrow_face);
    s.put(format_name("Shoes_Use_(%d).png", shoes), du::shoes_point);
    s.put(format_name("Dress_Use (%d).png", dress), du::dress_point);
    s.put(format_name("Necklace_Use (%d).png", necklace), du::necklace_point);
    s.put(format_name("Hair_Up_Use (%d).png", hair), du::hair_point);
    s.put(format_name("Earing-Use (%d).png", earring), du::earring_point);
    s.put(format_name("Flower_Use_(%d).png", flower), du::flower_point);
    s.put(format_name("Lips_Use (%d).png", face[0]), du::lips_face);
    s.put("k_down_button.png", 730, 165);
    s.put("comman_Panel.png", 699, 479);
    const char* buttons[] = {"Dress_Button.png", "Hair_Button.png",     "Necklace_Button.png", "Earing_Button.png",
                             "Shoes_Button.png", "Hair_Net_Button.png", "Flower_Button.png"};
    const double ys[] = {778, 669, 559, 449, 338, 228, 116};
    for (int i = 0; i < 7; ++i) {
        s.put(buttons[i], 67, ys[i], 0.9, 0.9);
    }
    const double rows[] = {671.7, 526.0, 396.2, 277.5};
    const char* thumbs[] = {"Panel_Dress_Button (%d).png", "Panel_Hair-Button (%d).png",
                            "Panel_Necklace_Button (%d).png", "Panel_Earing-Button (%d).png"};
    for (int i = 0; i < 4; ++i) {
        // Both the category and the number wrap. Look 6 starts at slot 2 with number 7, then slot
        // 3 with 8, slot 0 with 9 and slot 1 with 10; the number stays within 1 to 10.
        s.put(format_name(thumbs[(look + i) % 4], (look + i) % 10 + 1), 727.5, rows[i]);
    }
    s.put("Games_Trailer_02.png", 676, 80);
    s.save(out);
}

// Writes the loading, title and level screens. Each has its own block, so its surface and cached
// images are released before the next one starts.
void front(const std::string& in, const std::string& dir) {
    {
        screen s(in, "Portrait_BG.png");
        // Anchored at the middle of its left edge, so x 1 is where the picture begins.
        s.put("Portrait_Pic.png", 1, 465, 1, 1, 0, 0.5);
        s.put("Portrait_Tittle.png", 547, 735);
        s.put("More_Games_Button.png", 657, 228);
        s.put("Play_Button.png", 657, 405);
        s.save(dir + "/loading.png");
    }
    {
        screen s(in, "main_BG.png");
        s.put("main_Character.png", 197, 317);
        s.put("Tittle_01.png", 400, 778);
        s.put("Play.png", 590, 397);
        s.put("more_button.png", 590, 204);
        s.put("Games_Trailer_02.png", 666, 80);
        s.save(dir + "/title.png");
    }
    {
        screen s(in, "level_BG.png");
        s.put("More (1).png", 543, 80);
        // With ay 1 the y value is the image's top edge, so this and the next picture hang from
        // the same line whatever their heights.
        s.put("Spa.png", 192, 898, 1, 1, 0.5, 1);
        s.put("MakeUp.png", 576, 898, 1, 1, 0.5, 1);
        s.put("DeressUp.png", 376, 473, 1, 1, 0.5, 1);
        s.put("Back_Button.png", 50, 50);
        s.put("Games_Trailer_02.png", 666, 80);
        s.save(dir + "/level.png");
    }
}

// Every image whose name contains one of `parts`, each fitted into a cell of a grid.
void sheet(const std::string& in, const std::string& out, std::initializer_list<const char*> parts, int cell) {
    std::vector<std::string> names;
    for (const assetgen::asset_row& row : assetgen::manifest_rows()) {
        if (row.entry->kind != assetgen::asset_kind::image) {
            continue;
        }
        for (const char* part : parts) {
            if (row.name.find(part) != std::string::npos) {
                names.push_back(row.name);
                // Stops at the first match, so a name is listed once even if several parts fit it,
                // as "Blackhead_Bandage_Use.png" does with "Use.png" and "Blackhead".
                break;
            }
        }
    }
    const int columns = 10;
    // Rounds up, so a part-filled last row gets its space: 23 names give 32 / 10 = 3 rows.
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    // At least one row is allotted, since no matching names would otherwise give a surface of zero
    // height.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cell, std::max(1, rows) * cell);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.85, 0.8, 0.9);
    cairo_paint(cr);
    for (std::size_t i = 0; i < names.size(); ++i) {
        cairo_surface_t* img = cairo_image_surface_create_from_png((in + "/" + names[i]).c_str());
        // An unreadable image leaves its cell empty; the index still advances, so the others keep
        // their places in the manifest's order.
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            const double w = cairo_image_surface_get_width(img);
            const double h = cairo_image_surface_get_height(img);
            // Leaves at least 4 pixels free on each side and never enlarges. In a cell of 100, an
            // image of 184 by 92 gets 92 / 184 = 0.5 and is drawn at 92 by 46.
            const double k = std::min(1.0, (cell - 8) / std::max(w, h));
            cairo_save(cr);
            const auto column = i % columns;
            const auto row = i / columns;
            // Goes to the cell's corner and then adds half the space left over, which centres the
            // image. Index 23 with cells of 100 starts from (300, 200). The translation precedes
            // the scale, so it's measured in sheet pixels.
            cairo_translate(cr, static_cast<double>(column) * cell + (cell - w * k) / 2,
                            static_cast<double>(row) * cell + (cell - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        // Outside the status check because an error surface has to be released as well.
        cairo_surface_destroy(img);
    }
    cairo_surface_write_to_png(surface, out.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen_preview ASSET_DIR OUT_DIR\n");
        return 2;
    }
    const std::string in = argv[1];
    const std::string dir = argv[2];
    // Cairo doesn't create directories when it writes a PNG, so this must come before the first
    // screen. A directory that already exists is fine; a failure throws.
    std::filesystem::create_directories(dir);
    front(in, dir);
    makeover(in, dir + "/makeover.png", false);
    makeover(in, dir + "/makeover_treated.png", true);
    // Item 9 also exercises the panel's fallback for numbers above 10.
    for (int item : {1, 4, 9}) {
        makeup(in, dir + "/makeup_" + std::to_string(item) + ".png", item);
    }
    for (int look : {0, 3, 6}) {
        dressup(in, dir + "/dressup_" + std::to_string(look) + ".png", look);
    }
    sheet(in, dir + "/sheet_makeup_items.png",
          {"Panel_Eye", "Panel_Lips", "Panel_Blush", "Eye_Brow_Panal", "_Button_use", "Move_Button", "Use_Button"},
          100);
    sheet(in, dir + "/sheet_dressup_items.png",
          {"Panel_Dress", "Panel_Hair", "Panel_Neck", "Panel_Ear", "Panal_Flower", "Shoes_Use"}, 100);
    sheet(in, dir + "/sheet_worn.png",
          {"Dress_Use", "Hair_Up_Use", "Necklace_Use", "Earing-Use", "Hair_Net_Use", "Flower_Use"}, 140);
    sheet(in, dir + "/sheet_face_layers.png",
          {"Eye_Lance_Use", "Eye_Lash_Use", "Eye_Shadow_Use", "Lips_Use", "Blush_Use", "Eye_Brow_Use_("}, 140);
    // Matching is case-sensitive, hence both spellings of button.
    sheet(in, dir + "/sheet_buttons.png",
          {"Button",   "button", "Shoap", "Plate",  "final_touch", "Use.png",   "Use_0",
           "Sponge",   "Brush",  "Hand",  "Pimpal", "Hair.png",    "Water",     "bubble",
           "particle", "Games",  "More",  "Play",   "Tittle",      "Blackhead", "Cucumber"},
          120);
    // Drops cairo's global caches, which a leak checker could otherwise report. It may only run
    // once the cairo objects are gone, which holds here because each function above releases its
    // own before returning.
    cairo_debug_reset_static_data();
    return 0;
}
