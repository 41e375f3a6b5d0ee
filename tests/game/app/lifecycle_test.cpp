// Launch, background and foreground, a rebuilt surface, and the show-all mapping of the host's
// surface, seen from the host's side.

#include "scenario.h"

#include "app/native_library.h"

#include <engine/contract/trace.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace salon::testing {
namespace {

// Building the scenario already launches the game, so the timeline read from its start is the
// launch itself. The list is compared whole, so an extra event, a missing one or a changed order
// fails the test.
TEST(launch, applies_the_settings_in_order_and_opens_the_loading_screen) {
    scenario s;
    EXPECT_EQ(s.timeline(), (std::vector<std::string>{"music:All Fall Down.mp3", "music_volume", "effects_volume",
                                                      "scene:lodingscreen"}));
    EXPECT_EQ(s.events("music")[0].field("loop"), "true");
    EXPECT_EQ(s.events("music_volume")[0].field("value"), "1");
    EXPECT_EQ(s.events("effects_volume")[0].field("value"), "1");
    const auto& d = s.drv().library().director();
    EXPECT_EQ(d.animation_interval(), 1.0 / 60.0);
    EXPECT_FALSE(d.display_stats());
    // The streamed message is evaluated only when the expectation fails, so indexing the first
    // warning is never reached while the list is empty.
    EXPECT_TRUE(s.events("warning").empty()) << s.events("warning")[0].text("text");
}

TEST(lifecycle, background_stops_time_and_sound_until_foreground) {
    scenario s;
    s.play("wait 1.2");
    const double scale = s.node("title_sprite").number("scale_x");
    // The count marks a place in the trace: `timeline(before)` lists only what comes after it.
    // `events(...)` is not cut this way and still counts from the launch.
    const auto before = s.event_count();
    s.play("pause\nwait 5");
    EXPECT_EQ(s.timeline(before), (std::vector<std::string>{"animation", "music_pause", "effects_pause",
                                                            "notify:event_come_to_background"}));
    EXPECT_EQ(s.events("animation")[0].field("running"), "false");
    EXPECT_EQ(s.node("title_sprite").number("scale_x"), scale) << "no action advances in the background";
    // 1.2 s played and 5 s waited in the background make 6.2, although the sprite's scale has not
    // moved.
    EXPECT_EQ(s.time(), 6.2) << "the driver's clock goes on";

    const auto resumed = s.event_count();
    s.play("resume");
    EXPECT_EQ(s.timeline(resumed), (std::vector<std::string>{"animation", "music_resume", "effects_resume"}));
    // Index 1, because the list runs from the launch: entry 0 is the stop made by the pause,
    // checked above.
    EXPECT_EQ(s.events("animation")[1].field("running"), "true");
    // The screen goes on where it stopped: the first tick comes 2.6 s of running time after launch.
    s.play("wait 1.35");
    // The running time is now 1.2 + 1.35 = 2.55 s, just short of the tick at 2.6 s, so the bar is
    // still hidden. The 5 s in the background must not count, or it would have shown long ago. The
    // next 0.05 s reaches the tick.
    EXPECT_EQ(s.node("portrait_bar").get("visible"), "false");
    s.play("wait 0.05");
    EXPECT_EQ(s.node("portrait_bar").number("percentage"), 1);
}

TEST(lifecycle, a_second_surface_reloads_textures_and_changes_nothing_else) {
    scenario s;
    s.play("wait 2");
    const auto before = s.event_count();
    s.play("surface 1080 1920");
    // The foreground notification comes with the rebuilt surface. A plain resume, as in the test
    // above, does not send it.
    ASSERT_EQ(s.timeline(before), (std::vector<std::string>{"textures_reloaded", "notify:event_come_to_foreground"}));
    EXPECT_EQ(s.events("textures_reloaded")[0].field("count"), "5") << "the loading screen's five images";
    // Launching starts the music, so a second launch would leave a second music event here.
    EXPECT_EQ(s.events("music").size(), 1U) << "no second launch";
    // The running screen and its timers go on: the first tick still comes at 2.6 s.
    s.play("wait 0.6");
    EXPECT_EQ(s.scene_name(), "\"lodingscreen\"");
    EXPECT_EQ(s.node("portrait_bar").number("percentage"), 1);
}

// A surface made again at another size (a turned phone, a resized window): the game keeps its
// design space and its screens as built, while the show-all mapping follows the new surface, so a
// touch at the new pixels of a button lands on the button.
TEST(lifecycle, a_second_surface_of_another_size_maps_touches_to_the_new_size) {
    // The sizes cover a surface wider than the design's shape (bands at the sides), a taller one
    // (bands above and below) and one of exactly half the design's size (no bands).
    for (const auto& [w, h] : std::vector<std::pair<float, float>>{{1536, 1024}, {1080, 1920}, {384, 512}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        scenario s;
        s.play("wait 12.6");
        const auto& d = s.drv().library().director();
        const std::string title_box = s.node("title_sprite").get("box");
        s.play("surface " + std::to_string(static_cast<int>(w)) + " " + std::to_string(static_cast<int>(h)));
        EXPECT_EQ(d.frame_size(), (engine::size{w, h}));
        EXPECT_EQ(d.win_size(), (engine::size{768, 1024})) << "the design space stays";
        EXPECT_EQ(s.node("title_sprite").get("box"), title_box) << "no re-layout";
        // The host's pixels of Play on the new surface.
        const engine::point play = d.convert_to_ui({657, 405});
        // The mapping is worked out here independently of the director. For 1536 x 1024, k is
        // min(2, 1) = 1, so x = 384 + 657 = 1041 and y = 0 + 619 = 619. The height is taken as
        // 1024 - 405 because the design's y grows upwards and the surface's grows downwards.
        const float k = std::min(w / 768.0F, h / 1024.0F);
        EXPECT_FLOAT_EQ(play.x, (w - 768 * k) / 2 + 657 * k);
        EXPECT_FLOAT_EQ(play.y, (h - 1024 * k) / 2 + (1024 - 405) * k);
        const engine::touch_input at_play[] = {{0, play.x, play.y}};
        // This goes in through the library in surface pixels, as a host's touch would, and not
        // through the script's `tap`, which takes design coordinates.
        s.drv().library().touches(engine::touch_phase::began, at_play);
        s.play("frames 1");
        s.drv().library().touches(engine::touch_phase::ended, at_play);
        s.play("frames 1");
        // An assertion that stops the test, since `back()` on an empty list is undefined.
        ASSERT_FALSE(s.events("log").empty());
        EXPECT_EQ(s.events("log").back().text("text"), "x==>657.000000,y==>405.000000");
        EXPECT_EQ(s.scene_name(), "\"HelloWorld\"");
    }
}

// Hosts report their lifecycle loosely: an activity's first resume comes with no pause, and a
// window may be hidden and minimised at once. Only changes reach the game, so pauses and resumes
// of the music pair.
TEST(lifecycle, pauses_and_resumes_that_do_not_pair_change_nothing) {
    scenario s;
    s.play("wait 1");
    const auto before = s.event_count();
    // The first resume, the second pause and the second resume each repeat the state the game is
    // already in and leave no event. What remains is two pairs of pause and resume, seven events
    // each.
    s.play("resume\nwait 0.5\npause\npause\nwait 0.5\nresume\nresume\nwait 0.5\npause\nresume");
    EXPECT_EQ(s.timeline(before),
              (std::vector<std::string>{"animation", "music_pause", "effects_pause", "notify:event_come_to_background",
                                        "animation", "music_resume", "effects_resume", "animation", "music_pause",
                                        "effects_pause", "notify:event_come_to_background", "animation", "music_resume",
                                        "effects_resume"}));
    EXPECT_TRUE(s.drv().library().director().animating());
    EXPECT_FALSE(s.drv().library().in_background());
}

struct bad_surface_row {
    int width;
    int height;
};

TEST(lifecycle, a_surface_of_zero_or_less_is_refused_and_the_size_kept) {
    // A fresh scenario for each row keeps the warning counts apart. The rows cover both sides zero
    // and each side negative by itself.
    for (const auto row : {bad_surface_row{0, 0}, bad_surface_row{-5, 100}, bad_surface_row{100, -1}}) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        scenario s(1080, 1920);
        const auto before = s.event_count();
        s.play("surface " + std::to_string(row.width) + " " + std::to_string(row.height));
        // The warning is the only event: no textures are reloaded and no foreground notification
        // is sent.
        ASSERT_EQ(s.timeline(before).size(), 1U);
        EXPECT_EQ(s.events("warning").size(), 1U);
        EXPECT_EQ(s.drv().library().director().frame_size().width, 1080);
        EXPECT_EQ(s.scene_name(), "\"lodingscreen\"");
    }
}

TEST(lifecycle, a_bad_first_surface_does_not_launch_until_a_good_one) {
    // The library is built by hand here because a scenario would already have launched it. Each
    // object is made from the ones before it, so this order also destroys the library first and
    // the trace last.
    engine::contract::trace t;
    engine::contract::recording_host host(t);
    engine::contract::recording_audio audio(t, host, "no-assets");
    native_library lib(audio, host, "no-assets");
    lib.on_resume();  // before any view: nothing to resume
    lib.native_init(0, 1024);
    EXPECT_FALSE(lib.launched());
    // The one warning belongs to the refused surface; the early resume adds neither a warning nor
    // an animation event.
    EXPECT_EQ(t.of("warning").size(), 1U);
    EXPECT_TRUE(t.of("animation").empty());
    lib.native_init(768, 1024);
    EXPECT_TRUE(lib.launched());
    EXPECT_EQ(t.of("scene").size(), 1U);
}

struct show_all_row {
    int width;
    int height;
    float scale;
    // Origin and size in surface pixels. For 1080 x 1920 the scale is min(1.40625, 1.875), the
    // picture is 1024 * 1.40625 = 1440 high, and (1920 - 1440) / 2 = 240 is left above and below.
    engine::rect picture;
};

// Design 768 x 1024 in the frame: the smaller ratio, centred, with empty bands.
constexpr show_all_row show_all_rows[] = {
    {768, 1024, 1.0F, {{0, 0}, {768, 1024}}},
    {1080, 1920, 1.40625F, {{0, 240}, {1080, 1440}}},
    {1536, 1024, 1.0F, {{384, 0}, {768, 1024}}},
};

TEST(show_all, maps_the_surface_and_plays_the_same_at_every_size) {
    for (const auto& row : show_all_rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        scenario s(row.width, row.height);
        const auto& d = s.drv().library().director();
        // Exact comparison works because 1.40625 is 45/32, which a float holds without rounding.
        EXPECT_EQ(d.view_scale(), row.scale);
        EXPECT_EQ(d.viewport(), row.picture);
        EXPECT_EQ(d.win_size(), (engine::size{768, 1024}));
        s.play("wait 12.6\ntap 657 405\nframes 1");
        EXPECT_EQ(s.scene_name(), "\"HelloWorld\"");
        EXPECT_EQ(s.events("log")[0].text("text"), "x==>657.000000,y==>405.000000");
    }
}

TEST(show_all, a_touch_in_a_band_lands_outside_the_design_space) {
    scenario s(1080, 1920);
    // The picture starts 240 pixels down, so y = 100 is in the upper band. The point is passed on
    // unclamped, with a y above 1024, while x = 540 / 1.40625 = 384 is the middle of the design.
    const engine::touch_input in_band[] = {{0, 540.0F, 100.0F}};
    s.drv().library().touches(engine::touch_phase::ended, in_band);
    // y = 1024 - (100 - 240) / 1.40625
    EXPECT_EQ(s.events("log")[0].text("text"), "x==>384.000000,y==>1123.555542");
}

TEST(touch_input, non_finite_touches_are_dropped_with_a_warning) {
    scenario s;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One touch is bad in x and the other in y, so a single bad coordinate is enough to drop a
    // touch.
    const engine::touch_input bad[] = {{0, nan, 10.0F}, {1, 10.0F, inf}};
    s.drv().library().touches(engine::touch_phase::ended, bad);
    EXPECT_EQ(s.events("warning").size(), 1U) << "the same fault is said once";
    EXPECT_TRUE(s.events("log").empty()) << "nothing reached the screen";
    // Touches are dropped one by one, not by the batch: the good one still arrives, at y = 1024 -
    // 24 = 1000.
    const engine::touch_input mixed[] = {{0, nan, 10.0F}, {1, 100.0F, 24.0F}};
    s.drv().library().touches(engine::touch_phase::ended, mixed);
    ASSERT_EQ(s.events("log").size(), 1U);
    EXPECT_EQ(s.events("log")[0].text("text"), "x==>100.000000,y==>1000.000000");
    // The repeats are reported only when the run finishes, so the warnings are read again after
    // it. The closing one has the same text and a count of 3: two touches from the first batch and
    // one from the second.
    s.drv().finish();
    const auto warnings = s.events("warning");
    ASSERT_EQ(warnings.size(), 2U) << "then counted when the run ends";
    EXPECT_EQ(warnings[1].text("text"), warnings[0].text("text"));
    EXPECT_EQ(warnings[1].field("count"), "3");
}

}  // namespace
}  // namespace salon::testing
