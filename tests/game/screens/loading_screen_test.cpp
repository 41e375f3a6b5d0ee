// The loading screen on the fixed 1/60 s clock: title card, bar fill, slide-in and its two buttons.

#include "scenario.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace salon::testing {
namespace {

struct timeline_row {
    long long frame;
    double title_scale_x;
    bool bar_visible;
    double percentage;
    double play_x;
};

// Frame by frame from launch: the title opens 1.0-1.5 s, closes to 2.0 s, opens to 2.5 s; the fill
// timer starts at 2.5 s and ticks every 6th frame from 2.6 s; 90 % at 11.5 s; the slide-in starts
// on the tick at 11.6 s and ends exactly 1.0 s later.
constexpr timeline_row timeline[] = {
    {59, 0.0, false, 0, 1200},  {60, 0.0, false, 0, 1200},  {90, 1.0, false, 0, 1200},  {120, 0.0, false, 0, 1200},
    {150, 1.0, false, 0, 1200}, {155, 1.0, false, 0, 1200}, {156, 1.0, true, 1, 1200},  {161, 1.0, true, 1, 1200},
    {162, 1.0, true, 2, 1200},  {689, 1.0, true, 89, 1200}, {690, 1.0, true, 90, 1200}, {696, 1.0, true, 90, 1200},
    {756, 1.0, true, 90, 657},  {1200, 1.0, true, 90, 657},
};

TEST(loading_screen, follows_its_timeline_to_the_frame) {
    scenario s;
    long long at = 0;
    for (const auto& row : timeline) {
        s.drv().run_frames(row.frame - at);
        at = row.frame;
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        EXPECT_EQ(s.node("title_sprite").number("scale_x"), row.title_scale_x);
        EXPECT_EQ(s.node("portrait_bar").get("visible"), row.bar_visible ? "true" : "false");
        EXPECT_EQ(s.node("portrait_bar").number("percentage"), row.percentage);
        EXPECT_EQ(s.node("play_button").number("x"), row.play_x);
    }
    EXPECT_EQ(s.node("more_button").number("x"), 657);
    EXPECT_EQ(s.node("more_button").number("y"), 228);
    EXPECT_EQ(s.node("play_button").number("y"), 405);
    // The fill timer is gone once the bar stopped; only the More pulse keeps running.
    EXPECT_EQ(s.drv().library().director().timers().count(), 0);
    EXPECT_EQ(s.scene_name(), "\"lodingscreen\"");
}

TEST(loading_screen, slide_in_overshoots_then_settles) {
    scenario s;
    s.drv().run_frames(697);
    double least = 1e9;
    for (int i = 0; i < 59; ++i) {
        least = std::min(least, s.node("play_button").number("x"));
        s.drv().run_frames(1);
    }
    EXPECT_LT(least, 657.0) << "ease-back-out passes its target before settling";
    EXPECT_EQ(s.node("play_button").number("x"), 657.0);
}

TEST(loading_screen, touches_before_the_buttons_arrive_only_log) {
    scenario s;
    s.play("wait 5\ntap 657 405\ntap 657 228\nwait 6.5\ntap 657 405");
    EXPECT_EQ(s.scene_name(), "\"lodingscreen\"");
    EXPECT_TRUE(s.events("effect").empty());
    EXPECT_TRUE(s.events("open_url").empty());
    const auto logs = s.events("log");
    ASSERT_EQ(logs.size(), 3U);
    EXPECT_EQ(logs[0].text("text"), "x==>657.000000,y==>405.000000");
    EXPECT_EQ(logs[1].text("text"), "x==>657.000000,y==>228.000000");
}

TEST(loading_screen, play_opens_the_title_at_once_without_a_sound_even_mid_slide) {
    scenario s;
    s.drv().run_frames(705);  // Play is still sliding in
    const double x = s.node("play_button").number("x");
    ASSERT_GT(x, 657.0);
    ASSERT_LT(x, 1200.0);
    const auto before = s.event_count();
    s.play("down " + std::to_string(x) + " 405");
    EXPECT_EQ(s.scene_name(), "\"lodingscreen\"") << "the change waits for the next frame";
    s.play("frames 1");
    EXPECT_EQ(s.scene_name(), "\"HelloWorld\"");
    EXPECT_EQ(s.timeline(before), (std::vector<std::string>{"scene:HelloWorld"}));
}

TEST(loading_screen, more_clicks_then_asks_for_more_games_each_time) {
    scenario s;
    s.play("wait 12.6\ntap 657 228\ntap 657 228");
    const auto effects = s.events("effect");
    const auto urls = s.events("open_url");
    ASSERT_EQ(effects.size(), 2U);
    ASSERT_EQ(urls.size(), 2U);
    EXPECT_EQ(effects[0].text("file"), "Button_Click.mp3");
    EXPECT_EQ(effects[0].field("loop"), "false");
    EXPECT_EQ(urls[0].text("text"), "Chartboost_othergames");
    const auto order = s.timeline();
    const auto click = std::find(order.begin(), order.end(), "effect:Button_Click.mp3");
    const auto url = std::find(order.begin(), order.end(), "open_url:Chartboost_othergames");
    EXPECT_LT(click, url);
    EXPECT_EQ(s.scene_name(), "\"lodingscreen\"");
}

TEST(loading_screen, ignores_the_back_key) {
    scenario s;
    s.play("wait 12.6");
    const auto before = s.event_count();
    s.play("back\nwait 1");
    EXPECT_EQ(s.event_count(), before);
    EXPECT_FALSE(s.drv().ended());
}

}  // namespace
}  // namespace salon::testing
