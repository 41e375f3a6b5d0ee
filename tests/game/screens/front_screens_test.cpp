// The title screen and the section hub: entry animations, the welcome voice, Play's delayed change,
// the advertisement request, the shared selections and the swinging signs.

#include "scenario.h"

#include "common/shared_selections.h"

#include <engine/asset_arrivals.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace salon::testing {
namespace {

// Plays the loading screen and opens the title screen; the title is built at 12.6 s.
void to_title(scenario& s) { s.play("wait 12.6\ntap 657 405"); }
constexpr double title_opened = 12.6;

// From the title, after its entry, on to the hub: built at 14.1 s, shown from the next frame.
void to_hub(scenario& s) {
    to_title(s);
    s.play("wait 0.983333\ndown 590 397\nwait 0.516667\nup 590 397");
}

struct entry_row {
    double after;  // seconds since the title opened
    const char* node;
    const char* field;
    double value;
};

constexpr entry_row title_entry[] = {
    {0.3, "character_sprite", "y", 317},     {0.2, "title_sprite", "scale_x", 1.1}, {0.4, "title_sprite", "scale_x", 1},
    {0.9, "title_sprite", "rotation", -360}, {1.3, "title_sprite", "scale_x", 1},   {0.5, "play_button", "x", 590},
    {0.5, "play_button", "y", 397},          {0.7, "play_button", "scale_x", 1.1},  {0.9, "play_button", "scale_x", 1},
    {0.5, "more_button", "y", 204},          {0.0, "trailer_menu", "x", 666},       {0.0, "trailer_menu", "z", 1},
};

TEST(title_screen, entry_animations_land_on_their_marks) {
    std::vector<entry_row> rows(std::begin(title_entry), std::end(title_entry));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const entry_row& a, const entry_row& b) { return a.after < b.after; });
    scenario s;
    to_title(s);
    long long frame = 1;  // the tap ran the title's first frame
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.node) + "." + row.field + " at " + std::to_string(row.after));
        const long long target = std::max(1LL, std::llround(row.after * 60));
        s.drv().run_frames(target - frame);
        frame = target;
        EXPECT_FLOAT_EQ(static_cast<float>(s.node(row.node).number(row.field)), static_cast<float>(row.value));
    }
}

TEST(title_screen, welcome_plays_one_second_after_it_opens_with_the_pulses) {
    scenario s;
    to_title(s);  // the tap ran the title's first frame
    s.play("frames 58");
    EXPECT_TRUE(s.events("effect").empty());
    s.play("frames 1");
    ASSERT_EQ(s.events("effect").size(), 1U);
    EXPECT_EQ(s.events("effect")[0].text("file"), "welcome.mp3");
    EXPECT_DOUBLE_EQ(s.events("effect")[0].t, title_opened + 1.0);
    EXPECT_EQ(s.node("character_sprite").get("actions"), "1");
    EXPECT_EQ(s.node("trailer_item").get("actions"), "1");
    // Started by the timer, the pulse runs from the next frame on and peaks a second later.
    s.play("wait 1");
    EXPECT_FLOAT_EQ(static_cast<float>(s.node("play_button").number("scale_x")), 1.3F);
}

TEST(title_screen, an_early_play_changes_screen_before_the_welcome) {
    scenario s;
    to_title(s);
    s.play("wait 0.283333");
    const auto play = s.node("play_button");
    s.play("tap " + play.get("x") + " " + play.get("y") + "\nwait 1.5");
    EXPECT_EQ(s.scene_name(), "\"level_screen\"");
    for (const auto& e : s.events("effect")) {
        EXPECT_NE(e.text("file"), "welcome.mp3");
    }
}

TEST(title_screen, a_second_play_tap_clicks_but_changes_screen_once) {
    scenario s;
    to_title(s);
    s.play("wait 1.5\ndown 590 397\nframes 10\ndown 590 397\nwait 1");
    std::size_t clicks = 0;
    for (const auto& e : s.events("effect")) clicks += e.text("file") == "Button_Click.mp3";
    EXPECT_EQ(clicks, 2U);
    const auto scenes = s.events("scene");
    ASSERT_EQ(scenes.size(), 3U);
    EXPECT_EQ(scenes[2].text("name"), "level_screen");
    // The one-shot fires 0.5 s after the first tap; the new scene shows on the next frame.
    const double first_tap = title_opened + 1.0 / 60 + 1.5;
    EXPECT_DOUBLE_EQ(s.events("open_url")[0].t, first_tap + 0.5);
    EXPECT_DOUBLE_EQ(scenes[2].t, first_tap + 0.5 + 1.0 / 60);
}

