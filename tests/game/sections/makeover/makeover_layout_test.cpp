// The makeover screen as it opens, and its tool panel: the nodes in draw order at their marks, the
// initial state, the five pages with their slides, the arrows' lock and the side effects of paging.

#include "makeover_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace salon::testing {
namespace {

// Checks the opening screen against fixed tables, then pages through the tool panel and compares
// button positions with the expected ones after each slide. The tests read the scenario's dump,
// which is taken anew after each played step; the draw-order test parses its own copy, because the
// fixture's map sorts nodes by name. The paging tests rely on frame counts: a slide and its lock
// last 18 frames, and a tap uses one of them. Their steps build on each other within one scenario,
// so a page reached earlier is the starting point of the next check.
std::vector<std::string> indexed(const std::string& name, int count) {
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) out.push_back(name + "[" + std::to_string(k) + "]");
    return out;
}

// Names of the layer's children in draw order: z 0 in the order built, then z 1.
std::vector<std::string> layer_children(scenario& s) {
    std::ostringstream out;
    s.drv().write_dump(out);
    std::istringstream in(out.str());
    std::vector<std::string> names;
    std::string line;
    // The first line describes the screen, not a node, so it is dropped.
    std::getline(in, line);
    while (std::getline(in, line)) {
        dumped_node n{split_json_object(line)};
        // Depth 2 keeps the layer's direct children. Nodes nested deeper, such as soap_item inside
        // soap_menu, are left out.
        if (n.get("depth") == "2") {
            const std::string quoted = n.get("name");
            // Names arrive with their JSON quotes, so the first and last characters are cut off;
            // an unnamed node becomes an empty string and still takes its place in the order.
            names.push_back(quoted.substr(1, quoted.size() - 2));
        }
    }
    return names;
}

TEST(makeover_layout, every_node_in_draw_order) {
    makeover_scenario s;
    // The list is put together in paint order, back to front: the face first, then what lies on
    // the skin, then the panel and tools.
    std::vector<std::string> expected = {"background_sprite", "more_button",       "character_sprite",
                                         "head_towel_sprite", "lips_layer",        "eye_layer",
                                         "eyeball_layer",     "closed_eyes_layer", "eyebrow_layer"};
    auto append = [&expected](const std::vector<std::string>& more) {
        expected.insert(expected.end(), more.begin(), more.end());
    };
    append(indexed("pimples", 6));
    append(indexed("hairs", 30));
    append({"dirt_mask", "blackheads_layer", "applied_bandage"});
    append(indexed("water_drops", 10));
    append({"stretch_layer", "green_mask"});
    append(indexed("bubbles", 24));
    // The panel and its buttons come before the tools, so a tool dragged across them is painted on
    // top.
    append({"tool_panel_sprite",    "soap_menu",           "towel_menu",
            "shower_menu",          "bandage_menu",        "steam_menu",
            "hair_remover_menu",    "pimple_remover_menu", "mask_menu",
            "green_shower_menu",    "cucumber_menu",       "lotion_menu",
            "sponge_tool",          "shower_particles",    "shower_probe",
            "bandage_tool",         "steam_tool",          "steam_particles",
            "hair_remover_tool",    "hair_remover_probe",  "pimple_remover_tool",
            "pimple_remover_probe", "mask_brush",          "lotion_sparkles",
            "eye_cucumbers",        "green_shower_tool",   "next_section_button",
            "back_button"});
    // z-order 1, in the order built.
    append({"panel_next_menu", "panel_back_menu", "shower_tool", "towel_tool", "lotion_brush", "cucumber_tool",
            "trailer_menu"});
    // Comparing the whole lists makes a missing, additional or swapped node fail, not just a wrong
    // name.
    EXPECT_EQ(layer_children(s), expected);
}

// What one node must look like when the screen opens. Visible alone does not mean that the player
// sees it: the idle tools are visible but parked far to the right at x 38400, the bubbles are
// visible at scale 0, and the green mask is visible at opacity 0. A change to how something is
// hidden therefore shows up in a different column.
struct node_row {
    const char* name;
    const char* image;  // or particle file
    // Relative to the parent node, which is why the button items stand at 0, 0 while their menus
    // carry the slot's position.
    double x, y;
    int z;
    bool visible;
    int opacity;
    // Expected on both axes.
    double scale;
    // 0.5 is the middle of the image. The menus use 0, and the two shower tools 0.8, so they hang
    // mostly below the point that follows the finger.
    double anchor_y;
    double rotation;
};

