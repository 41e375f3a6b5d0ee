// The makeup screen as it is built: every node in its draw order at its place and scale, the panel
// of eye-liner items, the state members at their start values and the shared selections reset.

#include "makeup_run.h"

#include "common/shared_selections.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace salon::testing {
namespace {

// Checks a freshly opened makeup screen against a table of its nodes, then its thumbnails, its
// state members and the shared selections. The table serves twice: each row is looked up by name
// for its image, place and scale, and the row order, followed by the thumbnails and the z 1 menus,
// gives the draw order that drawn_children reads out of the driver's dump. A row in the wrong
// position therefore fails even when its numbers are right. The last test opens the screen twice
// with other values planted in the selections, to see them reset both times.
struct layout_row {
    const char* name;
    // Empty for the menus, which skips the image check.
    const char* image;
    // Parked nodes stand far off the screen: lips_button waits at 3830 until the bar turns to page
    // 2 and puts it at 383.
    double x, y;
    // Only the vertical scale has a column, because scale_x must be 1 wherever scale is checked;
    // eyeliner_layer is the one row with another value, 1.1.
    double scale_y;
};

// Rows 1 to 31 of the layout, in draw order (the two bar menus, z 1, are drawn last).
constexpr layout_row layout[] = {
    {"background_sprite", "makeover_BG.png", 384, 512, 1},
    {"more_button", "More (1).png", 58, 600, 1},
    {"character_sprite", "Character_Body.png", 360, 435, 1},
    {"towel_sprite", "head_towel.png", 360, 435, 1},
    {"lips_layer", "Lips_Use (1).png", 363, 363, 1},
    {"eye_shadow_layer", "Eye_Shadow_Use (11).png", 360, 548, 1},
    {"eye_layer", "Eye.png", 360, 435, 1},
    {"eyeliner_layer", "Eye_Lance_Use (1).png", 362, 541, 1.1},
    {"eyelash_layer", "Eye_Lash_Use (11).png", 363, 552, 1},
    {"eyelash_base_sprite", "eye_lash.png", 360, 435, 1},
    {"eyebrow_layer", "Eye_Brow_Use_(10).png", 364, 587, 1},
    {"blush_layer", "Blush_Use (11).png", 365, 446, 1},
    {"next_section_button", "coman_next_Button.png", 708, 880, 1},
    {"back_button", "coman_Back_Button.png", 60, 880, 1},
    {"lips_tool", "Lips_Button_use (1).png", 59000, 417, 1},
    {"eyelash_tool", "Eye_Lash_Move_Button_(1).png", 59000, 417, 1},
    {"eye_shadow_tool", "Eye_Shadow_Use_Button_(1).png", 59000, 417, 1},
    {"blush_tool", "Blush_Move_Brush_Button.png", 59000, 417, 1},
    {"eyebrow_tool", "Eye_Brow_Use_Button.png", 59000, 417, 1},
    {"category_bar_sprite", "makeover_Panel.png", 384, 63, 1},
    {"down_arrow_menu", "", 730, 180, 1},
    {"up_arrow_menu", "", 7300, 800, 1},
    {"panel_sprite", "comman_Panel.png", 707, 491, 1},
    {"eyeliner_button", "Eye_Lance_Button.png", 188, 111, 1},
    {"eyelash_button", "Eye_Lash_Button.png", 370, 85, 1},
    {"eye_shadow_button", "Eye_Shadow_Button.png", 554, 97, 1},
    {"lips_button", "Lips_Button.png", 3830, 101, 1},
    {"blush_button", "Blush_Button.png", 5460, 115, 1},
    {"eyebrow_button", "Eye_Brow_Button.png", 2010, 93, 1},
    {"bar_next_menu", "", 710, 97, 1},
    {"bar_back_menu", "", 5000, 97, 1},
};

// The order matters: it is the draw order of the sixty thumbnails, ten to a family, and each name
// must match the node name up to the bracketed index.
constexpr const char* thumb_arrays[] = {"eyeliner_thumbs", "eyelash_thumbs", "eye_shadow_thumbs",
                                        "lips_thumbs",     "blush_thumbs",   "eyebrow_thumbs"};

// The layer's children in draw order.
std::vector<std::string> drawn_children(const scenario& s) {
    std::ostringstream out;
    // The cast lets a const scenario reach its driver; the dump goes into a string and is read
    // back line by line.
    const_cast<scenario&>(s).drv().write_dump(out);
    std::istringstream in(out.str());
    std::vector<std::string> names;
    std::string line;
    // The first line is read and thrown away; each line after it is parsed as one node.
    std::getline(in, line);
    while (std::getline(in, line)) {
        dumped_node n{split_json_object(line)};
        // Depth 2 keeps the layer's direct children. The expected list has menus but not the items
        // inside them, such as bar_next_item. Names keep their JSON quotation marks, which is why
        // the expected names are built with them.
        if (n.get("depth") == "2")
            names.push_back(n.get("name"));
    }
    return names;
}

TEST(makeup_layout, every_node_in_draw_order_at_its_place) {
    makeup_run m;
    for (const auto& row : layout) {
        SCOPED_TRACE(row.name);
        const auto n = m.s().node(row.name);
        if (*row.image != '\0') {
            EXPECT_EQ(n.get("image"), std::string("\"") + row.image + "\"");
        }
        // Both sides are narrowed to float, so a difference that exists only in double precision
        // does not fail the row.
        EXPECT_FLOAT_EQ(static_cast<float>(n.number("x")), static_cast<float>(row.x));
        EXPECT_FLOAT_EQ(static_cast<float>(n.number("y")), static_cast<float>(row.y));
        if (n.get("kind") == "\"sprite\"" && std::string(row.name) != "more_button") {
            EXPECT_EQ(n.number("scale_x"), 1);
            EXPECT_FLOAT_EQ(static_cast<float>(n.number("scale_y")), static_cast<float>(row.scale_y));
        }
    }
    // Built from 29 table rows, 60 thumbnails and 3 menus, 92 names in all, so an extra, missing
    // or moved child of the layer fails the comparison.
    std::vector<std::string> expected;
    for (const auto& row : layout) {
        // The prefix matches bar_next_menu and bar_back_menu, while category_bar_sprite stays in.
        // The two menus are added after the thumbnails instead, as their z of 1 draws them later.
        if (std::string(row.name).starts_with("bar_"))
            continue;
        expected.push_back(std::string("\"") + row.name + "\"");
    }
    for (const char* family : thumb_arrays) {
        for (int k = 0; k < 10; ++k) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on the chained form.
            std::string name = "\"";
            name.append(family).append("[").append(std::to_string(k)).append("]\"");
            expected.push_back(std::move(name));
        }
    }
    // trailer_menu has no row in the table, so its position in the draw order and its z are stated
    // only here.
    for (const char* z1 : {"bar_next_menu", "bar_back_menu", "trailer_menu"}) {
        expected.push_back(std::string("\"") + z1 + "\"");
        EXPECT_EQ(m.s().node(z1).get("z"), "1") << z1;
    }
    EXPECT_EQ(drawn_children(m.s()), expected);
    // An arrow parked off the screen is enabled as well: the up arrow's menu stands at x 7300 on
    // page 1.
    for (const char* item : {"bar_next_item", "bar_back_item", "down_arrow_item", "up_arrow_item"}) {
        EXPECT_EQ(m.s().node(item).get("enabled"), "true") << item;
    }
    EXPECT_EQ(m.image("bar_next_item"), "\"Next_Button.png\"");
    EXPECT_EQ(m.image("up_arrow_item"), "\"k_up_button.png\"");
}

