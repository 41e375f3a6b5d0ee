// The tool in the hand: only the touch that took a tool moves and releases it, a cancel ends the
// drag as a lift would, a released tool no longer answers touches while it waits to be put back,
// and nothing the tools started outlives the screen.

#include "makeover_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace salon::testing {
namespace {

// Drives the real screen through scripted touches, one fresh scenario per tool, and compares its
// dump and event timeline with the table row for that tool. A row names the flag that stays 1
// while the tool is out, where to press, which sprite must follow the finger, and what its release
// plays and how long the put-back takes. The tests share one cycle: open the page, take the tool,
// end or disturb the drag, then count frames to the put-back. The later tests press buttons during
// page slides and scene changes.
struct hand_case {
    const char* flag;
    int page;
    double bx, by;  // the button's slot
    const char* sprite;
    int put_back_frames;
    std::vector<std::string> release_effects;  // what a release plays
};

// The stop has to come before the cheer, because a stop that came second would silence the cheer
// too. It stands above hand_cases because that table copies it while it is being initialised.
const std::vector<std::string> wow = {"effects_stop", "effect:wow.mp3"};

// 18 frames are 0.3 s; the cucumber and the lotion take 30 and 36. An empty effect list means that
// the release must be silent, not that its sound goes unchecked.
const std::vector<hand_case> hand_cases = {
    {"soap_armed", 1, 118, 140, "sponge_tool", 18, {}},
    {"towel_armed", 1, 389, 91, "towel_tool", 18, {}},
    {"shower_armed", 1, 640, 100, "shower_tool", 18, wow},
    {"steam_armed", 2, 240, 100, "steam_tool", 18, {"effect:cool.mp3"}},
    {"bandage_armed", 2, 525, 100, "bandage_tool", 18, {}},
    {"hair_remover_armed", 3, 232, 90, "hair_remover_tool", 18, {}},
    {"pimple_remover_armed", 3, 542, 90, "pimple_remover_tool", 18, {}},
    {"mask_armed", 4, 244, 80, "mask_brush", 18, {}},
    {"green_shower_armed", 4, 536, 100, "green_shower_tool", 18, wow},
    {"cucumber_state", 5, 244, 70, "cucumber_tool", 30, {}},
    {"lotion_armed", 5, 536, 80, "lotion_brush", 36, {"effect:pretty.mp3"}},
};

const char* const all_items[] = {"soap_item",         "towel_item",        "shower_item",         "steam_item",
                                 "bandage_item",      "hair_remover_item", "pimple_remover_item", "mask_item",
                                 "green_shower_item", "cucumber_item",     "lotion_item",         "panel_next_item",
                                 "panel_back_item"};

// Page 4 takes three taps, page 1 none. The 18 frames after each tap let the slide finish, since
// the arrows ignore taps until then.
void go_to_page(scenario& s, int page) {
    for (int p = 1; p < page; ++p) s.play("tap 710 191\nframes 18");
}

std::string at(const char* verb, double x, double y) {
    return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
}

// Where the finger goes: off the face, the cucumber slices stay in the hand.
constexpr float far_x = 700;
// The finger test writes this point out as 700,950, so change both together.
constexpr float far_y = 950;

// The comparison is exact: a held tool sits right at the finger, with no offset. The move is
// played even when the answer is no, and it runs no frame, so the put-back count is not disturbed.
bool follows(makeover_scenario& s, const hand_case& tc, const std::string& move_line, float x, float y) {
    s.play(move_line);
    const auto p = s.at(tc.sprite);
    return p.x == x && p.y == y;
}

// `passed`: frames run since the release.
void expect_put_back_in_time(makeover_scenario& s, const hand_case& tc, int passed = 0) {
    // Stops one frame short of the put-back. With 18 frames and 2 already passed it runs 15, so
    // the flag is read at frame 17 and again at frame 18.
    s.play("frames " + std::to_string(tc.put_back_frames - passed - 1));
    EXPECT_EQ(s.state(tc.flag), 1) << "armed until button_change_method";
    s.play("frames 1");
    EXPECT_EQ(s.state(tc.flag), 0);
    for (const char* item : all_items) EXPECT_TRUE(s.enabled(item)) << item;
}

TEST(makeover_hand, a_cancel_mid_drag_ends_it_as_a_lift_would) {
    for (const auto& tc : hand_cases) {
        SCOPED_TRACE(tc.flag);
        makeover_scenario s;
        go_to_page(s, tc.page);
        s.play(at("down", tc.bx, tc.by) + "\nframes 1\n" + at("move", far_x, far_y));
        // Taken after the pick-up, so that only what the cancel itself plays is compared.
        const auto before = s.event_count();
        s.play(at("touch cancelled", far_x, far_y));
        EXPECT_EQ(s.effects_since(before), tc.release_effects) << "the shower's water stops with a cancel";
        EXPECT_FALSE(s.visible("closed_eyes_layer"));
        EXPECT_EQ(s.at("shower_particles").x, 20000) << "no jet left on the face";
        EXPECT_FALSE(follows(s, tc, "move 650 900", 650, 900)) << "the cancelled drag is over";
        expect_put_back_in_time(s, tc);
        // The next tool is taken by the first tap on its button.
        s.play(at("down", tc.bx, tc.by));
        EXPECT_EQ(s.state(tc.flag), 1);
    }
}

TEST(makeover_hand, a_released_tool_answers_no_touch_while_it_waits_to_be_put_back) {
    for (const auto& tc : hand_cases) {
        SCOPED_TRACE(tc.flag);
        makeover_scenario s;
        go_to_page(s, tc.page);
        s.play(at("tap", tc.bx, tc.by));
        const auto released = s.event_count();
        const int rewards = s.bursts("progressDoneParticles.plist");
        // Counts the actions running on the sprite; a second release would add another slide to
        // the one in progress.
        const double slides = s.number(tc.sprite, "actions");
        s.play("tap 250 800\ntap 250 800");
        EXPECT_EQ(s.effects_since(released), std::vector<std::string>{}) << "no second release";
        EXPECT_EQ(s.bursts("progressDoneParticles.plist"), rewards);
        EXPECT_EQ(s.number(tc.sprite, "actions"), slides) << "no second slide back";
        s.play("down 250 800");
        EXPECT_FALSE(follows(s, tc, "move 650 900", 650, 900)) << "a released tool is not dragged again";
        EXPECT_EQ(s.at("shower_particles").x, 20000);
        s.play("up 650 900");
        EXPECT_EQ(s.effects_since(released), std::vector<std::string>{});
        expect_put_back_in_time(s, tc, 2);  // the two taps took a frame each
    }
}

TEST(makeover_hand, the_tool_belongs_to_the_finger_that_took_it) {
    for (const auto& tc : hand_cases) {
        SCOPED_TRACE(tc.flag);
        makeover_scenario s;
        go_to_page(s, tc.page);
        // Finger 3 takes the tool and finger 1 comes later, so following the lowest or the latest
        // finger would fail here.
        s.play("touch began 3:" + std::to_string(tc.bx) + "," + std::to_string(tc.by) + "\nframes 1");
        EXPECT_EQ(s.state(tc.flag), 1);
        s.play("touch began 1:250,800");
        EXPECT_FALSE(follows(s, tc, "touch moved 1:650,900", 650, 900)) << "another finger does not move it";
        const auto before = s.event_count();
        s.play("touch ended 1:650,900");
        EXPECT_EQ(s.effects_since(before), std::vector<std::string>{}) << "another finger does not release it";
        EXPECT_TRUE(follows(s, tc, "touch moved 1:650,900 3:700,950", far_x, far_y)) << "its own finger, in any set";
        s.play("touch ended 3:700,950");
        // Still measured from before the other finger lifted, so the release effects must have
        // played exactly once.
        EXPECT_EQ(s.effects_since(before), tc.release_effects);
        expect_put_back_in_time(s, tc);
    }
}

TEST(makeover_hand, a_button_pressed_as_its_page_slides_away_goes_back_to_its_own_side) {
    makeover_scenario s;
    // The tap runs one frame of the 18-frame slide from 640 to -200: 640 - 840 / 18 is about 593.
    s.play("tap 710 191\ndown 593 100");  // the shower button, one frame into its slide out
    ASSERT_EQ(s.state("shower_armed"), 1);
    s.play("frames 1\nup 593 100\nframes 40");
    EXPECT_EQ(s.state("shower_armed"), 0);
    EXPECT_EQ(s.state("panel_page"), 2);
    EXPECT_EQ(s.number("shower_menu", "x"), -200) << "page 1 lies to the left of page 2";
    EXPECT_EQ(s.number("steam_menu", "x"), 240);
    EXPECT_EQ(s.number("bandage_menu", "x"), 525);
    s.play("tap 50 191\nframes 18");
    EXPECT_EQ(s.number("shower_menu", "x"), 640) << "and back on its page";
}

// Effects from `from` on, with the loops still playing at the end: a loop plays until the next stop.
std::vector<std::string> loops_left(makeover_scenario& s, std::size_t from) {
    // A stop ends whatever played before it, so order decides: start then stop leaves nothing,
    // stop then start leaves one loop.
    std::vector<std::string> playing;
    for (const auto& e : s.effects_since(from)) {
        if (e == "effects_stop") {
            playing.clear();
        } else if (e == "effect:shower.mp3") {
            playing.push_back(e);
        }
    }
    return playing;
}

struct leaving_case {
    const char* what;
    const char* lines;  // all in one step: no frame between them
};

// Both orders matter: water that starts once leaving is under way, and water already running when
// the screen is left.
const leaving_case leaving_cases[] = {
    {"back key, then the shower button", "back\ndown 640 100"},
    {"Back, then the shower button", "touch began 0:60,854\ntouch began 1:640,100"},
    {"Next, then the shower button", "touch began 0:708,854\ntouch began 1:640,100"},
    {"the shower button and Back with two fingers", "touch began 0:640,100\ntouch began 1:60,854"},
};

TEST(makeover_hand, no_looping_water_outlives_the_screen) {
    for (const auto& lc : leaving_cases) {
        SCOPED_TRACE(lc.what);
        makeover_scenario s;
        const auto before = s.event_count();
        s.play(lc.lines);
        s.play("frames 2");
        // Without this check an empty loop list could simply mean that the screen was never left.
        EXPECT_NE(s.scene_name(), "\"makeover_section\"");
        EXPECT_EQ(loops_left(s, before), std::vector<std::string>{});
    }
}

TEST(makeover_hand, two_scene_changes_in_one_step_build_one_screen) {
    makeover_scenario s;
    const auto before = s.event_count();
    s.play("back\ntap 60 854\nframes 2");
    EXPECT_EQ(s.scene_name(), "\"level_screen\"");
    // The scene name would look the same after a second build, so the timeline is counted instead.
    const auto labels = s.timeline(before);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "scene:level_screen"), 1);
    EXPECT_EQ(
        std::count_if(labels.begin(), labels.end(), [](const std::string& l) { return l.rfind("open_url", 0) == 0; }),
        1)
        << "one hub, one advertisement request";
}

}  // namespace
}  // namespace salon::testing