// The rows of the layout at the screen's first frame (sx = sy = 1).
constexpr node_row layout_rows[] = {
    {"background_sprite", "makeover_BG.png", 384, 512, 0, true, 255, 1, 0.5, 0},
    {"character_sprite", "Character_Body.png", 406, 435, 0, true, 255, 1, 0.5, 0},
    {"head_towel_sprite", "head_towel.png", 406, 435, 0, true, 255, 1, 0.5, 0},
    {"lips_layer", "Character_Lips.png", 406, 435, 0, true, 255, 1, 0.5, 0},
    {"eye_layer", "Eye.png", 406, 435, 0, true, 255, 1, 0.5, 0},
    {"eyeball_layer", "Eye_ball.png", 406, 435, 0, true, 255, 1, 0.5, 0},
    {"closed_eyes_layer", "Eye_Close.png", 40600, 435, 0, false, 255, 1, 0.5, 0},
    {"eyebrow_layer", "Character_Eye_Bro.png", 406, 435, 0, true, 255, 1, 0.5, 0},
    {"pimples[0]", "Pimpal.png", 382.108917, 616.820618, 0, true, 255, 1, 0.5, 0},
    {"pimples[5]", "Pimpal.png", 466.937958, 440.030396, 0, true, 255, 1, 0.5, 0},
    {"hairs[0]", "Hair.png", 372.059082, 591.966248, 0, true, 255, 1, 0.5, 0},
    {"hairs[16]", "Hair.png", 457.96875, 589.804993, 0, true, 255, 1, 0.5, 0},
    {"hairs[29]", "Hair.png", 473.853943, 591.966248, 0, true, 255, 1, 0.5, 0},
    {"dirt_mask", "Dirty_Mask123.png", 417, 478, 0, true, 255, 1, 0.5, 0},
    {"blackheads_layer", "Blackhead.png", 404, 450, 0, true, 255, 1, 0.5, 0},
    {"applied_bandage", "Blackhead_Bandage_Use.png", 406, 455, 0, false, 255, 1, 0.5, 0},
    {"water_drops[0]", "Water_Drop.png", 437.004639, 591.966248, 0, false, 255, 1, 0.5, 0},
    {"water_drops[9]", "Water_Drop.png", 417.985657, 430.088654, 0, false, 255, 1, 0.5, 0},
    {"stretch_layer", "Sretch_Mask.png", 420, 420, 0, true, 255, 1, 0.5, 0},
    {"green_mask", "Green_Mask.png", 412, 483, 0, true, 0, 1, 0.5, 0},
    {"bubbles[0]", "bubble.png", 313.165039, 627.842957, 0, true, 255, 0, 0.5, 0},
    {"bubbles[23]", "bubble.png", 558.682983, 397.23764, 0, true, 255, 0, 0.5, 0},
    {"tool_panel_sprite", "makeover_Panel.png", 384, 63, 0, true, 255, 1, 0.5, 0},
    {"panel_next_menu", "", 710, 191, 1, true, 255, 1, 0, 0},
    {"panel_back_menu", "", 5000, 191, 1, true, 255, 1, 0, 0},
    {"panel_next_item", "Next_Button.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"panel_back_item", "Back_Button.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"soap_menu", "", 118, 140, 0, true, 255, 1, 0, 0},
    {"soap_item", "Shoap.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"towel_menu", "", 389, 91, 0, true, 255, 1, 0, 0},
    {"towel_item", "Towell_Button.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"shower_menu", "", 640, 100, 0, true, 255, 1, 0, 0},
    {"shower_item", "Shower_Button.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"bandage_menu", "", 1100, 100, 0, true, 255, 1, 0, 0},
    {"bandage_item", "Blackhead_Bandage_Button.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"steam_menu", "", 1100, 100, 0, true, 255, 1, 0, 0},
    {"steam_item", "Steem_Button.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"hair_remover_menu", "", 1100, 90, 0, true, 255, 1, 0, 0},
    {"hair_remover_item", "Hair_Remover_Button.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"pimple_remover_menu", "", 1100, 90, 0, true, 255, 1, 0, 0},
    {"pimple_remover_item", "Pimpal_Remover_Button.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"mask_menu", "", 1100, 80, 0, true, 255, 1, 0, 0},
    {"mask_item", "Mask_Button1.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"green_shower_menu", "", 1100, 100, 0, true, 255, 1, 0, 0},
    {"green_shower_item", "Shower_Button.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"cucumber_menu", "", 1100, 70, 0, true, 255, 1, 0, 0},
    {"cucumber_item", "Cucumber_Plate.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"lotion_menu", "", 1100, 80, 0, true, 255, 1, 0, 0},
    {"lotion_item", "final_touch1.png", 0, 0, 0, true, 255, 1, 0.5, 0},
    {"sponge_tool", "Sponge.png", 38400, 63, 0, true, 255, 1, 0.5, 0},
    {"shower_particles", "shower_particle.plist", 20000, 20000, 0, true, 255, 1, 0.5, -25},
    {"shower_tool", "Shower_Use.png", 38400, 63, 1, true, 255, 1, 0.8, 0},
    {"shower_probe", "Hand.png", 38400, 63, 0, false, 255, 1, 0.5, 0},
    {"towel_tool", "Towell_Use.png", 38400, 63, 1, true, 255, 1, 0.5, 0},
    {"bandage_tool", "Blackhead_Bandage_Use.png", 38400, 63, 0, true, 255, 1, 0.5, 0},
    {"steam_tool", "Steem_Use.png", 38400, 63, 0, true, 255, 1, 0.5, 0},
    {"steam_particles", "steam.plist", 20000, 20000, 0, true, 255, 1, 0.5, -55},
    {"hair_remover_tool", "Hair_Remover_Use_01.png", 38400, 63, 0, true, 255, 1, 0.5, 0},
    {"hair_remover_probe", "Pimpal.png", 38400, 63, 0, false, 255, 1, 0.5, 0},
    {"pimple_remover_tool", "Pimpal_Remover_Use.png", 38400, 63, 0, true, 255, 1, 0.5, 0},
    {"pimple_remover_probe", "Pimpal.png", 38400, 63, 0, false, 255, 1, 0.5, 0},
    {"mask_brush", "Green_Mask_Brush.png", 38400, 63, 0, true, 255, 1, 0.5, 0},
    {"lotion_sparkles", "multicolor_shine_star.plist", 200000, 200000, 0, true, 255, 1, 0.5, 0},
    {"lotion_brush", "finaltouchBrush_Use.png", 38400, 63, 1, true, 255, 1, 0.5, 0},
    {"eye_cucumbers", "Cucumber_Eye.png", 405, 529, 0, false, 255, 1, 0.5, 0},
    {"cucumber_tool", "Cucumber_Eye.png", 29900, 582, 1, true, 255, 1, 0.5, 0},
    {"green_shower_tool", "Shower_Use.png", 38400, 63, 0, true, 255, 1, 0.8, 0},
    {"next_section_button", "coman_next_Button.png", 708, 854, 0, true, 255, 1, 0.5, 0},
    {"back_button", "coman_Back_Button.png", 60, 854, 0, true, 255, 1, 0.5, 0},
    {"trailer_menu", "", -58, 720, 1, true, 255, 1, 0, 0},
};

TEST(makeover_layout, each_node_stands_at_its_mark) {
    makeover_scenario s;
    for (const auto& row : layout_rows) {
        SCOPED_TRACE(row.name);
        const auto n = s.node(row.name);
        // Particle nodes name their description under another key than sprites do. The kind is
        // compared with its JSON quotes still on.
        const std::string file = n.get("kind") == "\"particles\"" ? n.get("file") : n.get("image");
        EXPECT_EQ(file, std::string("\"") + row.image + "\"");
        // Both sides are narrowed to float, because marks such as 382.108917 are decimal prints of
        // float positions and would not match exactly as doubles.
        EXPECT_FLOAT_EQ(static_cast<float>(n.number("x")), static_cast<float>(row.x));
        EXPECT_FLOAT_EQ(static_cast<float>(n.number("y")), static_cast<float>(row.y));
        EXPECT_EQ(n.number("z"), row.z);
        EXPECT_EQ(n.get("visible"), row.visible ? "true" : "false");
        EXPECT_EQ(n.number("opacity"), row.opacity);
        EXPECT_EQ(n.number("scale_x"), row.scale);
        EXPECT_EQ(n.number("scale_y"), row.scale);
        EXPECT_EQ(n.number("anchor_y"), row.anchor_y);
        EXPECT_EQ(n.number("rotation"), row.rotation);
    }
}

TEST(makeover_layout, the_right_brow_hairs_are_mirrored_and_every_button_enabled) {
    makeover_scenario s;
    for (int k = 0; k < 30; ++k) {
        // Hairs 0 to 14 keep the image as it is, 15 to 29 mirror it. The index is printed on
        // failure, since the loop has no trace of its own.
        EXPECT_EQ(s.node("hairs[" + std::to_string(k) + "]").get("flip_x"), k >= 15 ? "true" : "false") << k;
    }
    // Buttons of pages not yet shown are enabled too; their position keeps them out of reach, not
    // their state.
    for (const char* item : {"soap_item", "towel_item", "shower_item", "steam_item", "bandage_item",
                             "hair_remover_item", "pimple_remover_item", "mask_item", "green_shower_item",
                             "cucumber_item", "lotion_item", "panel_next_item", "panel_back_item"}) {
        EXPECT_TRUE(s.enabled(item)) << item;
    }
    EXPECT_EQ(s.node("hair_remover_tool").get("actions"), "1") << "the tweezers' animation runs from the start";
    EXPECT_EQ(s.node("more_button").get("actions"), "1") << "the More pulse";
}

TEST(makeover_layout, starts_on_page_one_with_nothing_armed) {
    makeover_scenario s;
    // Takes the raw state object instead of asking for single fields, so a field that is added or
    // dropped fails the comparison as well.
    const auto state = split_json_object(s.screen()["state"]);
    // The eyes start at 1, not 0: this is the value for uncovered eyes, and the cucumber slices
    // raise it to 2.
    const std::map<std::string, std::string> expected = {
        {"panel_page", "1"},   {"soap_armed", "0"},         {"towel_armed", "0"},        {"shower_armed", "0"},
        {"steam_armed", "0"},  {"bandage_armed", "0"},      {"hair_remover_armed", "0"}, {"pimple_remover_armed", "0"},
        {"mask_armed", "0"},   {"green_shower_armed", "0"}, {"lotion_armed", "0"},       {"cucumber_state", "0"},
        {"eyes_covered", "1"}, {"bubbles_rinsed", "0"},     {"bandage_applied", "0"},
    };
    EXPECT_EQ(state, expected);
    // The promo item slides in after a second.
    s.play("wait 1.5");
    // The menu opened at x -58, off the left edge, and must have come to rest at 58 by now.
    EXPECT_FLOAT_EQ(static_cast<float>(s.number("trailer_menu", "x")), 58.0F);
}

// --- the panel ------------------------------------------------------------------------------

struct button_place {
    // The menu is what slides, so its position is checked; the item inside it stays at 0, 0.
    const char* menu;
    double x;
    double y;
};

// The places are a selection, and a menu that is not listed for a page is not checked there.
struct page_case {
    int page;
    std::vector<button_place> places;  // after the snap
};

// The rows are walked in order within one scenario, so each starts from the page before it.
// Buttons of the page left behind end at -200. So does the first button of the page still to come,
// such as the hair remover on page 2, although it opened at 1100. On page 5 Next is parked at
// 20000, 20000, while Back stays at 50.
const std::vector<page_case> pages_forward = {
    {2,
     {{"soap_menu", -200, 140},
      {"towel_menu", -200, 91},
      {"shower_menu", -200, 100},
      {"steam_menu", 240, 100},
      {"bandage_menu", 525, 100},
      {"hair_remover_menu", -200, 90},
      {"panel_back_menu", 50, 191},
      {"panel_next_menu", 710, 191}}},
    {3,
     {{"steam_menu", -200, 100},
      {"bandage_menu", -200, 100},
      {"hair_remover_menu", 232, 90},
      {"pimple_remover_menu", 542, 90},
      {"mask_menu", -200, 80}}},
    {4,
     {{"hair_remover_menu", -200, 90},
      {"pimple_remover_menu", -200, 90},
      {"mask_menu", 244, 80},
      {"green_shower_menu", 536, 100},
      {"cucumber_menu", -200, 70}}},
    {5,
     {{"mask_menu", -200, 80},
      {"green_shower_menu", -200, 100},
      {"cucumber_menu", 244, 70},
      {"lotion_menu", 536, 80},
      {"panel_next_menu", 20000, 20000},
      {"panel_back_menu", 50, 191}}},
};

TEST(makeover_panel, next_four_times_leads_to_page_five) {
    makeover_scenario s;
    for (const auto& pc : pages_forward) {
        SCOPED_TRACE("page " + std::to_string(pc.page));
        const auto clicks = s.event_count();
        // The page turns on the press; the finger is not lifted until 17 frames later.
        s.play("down 710 191");
        EXPECT_EQ(s.state("panel_page"), pc.page);
        // An exact list: one click, and no other effect from turning the page.
        EXPECT_EQ(s.effects_since(clicks), (std::vector<std::string>{"effect:Button_Click.mp3"}));
        EXPECT_FALSE(s.enabled("panel_next_item"));
        EXPECT_FALSE(s.enabled("panel_back_item"));
        // Lifting the finger on the arrow must neither unlock it early nor turn another page.
        s.play("frames 17\nup 710 191");
        EXPECT_FALSE(s.enabled("panel_next_item")) << "still locked a frame before the snap";
        // The 18th frame since the press, when the menus snap to their places and the lock ends
        // together with the slide.
        s.play("frames 1");
        EXPECT_TRUE(s.enabled("panel_next_item"));
        EXPECT_TRUE(s.enabled("panel_back_item"));
        for (const auto& b : pc.places) {
            EXPECT_FLOAT_EQ(static_cast<float>(s.number(b.menu, "x")), static_cast<float>(b.x)) << b.menu;
            EXPECT_FLOAT_EQ(static_cast<float>(s.number(b.menu, "y")), static_cast<float>(b.y)) << b.menu;
        }
    }
    // Taps the spot where Next used to be. Were it still there, the press would at least click and
    // might turn past the last page.
    s.play("tap 710 191\nframes 30");
    EXPECT_EQ(s.state("panel_page"), 5) << "Next is gone from page 5";
}

TEST(makeover_panel, the_slide_takes_three_tenths_and_the_arrows_stay_locked) {
    makeover_scenario s;
    s.play("tap 710 191\nframes 8");
    // Halfway through the slide the towel is on its way out and the steamer on its way in.
    EXPECT_LT(s.number("towel_menu", "x"), 389);
    // Nine of 18 frames have run, so the towel is near 94.5, midway between 389 and -200, and the
    // steamer near 670, midway between 1100 and 240. The bounds just ask that both are on the way.
    EXPECT_GT(s.number("towel_menu", "x"), -200);
    EXPECT_GT(s.number("steam_menu", "x"), 240);
    EXPECT_LT(s.number("steam_menu", "x"), 1100);
    const auto before = s.event_count();
    // One tap on each arrow, both inside the slide: they use frames 10 and 11.
    s.play("tap 710 191\ntap 50 191");
    EXPECT_EQ(s.state("panel_page"), 2) << "Next and Back do not answer during the slide";
    EXPECT_TRUE(s.effects_since(before).empty());
    // That makes 19 frames since the page turned, one more than the slide needs.
    s.play("frames 8");
    EXPECT_FLOAT_EQ(static_cast<float>(s.number("steam_menu", "x")), 240.0F);
    s.play("tap 50 191\nframes 18");
    EXPECT_EQ(s.state("panel_page"), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(s.number("soap_menu", "x")), 118.0F);
    // Going back to page 1 sends the steamer to the right, to 1100 where it opened, and not to
    // -200 as a forward turn would.
    EXPECT_FLOAT_EQ(static_cast<float>(s.number("steam_menu", "x")), 1100.0F);
    // Back opened at x 5000 but is parked at 20000 after a return; both are out of reach, and the
    // exact number tells which code placed it.
    EXPECT_FLOAT_EQ(static_cast<float>(s.number("panel_back_menu", "x")), 20000.0F) << "Back leaves page 1";
}

TEST(makeover_panel, a_tool_taken_while_its_button_slides_in_keeps_the_panel_locked) {
    makeover_scenario s;
    // 12 frames into the slide the steamer's button passes x 527 on its way to 240.
    s.play("tap 710 191\nframes 11\ndown 527 100");
    // The steamer slides from 1100 to 240, so after 12 of 18 frames it is at 1100 - 860 * 12 / 18,
    // about 527. If the press missed it, nothing below would mean anything, hence the assert.
    ASSERT_EQ(s.state("steam_armed"), 1);
    // Frame 18 of the slide, with the steamer still held.
    s.play("frames 6");
    // The snap: the arrows stay locked and the steamer's button stays parked while it is out.
    EXPECT_FALSE(s.enabled("panel_next_item"));
    EXPECT_FALSE(s.enabled("panel_back_item"));
    // A button whose tool is out is parked here, and the snap must not bring it back to 240 early.
    EXPECT_EQ(s.number("steam_menu", "x"), 200000);
    // The other button of the page lands as usual; the held tool affects its own button alone.
    EXPECT_FLOAT_EQ(static_cast<float>(s.number("bandage_menu", "x")), 525.0F);
    // Next does not answer; lifting that finger releases the steamer, put back 0.3 s later.
    s.play("tap 710 191\nframes 18");
    EXPECT_EQ(s.state("panel_page"), 2) << "no page turns while a tool is out";
    EXPECT_EQ(s.state("steam_armed"), 0);
    // The put-back ends the lock that the snap had to leave in place.
    EXPECT_TRUE(s.enabled("panel_next_item"));
    EXPECT_FLOAT_EQ(static_cast<float>(s.number("steam_menu", "x")), 240.0F) << "back on the page shown";
}

// Again a selection of menus per page, read after the slide back to that page.
struct back_case {
    int page;
    std::vector<button_place> places;  // after the snap
};

// Back from page 5: the page left behind ends left of the screen on pages 2 to 4 (the snap that
// follows those slides is the forward one) and right of it on page 1.
const std::vector<back_case> pages_back = {
    {4,
     {{"mask_menu", 244, 80},
      {"green_shower_menu", 536, 100},
      {"cucumber_menu", -200, 70},
      {"lotion_menu", -200, 80},
      {"panel_next_menu", 710, 191}}},
    {3, {{"hair_remover_menu", 232, 90}, {"pimple_remover_menu", 542, 90}, {"mask_menu", -200, 80}}},
    {2, {{"steam_menu", 240, 100}, {"bandage_menu", 525, 100}, {"hair_remover_menu", -200, 90}}},
    {1,
     {{"soap_menu", 118, 140},
      {"towel_menu", 389, 91},
      {"shower_menu", 640, 100},
      {"steam_menu", 1100, 100},
      {"cucumber_menu", 1100, 70},
      {"panel_back_menu", 20000, 20000}}},
};

TEST(makeover_panel, back_from_page_five_to_page_one) {
    makeover_scenario s;
    // Four turns with a full slide after each; a tap that came sooner would be ignored and leave
    // the panel short of page 5.
    s.play("tap 710 191\nframes 18\ntap 710 191\nframes 18\ntap 710 191\nframes 18\ntap 710 191\nframes 18");
    // The table below starts from page 5, so a wrong start would make each of its rows fail for
    // the wrong reason.
    ASSERT_EQ(s.state("panel_page"), 5);
    for (const auto& bc : pages_back) {
        SCOPED_TRACE("page " + std::to_string(bc.page));
        // One step back per row, which is why the rows must stay in falling page order.
        s.play("tap 50 191\nframes 18");
        EXPECT_EQ(s.state("panel_page"), bc.page);
        for (const auto& b : bc.places) {
            EXPECT_FLOAT_EQ(static_cast<float>(s.number(b.menu, "x")), static_cast<float>(b.x)) << b.menu;
            EXPECT_FLOAT_EQ(static_cast<float>(s.number(b.menu, "y")), static_cast<float>(b.y)) << b.menu;
        }
    }
}

TEST(makeover_panel, leaving_page_one_shrinks_the_bubbles_and_hides_the_drops) {
    makeover_scenario s;
    // Lather bubble 8 with the soap, rinse the face with the shower so that the drops show.
    s.play("down 118 140\nframes 1\nmove 418 490\nframes 30\nup 418 490\nframes 18");
    // The bubble opened at scale 0, so this proves that there is something to shrink.
    ASSERT_FLOAT_EQ(s.scale("bubbles[8]"), 1.0F);
    // The soap was given 18 frames to be put back first, because the buttons are not free for
    // another tool before that.
    s.play("down 640 100\nframes 1\nmove 300 300\nup 300 300\nframes 18");
    ASSERT_TRUE(s.visible("water_drops[3]"));
    s.play("tap 710 191\nframes 16");
    // 17 frames after the press the bubble is still shrinking; the next frame finishes it together
    // with the slide.
    EXPECT_GT(s.scale("bubbles[8]"), 0.0F);
    s.play("frames 1");
    EXPECT_FLOAT_EQ(s.scale("bubbles[8]"), 0.0F);
    // All ten drops are checked, although one was enough to show that the rinse had worked.
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(s.visible("water_drops[" + std::to_string(k) + "]")) << k;
    // 30 frames are well past the slide, so anything that returned with the page would be there by
    // now.
    s.play("tap 50 191\nframes 30");
    EXPECT_FLOAT_EQ(s.scale("bubbles[8]"), 0.0F) << "back on page 1 they do not come back";
    EXPECT_FALSE(s.visible("water_drops[3]"));
}

TEST(makeover_panel, leaving_the_mask_page_clears_the_mask_and_page_five_lifts_the_cucumbers) {
    makeover_scenario s;
    s.play("tap 710 191\nframes 18\ntap 710 191\nframes 18\ntap 710 191\nframes 18");
    ASSERT_EQ(s.state("panel_page"), 4);
    // Paint a little of the mask.
    s.play("down 244 80\nframes 1\nmove 420 450\nframes 1\nmove 421 450\nup 421 450\nframes 18");
    // Two moves over the face gave opacity 4, which agrees with the single move further down
    // giving 2.
    ASSERT_EQ(s.opacity("green_mask"), 4);
    s.play("tap 710 191\nframes 18");
    EXPECT_EQ(s.opacity("green_mask"), 0) << "forward to page 5";
    // Lay the slices on the eyes, then page back without a sound.
    s.play("down 244 70\nframes 1\nmove 405 529\nup 405 529\nframes 30");
    // The value is 2 with the slices on the eyes. The 30 frames before this are the cucumber's
    // put-back time, without which the panel would still be locked.
    ASSERT_EQ(s.state("eyes_covered"), 2);
    const auto before = s.event_count();
    s.play("tap 50 191\nframes 18");
    // Leaving page 5 takes the slices off again, so the value returns to the one the screen opened
    // with.
    EXPECT_EQ(s.state("eyes_covered"), 1);
    EXPECT_FALSE(s.visible("eye_cucumbers"));
    // Just the arrow's click: removing the slices adds no effect of its own.
    EXPECT_EQ(s.effects_since(before), (std::vector<std::string>{"effect:Button_Click.mp3"}));
    // Reward bursts emit for 60 s in this fixture, far longer than this run, so one started at any
    // earlier step would be counted here too.
    EXPECT_EQ(s.bursts("progressDoneParticles.plist"), 0) << "no reward for taking them away";
    // Paint again, then back to page 3.
    s.play("down 244 80\nframes 1\nmove 420 450\nup 420 450\nframes 18");
    // Painting starts again from 0. Had the first clearing only hidden the mask, the earlier 4
    // would still be there and this would read 6.
    ASSERT_EQ(s.opacity("green_mask"), 2);
    s.play("tap 50 191\nframes 18");
    EXPECT_EQ(s.opacity("green_mask"), 0) << "back to page 3";
}

}  // namespace
}  // namespace salon::testing