TEST(makeup_layout, only_eyeliner_items_one_to_five_stand_on_the_screen) {
    makeup_run m;
    for (const char* family : thumb_arrays) {
        // Items count from 1 and array indexes from 0, so item 6 is eyeliner_thumbs[5], the first
        // of its family to wait off the screen. Shown and waiting items use the same row height
        // here; only x tells them apart.
        for (int item = 1; item <= 10; ++item) {
            const std::string name = std::string(family) + "[" + std::to_string(item - 1) + "]";
            SCOPED_TRACE(name);
            const bool shown = std::string(family) == "eyeliner_thumbs" && item <= 5;
            EXPECT_FLOAT_EQ(static_cast<float>(m.x(name)), static_cast<float>(shown ? shown_x : waiting_x));
            EXPECT_FLOAT_EQ(static_cast<float>(m.y(name)), static_cast<float>(row_y(item)));
        }
    }
    EXPECT_EQ(m.image("eyebrow_thumbs[6]"), "\"Eye_Brow_Panal_Use_(7).png\"");
    EXPECT_EQ(m.image("eye_shadow_thumbs[9]"), "\"Panel_Eye_Shadow_Button-(10).png\"");
}

TEST(makeup_layout, starts_from_the_same_face_and_state_on_every_visit) {
    // This function works on the hub, before the makeup screen opens, so the 4s are in place for
    // the screen to overwrite.
    makeup_run m({}, [](scenario& hub) {
        for (const auto& sel : shared_selections) hub.selections().*sel.value = 4;  // what an earlier visit might leave
    });
    for (const auto& sel : shared_selections) {
        EXPECT_EQ(m.global(std::string(sel.name)), sel.reset_value) << sel.name;
    }
    const auto state = split_json_object(m.s().screen()["state"]);
    // The exact count makes a new state member show up here: it must either start at 0 or have its
    // name added to the condition below.
    EXPECT_EQ(state.size(), 25U);
    // The two page numbers start at 1 and the eye-liner panel starts open; the other 22 members
    // must be 0.
    for (const auto& [name, value] : state) {
        const bool one = name == "bar_page" || name == "panel_page" || name == "eyeliner_open";
        EXPECT_EQ(value, one ? "1" : "0") << name;
    }
    // Read before the wait, because the menu starts beyond the left edge at -58 and has moved to
    // 58 after 1.5 seconds.
    EXPECT_EQ(m.x("trailer_menu"), -58);
    m.play("wait 1.5");
    EXPECT_EQ(m.x("trailer_menu"), 58);
    // A second visit, with other values left in the selections after the hub's own reset.
    m.play("back\nframes 1\nwait 1.483333");
    // Written through the member pointer sel.value, and only after the wait: set any earlier, the
    // 7s could be cleared by the hub and the makeup screen's own reset would go untested.
    for (const auto& sel : shared_selections) m.s().selections().*sel.value = 7;
    m.play("tap 576 773");
    EXPECT_EQ(m.s().scene_name(), "\"makeup_section\"");
    // Reads the selections directly, where the first visit was checked through the dumped globals.
    for (const auto& sel : shared_selections) EXPECT_EQ(m.s().selections().*sel.value, sel.reset_value) << sel.name;
}

}  // namespace
}  // namespace salon::testing