TEST(title_screen, the_title_bounces_silently_any_number_of_times) {
    scenario s;
    to_title(s);
    s.play("wait 1.5");
    const auto before = s.events("effect").size();
    s.play("tap 400 778\nwait 0.3\ntap 400 778\nwait 0.3\ntap 400 778\nframes 5");
    EXPECT_EQ(s.events("effect").size(), before);
    EXPECT_GT(s.node("title_sprite").number("scale_x"), 1.0);
    s.play("wait 0.3");
    EXPECT_FLOAT_EQ(static_cast<float>(s.node("title_sprite").number("scale_x")), 1.0F);
    EXPECT_EQ(s.scene_name(), "\"HelloWorld\"");
}

TEST(title_screen, more_and_the_promo_item) {
    scenario s;
    to_title(s);
    s.play("wait 1.5\ntap 590 204");
    ASSERT_EQ(s.events("open_url").size(), 1U);
    EXPECT_EQ(s.events("open_url")[0].text("text"), "Chartboost_othergames");
    const auto before = s.event_count();
    s.play("tap 666 80");  // the promo's callback does nothing; the layer still sees the touch
    EXPECT_EQ(s.timeline(before), (std::vector<std::string>{"log:x==>666.000000,y==>80.000000"}));
}

TEST(title_screen, the_back_key_ends_the_game_and_the_driver_stops) {
    scenario s;
    to_title(s);
    s.play("wait 0.5\nback");
    EXPECT_FALSE(s.drv().ended()) << "the engine shuts down at the next frame";
    s.play("frames 1\nwait 3\ntap 590 397");
    EXPECT_TRUE(s.drv().ended());
    EXPECT_EQ(s.timeline().back(), "end");
    EXPECT_DOUBLE_EQ(s.time(), title_opened + 0.5 + 1.0 / 60 + 1.0 / 60) << "nothing ran after the end";
}

TEST(section_hub, asks_for_an_advertisement_first_once_per_visit) {
    scenario s;
    to_hub(s);
    const auto order = s.timeline();
    const auto ad = std::find(order.begin(), order.end(), "open_url");
    ASSERT_NE(ad, order.end());
    EXPECT_EQ(*(ad + 1), "scene:level_screen") << "before the hub is drawn";
    EXPECT_EQ(s.events("open_url")[0].field("text"), "\"\"") << "the ad-unit setting, empty by default";
    s.play("wait 1\nback\nframes 1\nwait 1.5\ndown 590 397\nwait 1");
    EXPECT_EQ(s.scene_name(), "\"level_screen\"");
    EXPECT_EQ(s.events("open_url").size(), 2U) << "another request on coming back";
}

TEST(section_hub, resets_the_shared_selections) {
    scenario s;
    for (const auto& sel : shared_selections) s.selections().*sel.value = 4;
    to_hub(s);
    const auto globals = split_json_object(s.screen()["globals"]);
    for (const auto& sel : shared_selections) {
        EXPECT_EQ(s.selections().*sel.value, sel.reset_value) << sel.name;
        EXPECT_EQ(globals.at(std::string(sel.name)), std::to_string(sel.reset_value));
    }
}

TEST(section_hub, the_signs_swing_in_step) {
    constexpr struct {
        double after;
        double rotation;
    } swing[] = {{0.5, -5}, {1.0, 5}, {1.5, 0}, {2.0, -5}};
    scenario s;
    to_hub(s);  // the hub's first frame has run
    double at = 1.0 / 60;
    for (const auto& row : swing) {
        s.drv().run_frames(std::llround((row.after - at) * 60));
        at = row.after;
        SCOPED_TRACE(row.after);
        for (const char* sign : {"spa_button", "makeup_button", "dressup_button"}) {
            EXPECT_EQ(s.node(sign).number("rotation"), row.rotation) << sign;
            EXPECT_EQ(s.node(sign).number("anchor_y"), 1) << sign;
        }
    }
}

