// The eleven makeover tools through the driver: taking each from its button, a tap without a drag,
// the tool and its probe following the finger, and the screen's own buttons while a tool is out.

#include "makeover_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace salon::testing {
namespace {

// Every button on the shelf, those of other pages and the two page arrows included: taking one
// tool must disable all of them, and they come back only once that tool is put back.
const char* const all_items[] = {"soap_item",         "towel_item",        "shower_item",         "steam_item",
                                 "bandage_item",      "hair_remover_item", "pimple_remover_item", "mask_item",
                                 "green_shower_item", "cucumber_item",     "lotion_item",         "panel_next_item",
                                 "panel_back_item"};

// One row per tool, filled by position and not by field name, so a field added or moved here
// shifts the meaning of every row in tool_cases. Menu is the node that holds the button's slot,
// item the button itself, and sprite the tool that the finger drags.
struct tool_case {
    const char* flag;
    int page;
    double bx, by;  // the button's slot
    const char* menu;
    const char* item;
    const char* sprite;
    double rest_x, rest_y;
    std::vector<std::string> take_sounds;
    const char* taken_image;  // null: the menu is parked at (200000, 20000)
    bool pops;
    // While the tool is held, closed_eyes_layer must be visible at x 406. After the release the
    // test expects it hidden at x 40600 for every tool, whether it was shown or not.
    bool closes_eyes;
    std::vector<std::string> release_sounds;
    double target_x, target_y;  // where the release slides the sprite
    // Frames from the release until the flag drops to 0. The slide itself takes 18 of them, so a
    // larger number means that the tool waits at its target before it is parked.
    int put_back_frames;
    double park_x, park_y;  // where button_change_method parks the sprite
    int rewards;            // bursts a tap without a drag earns
};

// These lists are compared whole and in order. They must stay above tool_cases, which copies them:
// objects like these are initialized in order of definition within a file, so a table placed first
// would copy vectors that are not yet built.
const std::vector<std::string> picked = {"effect:tools_picked.mp3"};
const std::vector<std::string> shower_picked = {"effect:shower.mp3", "effect:tools_picked.mp3"};
const std::vector<std::string> wow = {"effects_stop", "effect:wow.mp3"};

// In most rows the target equals the rest point, so the sprite has nowhere to go after a plain
// tap. The two showers drop to y -191, and the cucumber moves from (199, 99) to (281, 144).
const std::vector<tool_case> tool_cases = {
    {"soap_armed", 1,    118, 140, "soap_menu", "soap_item", "sponge_tool", 162,   87, picked, "Shoap1.png",
     true,         true, {},  162, 87,          18,          20000,         20000, 0},
    {"towel_armed", 1,    389,   91, "towel_menu", "towel_item", "towel_tool", 383,   108,   picked,
     nullptr,       true, false, {}, 383,          108,          18,           20000, 20000, 0},
    {"shower_armed", 1,       640,  100,  "shower_menu", "shower_item", "shower_tool", 599, 35,
     shower_picked,  nullptr, true, true, wow,           600,           -191,          18,  20000,
     20000,          1},
    {"steam_armed", 2,       240,  100,  "steam_menu",        "steam_item", "steam_tool", 239, 153,
     picked,        nullptr, true, true, {"effect:cool.mp3"}, 239,          153,          18,  20000,
     20000,         1},
    {"bandage_armed",
     2,
     525,
     100,
     "bandage_menu",
     "bandage_item",
     "bandage_tool",
     526,
     87,
     picked,
     nullptr,
     true,
     false,
     {},
     526,
     87,
     18,
     20000,
     20000,
     0},
    {"hair_remover_armed",
     3,
     232,
     90,
     "hair_remover_menu",
     "hair_remover_item",
     "hair_remover_tool",
     218,
     100,
     {"effect:becarefull.mp3", "effect:tools_picked.mp3"},
     nullptr,
     true,
     true,
     {},
     218,
     100,
     18,
     20000,
     20000,
     0},
    {"pimple_remover_armed",
     3,
     542,
     90,
     "pimple_remover_menu",
     "pimple_remover_item",
     "pimple_remover_tool",
     542,
     116,
     {"effect:ohono.mp3", "effect:tools_picked.mp3"},
     nullptr,
     true,
     true,
     {},
     542,
     116,
     18,
     20000,
     20000,
     1},
    {"mask_armed",      4,    244,  80, "mask_menu", "mask_item", "mask_brush", 229,   122,   picked,
     "Mask_Button.png", true, true, {}, 229,         122,         18,           20000, 20000, 0},
    {"green_shower_armed",
     4,
     536,
     100,
     "green_shower_menu",
     "green_shower_item",
     "green_shower_tool",
     599,
     35,
     shower_picked,
     nullptr,
     true,
     true,
     wow,
     536,
     -191,
     18,
     20000,
     20000,
     1},
    {"cucumber_state",
     5,
     244,
     70,
     "cucumber_menu",
     "cucumber_item",
     "cucumber_tool",
     199,
     99,
     {},
     "",
     false,
     false,
     {},
     281,
     144,
     30,
     200000,
     20000,
     0},
    {"lotion_armed",
     5,
     536,
     80,
     "lotion_menu",
     "lotion_item",
     "lotion_brush",
     516,
     122,
     picked,
     "final_touch.png",
     true,
     false,
     {"effect:pretty.mp3"},
     516,
     122,
     36,
     20000,
     20000,
     1},
};

// Must start on page 1 with no tool out, as a taken tool disables the arrow it taps. Page 1 plays
// nothing; page 4 plays three taps, each followed by 18 frames.
void go_to_page(scenario& s, int page) {
    for (int p = 1; p < page; ++p) s.play("tap 710 191\nframes 18");
}

// The numbers come out with six decimals, as in "down 118.000000 140.000000". No line break is
// added, so a caller that plays more than one line must put it in.
std::string point_line(const char* verb, double x, double y) {
    return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
}

// Each row gets a fresh scenario, so no tool, sound or burst carries over to the next. The press
// and the release are played apart, which lets the held state be checked between them and the way
// back be followed to the exact frame.
TEST(makeover_tools, a_tap_on_a_button_takes_the_tool_and_puts_it_back) {
    for (const auto& tc : tool_cases) {
        SCOPED_TRACE(tc.flag);
        makeover_scenario s;
        go_to_page(s, tc.page);
        // Read before the press, because taking the tool may swap the image. It serves twice: as
        // the expected image where the button keeps its look, and at the end to prove that the
        // look was restored.
        const std::string button_image = s.node(tc.item).get("image");
        const auto before = s.event_count();
        s.play(point_line("down", tc.bx, tc.by));
        EXPECT_EQ(s.effects_since(before), tc.take_sounds);
        EXPECT_EQ(s.state(tc.flag), 1);
        // The script has asked for no frame since the press, so the press itself must place the
        // tool at its rest point.
        const auto rest = s.at(tc.sprite);
        EXPECT_FLOAT_EQ(rest.x, static_cast<float>(tc.rest_x));
        EXPECT_FLOAT_EQ(rest.y, static_cast<float>(tc.rest_y));
        for (const char* item : all_items) EXPECT_FALSE(s.enabled(item)) << item;
        if (tc.taken_image == nullptr) {
            EXPECT_EQ(s.number(tc.menu, "x"), 200000);
            EXPECT_EQ(s.number(tc.menu, "y"), 20000);
        } else {
            // A name is put in quotes because the node reports its image quoted. A string with no
            // characters stands for a button that stays in place with its image unchanged.
            const std::string now = *tc.taken_image != 0 ? std::string("\"") + tc.taken_image + "\"" : button_image;
            EXPECT_EQ(s.node(tc.item).get("image"), now);
            EXPECT_EQ(s.number(tc.menu, "x"), tc.bx) << "the button stays";
        }
        EXPECT_EQ(s.visible("closed_eyes_layer"), tc.closes_eyes);
        if (tc.closes_eyes) {
            EXPECT_EQ(s.number("closed_eyes_layer", "x"), 406);
        }
        s.play("frames 6");
        EXPECT_FLOAT_EQ(s.scale(tc.sprite), tc.pops ? 1.1F : 1.0F) << "the pop, 0.1 s in";
        // The pop must leave scale_y alone, even for the tools whose other scale reaches 1.1.
        EXPECT_FLOAT_EQ(static_cast<float>(s.number(tc.sprite, "scale_y")), 1.0F);

        // The finger lifts without a drag: the release step runs at once.
        const auto lifted = s.event_count();
        // The event count was taken again just before this, so the sounds of taking the tool are
        // not counted among those of the release.
        s.play(point_line("up", tc.bx, tc.by));
        EXPECT_EQ(s.effects_since(lifted), tc.release_sounds);
        EXPECT_EQ(s.bursts("progressDoneParticles.plist"), tc.rewards);
        EXPECT_FALSE(s.visible("closed_eyes_layer"));
        EXPECT_EQ(s.number("closed_eyes_layer", "x"), 40600);
        for (int k = 0; k < 10; ++k) {
            EXPECT_FALSE(s.visible("water_drops[" + std::to_string(k) + "]")) << "no drops without the face wet";
        }
        // The wait is split in three so that it adds up to put_back_frames: 17 + 0 + 1 for 18, 17
        // + 12 + 1 for the cucumber's 30, and 17 + 18 + 1 for the lotion's 36.
        s.play("frames " + std::to_string(std::min(tc.put_back_frames, 18) - 1));
        // A frame before the slide ends, the sprite is within one frame's step of its target.
        const auto near_end = s.at(tc.sprite);
        // With 17 of 18 frames played, at most one eighteenth of the way may be left, plus 0.01
        // for rounding. The shower falls from 35 to -191, 226 units, so its y must be within about
        // 12.57 of the target. Where rest and target are the same, only the 0.01 remains.
        EXPECT_LE(std::abs(near_end.x - tc.target_x), std::abs(tc.rest_x - tc.target_x) / 18 + 0.01);
        EXPECT_LE(std::abs(near_end.y - tc.target_y), std::abs(tc.rest_y - tc.target_y) / 18 + 0.01);
        s.play("frames " + std::to_string(tc.put_back_frames - std::min(tc.put_back_frames, 18)));
        // Together with the check one frame later this pins the exact frame: a flag that drops
        // early fails here, one that drops late fails there.
        EXPECT_EQ(s.state(tc.flag), 1) << "a frame before button_change_method";
        s.play("frames 1");
        EXPECT_EQ(s.state(tc.flag), 0);
        EXPECT_EQ(s.number(tc.sprite, "x"), tc.park_x);
        EXPECT_EQ(s.number(tc.sprite, "y"), tc.park_y);
        EXPECT_EQ(s.node(tc.item).get("image"), button_image);
        EXPECT_EQ(s.number(tc.menu, "x"), tc.bx);
        EXPECT_EQ(s.number(tc.menu, "y"), tc.by);
        for (const char* item : all_items) EXPECT_TRUE(s.enabled(item)) << item;
    }
}

// The dx and dy fields are offsets from the finger, while the park fields are absolute positions.
// Where probe or jet is null, its numbers are zeros that the test does not read.
struct follow_case {
    const char* flag;
    int page;
    double bx, by;
    const char* sprite;
    const char* probe;  // null: none
    double probe_dx, probe_dy, probe_park_x, probe_park_y;
    const char* jet;  // null: none
    double jet_dx, jet_dy, jet_park_x, jet_park_y;
};

// Both showers move the same shower_probe and shower_particles nodes, but the probe sits 150 above
// the finger for one and 100 for the other.
const follow_case follow_cases[] = {
    {"soap_armed", 1, 118, 140, "sponge_tool", nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0, 0},
    {"shower_armed", 1, 640, 100, "shower_tool", "shower_probe", 10, 150, 200000, 20000, "shower_particles", -20, -20,
     20000, 20000},
    {"steam_armed", 2, 240, 100, "steam_tool", nullptr, 0, 0, 0, 0, "steam_particles", -70, 0, 20000, 20000},
    {"hair_remover_armed", 3, 232, 90, "hair_remover_tool", "hair_remover_probe", -85, -10, 200000, 2000000, nullptr, 0,
     0, 0, 0},
    {"pimple_remover_armed", 3, 542, 90, "pimple_remover_tool", "pimple_remover_probe", -60, 60, 20000, 20000, nullptr,
     0, 0, 0, 0},
    {"green_shower_armed", 4, 536, 100, "green_shower_tool", "shower_probe", 10, 100, 200000, 20000, "shower_particles",
     -20, -20, 20000, 20000},
    {"lotion_armed", 5, 536, 80, "lotion_brush", nullptr, 0, 0, 0, 0, "lotion_sparkles", -30, 70, 200000, 20000},
};

// For the shower, a finger at (700, 950) puts the probe at (710, 1100) and the jet at (680, 930).
// The positions are whole numbers that a float holds exactly, so plain equality will do.
TEST(makeover_tools, the_tool_jumps_to_the_finger_on_the_first_move_with_its_probe_and_jet) {
    for (const auto& fc : follow_cases) {
        SCOPED_TRACE(fc.flag);
        makeover_scenario s;
        go_to_page(s, fc.page);
        // The touch begins on the button and moves far from the tool's rest point.
        s.play(point_line("down", fc.bx, fc.by) + "\nframes 1\nmove 700 950");
        EXPECT_EQ(s.at(fc.sprite).x, 700);
        EXPECT_EQ(s.at(fc.sprite).y, 950);
        if (fc.probe != nullptr) {
            EXPECT_EQ(s.at(fc.probe).x, 700 + fc.probe_dx);
            EXPECT_EQ(s.at(fc.probe).y, 950 + fc.probe_dy);
        }
        if (fc.jet != nullptr) {
            EXPECT_EQ(s.at(fc.jet).x, 700 + fc.jet_dx);
            EXPECT_EQ(s.at(fc.jet).y, 950 + fc.jet_dy);
        }
        s.play("frames 1\nmove 650 900\nup 650 900");
        // No frame is played after the release, so the sprite is still where the finger left it,
        // while the probe and the jet must already be parked.
        EXPECT_EQ(s.at(fc.sprite).x, 650) << "the slide back starts from the finger";
        if (fc.probe != nullptr) {
            EXPECT_EQ(s.at(fc.probe).x, fc.probe_park_x);
            EXPECT_EQ(s.at(fc.probe).y, fc.probe_park_y);
        }
        if (fc.jet != nullptr) {
            EXPECT_EQ(s.at(fc.jet).x, fc.jet_park_x);
            EXPECT_EQ(s.at(fc.jet).y, fc.jet_park_y);
        }
    }
}

// The x of 38400 is where these tools wait until they are taken, so finding it unchanged shows
// that a move did not reach them.
TEST(makeover_tools, only_the_armed_tool_moves) {
    makeover_scenario s;
    s.play("move 300 300");
    EXPECT_EQ(s.at("sponge_tool").x, 38400) << "no tool armed: a move does nothing";
    s.play("down 389 91\nframes 1\nmove 300 300");
    EXPECT_EQ(s.at("towel_tool").x, 300);
    EXPECT_EQ(s.at("sponge_tool").x, 38400);
    EXPECT_EQ(s.at("shower_tool").x, 38400);
    // Another tool button does not answer while one is out.
    s.play("up 300 300\ndown 118 140");
    // No frame has followed the release, so the towel's 18-frame way back is still to run and the
    // soap button has to stay disabled.
    EXPECT_EQ(s.state("soap_armed"), 0);
}

TEST(makeover_tools, the_jets_keep_emitting_whatever_their_descriptions_say) {
    // Descriptions that would stop after a tenth of a second: the jets the screen keeps and moves
    // still follow the tools seconds later.
    makeover_scenario s([](fixture_pack& pack) {
        // Goes first, so that the short descriptions written after it are the ones that stand in
        // the pack.
        write_makeover_pack(pack);
        for (const char* p : {"shower_particle.plist", "steam.plist", "multicolor_shine_star.plist"}) {
            pack.file(p, dots_plist(0.1));
        }
    });
    // The first wait outlasts the tenth of a second before the shower is ever taken. The later one
    // does so again and also covers the 18 frames of putting it back, without which the second
    // press would find the button disabled. The jet hangs 20 left of the finger: 280 for 300, then
    // 380 for 400.
    s.play("wait 3\ndown 640 100\nframes 1\nmove 300 300\nframes 30");
    EXPECT_EQ(s.at("shower_particles").x, 280);
    s.play("up 300 300\nwait 3\ndown 640 100\nframes 1\nmove 400 400");
    EXPECT_EQ(s.at("shower_particles").x, 380);
}

// The arm script ends with the finger still down, so the tool is held, not sliding back, when the
// press comes.
struct leave_case {
    const char* arm;  // script lines that take a tool first ("" for none)
    const char* press;
    const char* scene;
    std::vector<std::string> effects;  // from the press on, before the new scene is shown
};

// Only the showers add effects_stop, and it must come before the click. The back key makes no
// click of its own, so leaving with it is silent unless a shower is running.
const std::vector<leave_case> leave_cases = {
    {"", "back", "level_screen", {}},
    {"", "tap 60 854", "level_screen", {"effect:Button_Click.mp3"}},
    {"", "tap 708 854", "makeup_section", {"effect:Button_Click.mp3"}},
    {"down 118 140\n", "tap 60 854", "level_screen", {"effect:Button_Click.mp3"}},
    {"down 118 140\n", "tap 708 854", "makeup_section", {"effect:Button_Click.mp3"}},
    {"down 640 100\n", "back", "level_screen", {"effects_stop"}},
    {"down 640 100\n", "tap 60 854", "level_screen", {"effects_stop", "effect:Button_Click.mp3"}},
    {"tap 710 191\nframes 18\ntap 710 191\nframes 18\ntap 710 191\nframes 18\ndown 536 100\n",
     "tap 708 854",
     "makeup_section",
     {"effects_stop", "effect:Button_Click.mp3"}},
};

TEST(makeover_tools, back_next_and_the_back_key_work_while_a_tool_is_out_and_stop_the_shower) {
    for (const auto& lc : leave_cases) {
        SCOPED_TRACE(std::string(lc.arm) + lc.press);
        makeover_scenario s;
        s.play(lc.arm);
        const auto before = s.event_count();
        s.play(lc.press);
        // Checked before the next frame is played, which brings in the new scene, so that sounds
        // from there cannot get into the list.
        EXPECT_EQ(s.effects_since(before), lc.effects);
        s.play("frames 1");
        EXPECT_EQ(s.scene_name(), std::string("\"") + lc.scene + "\"");
    }
}

TEST(makeover_tools, more_works_while_a_tool_is_out) {
    makeover_scenario s;
    s.play("down 118 140\nframes 1\nmove 400 400\nup 400 400\ntap 58 600");
    // An assertion that ends the test, because the next line reads the second element and would
    // run past the end of a shorter list.
    ASSERT_EQ(s.events("open_url").size(), 2U) << "the hub's advertisement request, then More";
    EXPECT_EQ(s.events("open_url")[1].text("text"), "Chartboost_othergames");
    // The soap is still on its way back, so opening the link must neither cut that short nor clear
    // the flag.
    EXPECT_EQ(s.state("soap_armed"), 1);
}

}  // namespace
}  // namespace salon::testing
