// The dress-up screen as it opens: every node where it belongs, in draw order, the thumbnails in
// their slots, and the girl's makeup read from the shared selections.

#include "dressup_scenario.h"

#include "common/shared_selections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace salon::testing {
namespace {

// The scene view reports numbers as doubles, so the tests cast them to float and compare with
// EXPECT_FLOAT_EQ, which forgives the last few bits of these long decimals.
constexpr float shown_x = 727.476562F;
constexpr float waiting_x = 900.0F;
// Heights of the four panel rows, top first. Item n, counted from 1, sits in row (n - 1) % 4, so
// items 1, 5 and 9 share 671.716309 and item 10 takes the second row.
constexpr float row_y[] = {671.716309F, 526.048096F, 396.157043F, 277.504425F};

// One expected node. The single scale is checked against both scale_x and scale_y, so a node
// stretched on one axis fails.
struct laid_out {
    const char* name;
    const char* image;
    float x, y, scale;
    int z;
};

// Nodes whose image follows the shared selections are left out, as are the More button and the
// promo menu; other checks cover those. Each arrow's position is on its menu, with the item inside
// at 0, 0. An x of 7300 or 6700 parks a node far outside the 768-wide screen, which is how the up
// arrow and the Done button start hidden.
constexpr laid_out layout[] = {
    {"background_sprite", "dressup_bg.png", 384, 512, 1, 0},
    {"finish_button", "coman_next_Button.png", 708, 880, 0.9F, 0},
    {"back_button", "coman_Back_Button.png", 67, 880, 0.9F, 0},
    {"hair_net_layer", "Hair_Net_Use (1).png", 395, 757, 1, 0},
    {"character_sprite", "dressup_character.png", 364, 486, 1, 0},
    {"eye_layer", "Eye.png", 394, 762, 0.25F, 0},
    {"shoes_layer", "Shoes_Use_(10).png", 387, 130, 1, 1},
    {"dress_layer", "Dress_Use (8).png", 358, 355, 1, 1},
    {"necklace_layer", "Necklace_Use (7).png", 389, 690, 1, 1},
    {"hair_layer", "Hair_Up_Use (1).png", 390, 736, 1, 1},
    {"earring_layer", "Earing-Use (1).png", 396, 744, 1, 1},
    {"flower_layer", "Flower_Use_(2).png", 522, 727, 1, 1},
    {"down_arrow_menu", "", 730, 165, 1, 2},
    {"down_arrow_item", "k_down_button.png", 0, 0, 1, 0},
    {"up_arrow_menu", "", 7300, 795, 1, 2},
    {"up_arrow_item", "k_up_button.png", 0, 0, 1, 0},
    {"panel_sprite", "comman_Panel.png", 699, 479, 1, 0},
    {"dress_button", "Dress_Button.png", 67, 778, 0.9F, 2},
    {"hair_button", "Hair_Button.png", 67, 669, 0.9F, 2},
    {"necklace_button", "Necklace_Button.png", 67, 559, 0.9F, 2},
    {"earring_button", "Earing_Button.png", 67, 449, 0.9F, 2},
    {"hair_net_button", "Hair_Net_Button.png", 67, 228, 0.9F, 2},
    {"shoes_button", "Shoes_Button.png", 67, 338, 0.9F, 2},
    {"flower_button", "Flower_Button.png", 67, 116, 0.9F, 2},
    {"done_button", "Done_Button.png", 6700, 854, 0.9F, 2},
};

// One category's thumbnails. The format is filled with numbers from 1 to count, while the node
// names in the array are indexed from 0.
struct thumbs_row {
    const char* array;
    const char* format;
    int count;
    float scale;
};

// In the order the thumbnails are added.
constexpr thumbs_row thumbs[] = {
    {"dress_thumbs", "Panel_Dress_Button (%d).png", 10, 1},
    {"hair_thumbs", "Panel_Hair-Button (%d).png", 10, 1},
    {"hair_net_thumbs", "Panel_Hair_Net_Button (%d).png", 9, 0.8F},
    {"necklace_thumbs", "Panel_Necklace_Button (%d).png", 10, 1},
    {"earring_thumbs", "Panel_Earing-Button (%d).png", 10, 1},
    {"shoes_thumbs", "Shoes_Use_(%d).png", 10, 1},
    {"flower_thumbs", "Panal_Flower_(%d).png", 4, 1},
};

// Builds the name under which the view lists an array member: "dress_thumbs" and 0 give
// "dress_thumbs[0]".
std::string element(const char* array, int i) { return std::string(array) + "[" + std::to_string(i) + "]"; }

// Compares the freshly opened screen with the layout table, then checks the values that don't fit
// its columns.
TEST(dressup_layout, every_node_is_where_the_screen_puts_it) {
    dressup_scenario s;
    to_dressup(s);
    ASSERT_EQ(s.scene_name(), "\"dressup_section\"");
    // One view serves all the checks below because no frame runs between them.
    const auto v = view(s);
    for (const auto& row : layout) {
        SCOPED_TRACE(row.name);
        const auto& n = v[row.name];
        EXPECT_EQ(n.get("image"), quoted(row.image));
        EXPECT_FLOAT_EQ(static_cast<float>(n.number("x")), row.x);
        EXPECT_FLOAT_EQ(static_cast<float>(n.number("y")), row.y);
        EXPECT_FLOAT_EQ(static_cast<float>(n.number("scale_x")), row.scale);
        EXPECT_FLOAT_EQ(static_cast<float>(n.number("scale_y")), row.scale);
        EXPECT_EQ(n.number("z"), row.z);
    }
    EXPECT_FLOAT_EQ(static_cast<float>(v["eyeliner_layer"].number("scale_x")), 0.26F) << "the eye-liner alone";
    EXPECT_EQ(v["lips_layer"].number("z"), 4);
    EXPECT_EQ(v["down_arrow_item"].get("enabled"), "true");
    EXPECT_EQ(v["up_arrow_item"].get("enabled"), "true");
    EXPECT_EQ(v["more_button"].get("actions"), "1") << "the pulse";
    // The whole map is compared, so a state field that is added or removed fails here as well as
    // one with a wrong value. The dress category is already open on page 1 although nothing has
    // been touched.
    EXPECT_EQ(v.state, (std::map<std::string, std::string>{{"panel_page", "1"},
                                                           {"dress_open", "1"},
                                                           {"hair_open", "0"},
                                                           {"necklace_open", "0"},
                                                           {"earring_open", "0"},
                                                           {"shoes_open", "0"},
                                                           {"hair_net_open", "0"}}));
    // The streamed message is evaluated only when the expectation fails, so indexing the first
    // warning never touches an empty list.
    EXPECT_TRUE(s.events("warning").empty()) << s.events("warning")[0].text("text");
}

// Checks the order of the layer's direct children. Arrow items are not in the list, since they
// belong to their menus.
TEST(dressup_layout, draw_order_puts_the_net_behind_her_and_the_lipstick_over_everything) {
    dressup_scenario s;
    to_dressup(s);
    std::vector<std::string> expected = {"background_sprite", "more_button",      "finish_button", "back_button",
                                         "hair_net_layer",    "character_sprite", "blush_layer",   "eye_shadow_layer",
                                         "eye_layer",         "eyeliner_layer",   "eyelash_layer", "eyebrow_layer",
                                         "panel_sprite"};
    // The thumbnails follow the panel in table order, from dress_thumbs[0] to flower_thumbs[3], so
    // reordering the rows of the table changes what this test expects.
    for (const auto& t : thumbs) {
        for (int i = 0; i < t.count; ++i) expected.push_back(element(t.array, i));
    }
    // From here on z decides the place: the worn items from shoes to flower have z 1, the arrow
    // menus and category buttons z 2, and the lips z 4, which brings them last.
    for (const char* n :
         {"shoes_layer", "dress_layer", "necklace_layer", "hair_layer", "earring_layer", "flower_layer", "trailer_menu",
          "down_arrow_menu", "up_arrow_menu", "dress_button", "hair_button", "necklace_button", "earring_button",
          "hair_net_button", "shoes_button", "flower_button", "done_button", "lips_layer"}) {
        expected.emplace_back(n);
    }
    // Comparing complete lists catches an extra, missing or swapped child, not just a wrong
    // neighbour.
    EXPECT_EQ(view(s).layer_children(), expected);
}

TEST(dressup_layout, the_dress_panel_shows_its_first_page_and_every_other_thumbnail_waits) {
    dressup_scenario s;
    to_dressup(s);
    const auto v = view(s);
    int total = 0;
    for (const auto& t : thumbs) {
        // n is the number in the file name and n - 1 the index in the array. For the dresses, n =
        // 5 means dress_thumbs[4] with image "Panel_Dress_Button (5).png", waiting at the height
        // of the first row.
        for (int n = 1; n <= t.count; ++n, ++total) {
            SCOPED_TRACE(element(t.array, n - 1));
            const auto& node = v[element(t.array, n - 1)];
            EXPECT_EQ(node.get("image"), quoted(numbered(t.format, n)));
            EXPECT_FLOAT_EQ(static_cast<float>(node.number("scale_x")), t.scale);
            // Converting to std::string compares the text; comparing two const char* would compare
            // addresses.
            const bool shown = std::string(t.array) == "dress_thumbs" && n <= 4;
            EXPECT_FLOAT_EQ(static_cast<float>(node.number("x")), shown ? shown_x : waiting_x);
            EXPECT_FLOAT_EQ(static_cast<float>(node.number("y")), row_y[(n - 1) % 4]);
            EXPECT_EQ(node.get("actions"), "0") << "placed, not slid";
        }
    }
    // Five categories of 10, one of 9 and one of 4 make 63. The sum guards the table itself,
    // because a dropped row would otherwise just shorten the loop.
    EXPECT_EQ(total, 63);
}

TEST(dressup_layout, the_promo_item_slides_in_from_the_right) {
    dressup_scenario s;
    to_dressup(s);
    // Read before any further frame is played, so this is the starting point of the slide.
    EXPECT_FLOAT_EQ(static_cast<float>(view(s)["trailer_menu"].number("x")), 1000);
    s.play("wait 1.5");
    const auto v = view(s);
    EXPECT_FLOAT_EQ(static_cast<float>(v["trailer_menu"].number("x")), 676);
    EXPECT_FLOAT_EQ(static_cast<float>(v["trailer_menu"].number("y")), 80);
}

struct face_case {
    const char* what;
    // The order must match both shared_selections and the layers table in the test, because all
    // three are walked with the same index.
    std::int32_t values[6];  // blush, eye shadow, eyelash, eye-liner, lipstick, eyebrow
    bool set_in_the_hub;     // written after the hub reset them, as the makeup section's hand-off does
};

// The last row goes to both ends of the 32-bit range. The minimum is written as -2147483647 - 1
// because 2147483648 does not fit a 32-bit int, and the minus sign is applied only after the
// literal is read.
constexpr face_case face_cases[] = {
    {"as the hub resets them", {11, 11, 11, 1, 1, 10}, false},
    {"chosen in the makeup section", {3, 7, 2, 9, 5, 10}, true},
    {"numbers without an image, used unchanged", {0, -4, 12, 2147483647, -2147483647 - 1, 11}, true},
};

TEST(dressup_layout, the_face_shows_each_shared_selection_read_once) {
    const std::pair<const char*, const char*> layers[] = {
        {"blush_layer", "Blush_Use (%d).png"},      {"eye_shadow_layer", "Eye_Shadow_Use (%d).png"},
        {"eyelash_layer", "Eye_Lash_Use (%d).png"}, {"eyeliner_layer", "Eye_Lance_Use (%d).png"},
        {"lips_layer", "Lips_Use (%d).png"},        {"eyebrow_layer", "Eye_Brow_Use_(%d).png"},
    };
    for (const auto& c : face_cases) {
        SCOPED_TRACE(c.what);
        dressup_scenario s;
        to_hub(s);
        if (c.set_in_the_hub) {
            // The writes have to fall between reaching the hub and leaving it: earlier ones would
            // be overwritten by the hub's reset, later ones would miss the screen's single read.
            for (std::size_t i = 0; i < 6; ++i) s.selections().*shared_selections[i].value = c.values[i];
        }
        hub_to_dressup(s);
        ASSERT_EQ(s.scene_name(), "\"dressup_section\"");
        // Later writes change nothing on this screen.
        for (const auto& sel : shared_selections) s.selections().*sel.value = 6;
        // Gives the screen frames in which a second read could show. The value 6 written above
        // occurs in none of the cases, so any layer that picked it up would have the wrong image.
        s.play("wait 0.5");
        const auto v = view(s);
        std::size_t missing = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            const auto& n = v[layers[i].first];
            const std::string image = numbered(layers[i].second, c.values[i]);
            // The expectation is taken from the fixture instead of being listed per case, so a
            // number counts as missing exactly when no image was painted for it.
            const bool exists = is_painted(image);  // the fixture holds the painter's images
            if (exists) {
                EXPECT_EQ(n.get("image"), quoted(image)) << layers[i].first;
                EXPECT_GT(n.number("width"), 0) << layers[i].first;
            } else {
                ++missing;
                EXPECT_EQ(n.number("width"), 0) << layers[i].first << " shows nothing";
                bool warned = false;
                // The warning must name this very image; a warning about another layer does not
                // count.
                for (const auto& w : s.events("warning"))
                    warned = warned || w.text("text").find(image) != std::string::npos;
                EXPECT_TRUE(warned) << image;
            }
        }
        // Together with the search above, this rules out both a repeated warning and an unrelated
        // one.
        EXPECT_EQ(s.events("warning").size(), missing) << "one warning for each missing image, nothing else";
    }
}

}  // namespace
}  // namespace salon::testing