struct sign_row {
    const char* tap;
    const char* scene;
    bool click;
};

constexpr sign_row hub_taps[] = {
    {"tap 192 773", "makeover_section", true},
    {"tap 576 773", "makeup_section", true},
    {"tap 376 348", "dressup_section", true},
    {"tap 50 50", "HelloWorld", true},
    {"back", "HelloWorld", false},
};

TEST(section_hub, signs_back_button_and_back_key_lead_on) {
    for (const auto& row : hub_taps) {
        SCOPED_TRACE(row.tap);
        scenario s;
        to_hub(s);
        s.play("wait 1.483333");  // the signs hang straight
        const auto before = s.event_count();
        s.play(std::string(row.tap) + "\nframes 1");
        EXPECT_EQ(s.scene_name(), std::string("\"") + row.scene + "\"");
        const auto after = s.timeline(before);
        const bool clicked = std::find(after.begin(), after.end(), "effect:Button_Click.mp3") != after.end();
        EXPECT_EQ(clicked, row.click);
        if (std::string(row.scene) != "HelloWorld") {
            s.play("back\nframes 1");
            EXPECT_EQ(s.scene_name(), "\"level_screen\"") << "a section's back key returns to the hub";
        }
    }
}

TEST(section_hub, hit_tests_use_the_sign_as_it_swings) {
    scenario s;
    to_hub(s);
    s.play("wait 0.483333");  // rotated -5 degrees: the bottom swings right
    const auto box = s.node("spa_button").get("box");
    float x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(box.c_str(), "[%f, %f, %f, %f]", &x, &y, &w, &h), 4);
    ASSERT_GT(x + w, 342.0F) << "the turned box reaches past the straight one";
    s.play("down " + std::to_string(x + w - 0.5F) + " " + std::to_string(y + 0.5F) + "\nframes 1");
    EXPECT_EQ(s.scene_name(), "\"makeover_section\"");
}

TEST(section_hub, a_touch_in_two_boxes_runs_both_and_the_last_scene_wins) {
    scenario s(design_frame_width, design_frame_height,
               [](fixture_pack& p) { p.image("DeressUp.png", 700, 450); });  // covers Back
    to_hub(s);
    s.play("wait 1.483333");
    const auto before = s.event_count();
    s.play("down 50 50\nframes 1");
    const auto after = s.timeline(before);
    EXPECT_EQ(std::count(after.begin(), after.end(), "effect:Button_Click.mp3"), 2);
    EXPECT_EQ(s.scene_name(), "\"HelloWorld\"") << "Back is tested after the dress-up sign";
    // The dress-up section, never to be shown, was never built: none of its images (missing from
    // this pack, each a warning when asked for) was asked for.
    const auto warning = [](const std::string& e) { return e.rfind("warning:", 0) == 0; };
    EXPECT_EQ(std::find_if(after.begin(), after.end(), warning), after.end())
        << *std::find_if(after.begin(), after.end(), warning);
}

// A page's bundles still downloading: a sign tapped before its section's files are in leaves the hub
// running, a second tap builds nothing more, and the section comes at the first frame its files are.
TEST(section_hub, a_section_whose_files_are_on_their_way_comes_once_they_are_in) {
    scenario s;
    engine::asset_arrivals arrivals;
    s.drv().library().director().set_arrivals(&arrivals);
    to_hub(s);
    arrivals.expect_group("makeover");
    s.play("wait 1\ntap 192 773\nwait 2\ntap 192 773\nwait 1");
    EXPECT_EQ(s.scene_name(), "\"level_screen\"");
    EXPECT_TRUE(s.events("warning").empty());
    arrivals.group_arrived("makeover");
    s.play("frames 1");
    EXPECT_EQ(s.scene_name(), "\"makeover_section\"");
    std::vector<std::string> scenes;
    for (const auto& e : s.events("scene")) {
        scenes.push_back(e.text("name"));
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"lodingscreen", "HelloWorld", "level_screen", "makeover_section"}));
}

}  // namespace
}  // namespace salon::testing
