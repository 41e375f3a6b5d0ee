// Choosing and applying cosmetics: the tool slides in and rests, strokes over the face along its
// path, and the finisher changes the face with the family's choice when it runs; the eye-liner
// changes at once; strokes and finishers outlive a panel change.

#include "makeup_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace salon::testing {
namespace {

struct tool_family {
    const char* family;
    int face;  // index in makeup_faces
    const char* tool_image;
    double step;  // seconds per waypoint
    double first_x, first_y;
    double last_x, last_y;
    int waypoints;
    double finisher_delay;
    const char* face_image;  // the face image for item 2
};

constexpr tool_family tool_families[] = {
    {"lips", 3, "Lips_Button_use (2).png", 0.5, 328, 249, 900, 417, 5, 2.0, "Lips_Use (2).png"},
    {"eyelash", 1, "Eye_Lash_Move_Button_(2).png", 0.3, 215, 425, 900, 422, 7, 1.7, "Eye_Lash_Use (2).png"},
    {"eye_shadow", 2, "Eye_Shadow_Use_Button_(2).png", 0.3, 199, 422, 900, 417, 7, 1.7, "Eye_Shadow_Use (2).png"},
    {"blush", 4, "Blush_Move_Brush_Button.png", 0.3, 247, 446, 900, 417, 7, 2.0, "Blush_Use (2).png"},
    {"eyebrow", 5, "Eye_Brow_Use_Button.png", 0.3, 194, 457, 900, 417, 7, 1.7, "Eye_Brow_Use_(2).png"},
};

int frames_of(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

TEST(makeup_touch, each_tool_rests_strokes_and_its_finisher_shows_the_choice) {
    for (const auto& row : tool_families) {
        SCOPED_TRACE(row.family);
        makeup_run m;
        const std::string family = row.family;
        const std::string tool = family + "_tool";
        const std::string layer = family + "_layer";
        const std::string start_image = m.image(layer);
        m.open(family);
        m.frames(1);
        const double item_y = family == "eyebrow" ? eyebrow_rows_y[1] : row_y(2);
        const double item_x = family == "eyebrow" ? eyebrow_x : shown_x;
        const auto changes = m.count("effect", "Change_Sound.mp3");
        m.down(item_x, item_y);
        EXPECT_EQ(m.state(family + "_choice"), 2);
        EXPECT_EQ(m.state(family + "_chosen"), 1);
        EXPECT_EQ(m.state(family + "_tool_state"), 1);
        EXPECT_EQ(m.count("effect", "Change_Sound.mp3"), changes + 1);
        EXPECT_EQ(m.image(tool), quoted(row.tool_image));
        EXPECT_EQ(m.x(tool), 900);
        EXPECT_EQ(m.y(tool), 417);
        m.play("up 0 0");
        m.frames(30);
        EXPECT_EQ(m.x(tool), 590);
        // Resting: another item of the family is ignored.
        m.tap(item_x, family == "eyebrow" ? eyebrow_rows_y[3] : row_y(4));
        EXPECT_EQ(m.state(family + "_choice"), 2);
        EXPECT_EQ(m.count("effect", "Change_Sound.mp3"), changes + 1);

        m.down(590, 417);
        EXPECT_EQ(m.state(family + "_tool_state"), 2);
        m.play("up 590 417");
        m.frames(frames_of(row.step));
        EXPECT_FLOAT_EQ(static_cast<float>(m.x(tool)), static_cast<float>(row.first_x));
        EXPECT_FLOAT_EQ(static_cast<float>(m.y(tool)), static_cast<float>(row.first_y));
        // Stroking: thumbnails and the tool ignore touches.
        m.tap(item_x, family == "eyebrow" ? eyebrow_rows_y[0] : row_y(1));
        EXPECT_EQ(m.state(family + "_choice"), 2);
        m.frames(frames_of(row.finisher_delay) - frames_of(row.step) - 2);
        EXPECT_EQ(m.image(layer), start_image) << "the face waits for the finisher";
        EXPECT_EQ(m.state(family + "_tool_state"), 2);
        m.frames(1);
        EXPECT_EQ(m.image(layer), quoted(row.face_image));
        EXPECT_EQ(m.state(family + "_tool_state"), 0);
        const auto& spot = makeup_faces[row.face];
        EXPECT_EQ(m.pixel(spot.spot_x, spot.spot_y), face_colour(row.face, 2)) << "the applied colour on the face";
        m.frames(frames_of(row.step * row.waypoints) - frames_of(row.finisher_delay));
        EXPECT_FLOAT_EQ(static_cast<float>(m.x(tool)), static_cast<float>(row.last_x));
        EXPECT_FLOAT_EQ(static_cast<float>(m.y(tool)), static_cast<float>(row.last_y));
        EXPECT_EQ(m.s().node(tool).get("actions"), "0");
    }
}

TEST(makeup_touch, the_eyeliner_changes_the_face_at_once_without_a_tool) {
    makeup_run m;
    m.tap_and_settle(730, 180);  // page 2
    m.frames(1);
    m.down(shown_x, row_y(7));
    EXPECT_EQ(m.state("eyeliner_choice"), 7);
    EXPECT_EQ(m.state("eyeliner_chosen"), 1);
    EXPECT_EQ(m.image("eyeliner_layer"), "\"Eye_Lance_Use (7).png\"");
    EXPECT_EQ(m.count("effect", "Change_Sound.mp3"), 1U);
    for (const char* tool : {"lips_tool", "eyelash_tool", "eye_shadow_tool", "blush_tool", "eyebrow_tool"}) {
        EXPECT_EQ(m.x(tool), 59000) << tool;
    }
    m.play("up 0 0\nframes 1");
    const auto& spot = makeup_faces[0];
    EXPECT_EQ(m.pixel(spot.spot_x, spot.spot_y), face_colour(0, 7));
    m.tap(shown_x, row_y(9));  // no tool to wait for: another item at once
    EXPECT_EQ(m.image("eyeliner_layer"), "\"Eye_Lance_Use (9).png\"");
}

TEST(makeup_touch, opening_a_panel_parks_every_tool_but_the_stroke_and_its_finisher_go_on) {
    makeup_run m;
    m.open("lips");
    m.frames(1);
    m.tap(shown_x, row_y(3));
    m.frames(30);
    m.down(590, 417);  // the lipstick strokes
    m.play("up 590 417");
    m.frames(29);
    m.tap(50, 97);    // bar page 1
    m.down(370, 85);  // open the eyelashes while the lipstick strokes
    EXPECT_EQ(m.state("lips_tool_state"), 0);
    EXPECT_EQ(m.state("lips_open"), 0);
    for (const char* tool : {"lips_tool", "eyelash_tool", "eye_shadow_tool", "blush_tool", "eyebrow_tool"}) {
        EXPECT_EQ(m.x(tool), 20000) << tool << " parked at the raw window point";
        EXPECT_EQ(m.y(tool), 20000) << tool;
    }
    m.play("up 370 85");
    m.frames(1);  // 31 frames since the tool was touched
    EXPECT_LT(m.x("lips_tool"), 768) << "the stroke goes on from its next step";
    EXPECT_EQ(m.s().node("lips_tool").get("actions"), "1");
    m.frames(119 - 31);
    EXPECT_EQ(m.image("lips_layer"), "\"Lips_Use (1).png\"");
    m.frames(1);
    EXPECT_EQ(m.image("lips_layer"), "\"Lips_Use (3).png\"") << "the finisher runs all the same";
    EXPECT_EQ(m.state("eyelash_open"), 1);
}

// Lipstick 3 applied, the lipstick panel opened again and item 5 chosen before the finisher: the
// finisher shows 5 and sets the resting tool's state to 0, so that tool ignores touches until the
// next choice slides it in again.
TEST(makeup_touch, the_finisher_reads_the_choice_when_it_runs) {
    makeup_run m;
    m.open("lips");
    m.frames(1);
    m.tap(shown_x, row_y(3));
    m.frames(30);
    m.down(590, 417);  // t = 0
    m.play("up 590 417");
    m.tap_and_settle(383, 101);  // reopen the lipstick panel at once; unlocked at frame 60
    m.frames(30);
    m.down(shown_x, row_y(5));  // frame 90
    EXPECT_EQ(m.state("lips_choice"), 5);
    EXPECT_EQ(m.state("lips_tool_state"), 1);
    m.play("up 0 0");
    m.frames(29);
    EXPECT_EQ(m.image("lips_layer"), "\"Lips_Use (1).png\"");
    m.frames(1);  // frame 120: the finisher, as the tool comes to rest
    EXPECT_EQ(m.image("lips_layer"), "\"Lips_Use (5).png\"");
    EXPECT_EQ(m.state("lips_tool_state"), 0);
    EXPECT_EQ(m.x("lips_tool"), 590);
    EXPECT_EQ(m.y("lips_tool"), 417);
    m.down(m.x("lips_tool"), m.y("lips_tool"));
    EXPECT_EQ(m.state("lips_tool_state"), 0) << "a tool in state 0 ignores touches";
    m.play("up 0 0");
    m.frames(40);  // the first stroke has ended
    m.down(shown_x, row_y(1));
    EXPECT_EQ(m.state("lips_choice"), 1);
    EXPECT_EQ(m.state("lips_tool_state"), 1);
    EXPECT_EQ(m.x("lips_tool"), 900) << "slides in again from the right edge";
}

TEST(makeup_touch, choosing_a_lipstick_under_a_wide_tool_applies_it_with_the_same_touch) {
    makeup_run m({.lips_tool_width = 400});  // at (900, 417) the tool covers items 3 and 4
    m.open("lips");
    m.frames(1);
    m.down(shown_x, row_y(4));
    EXPECT_EQ(m.state("lips_choice"), 4);
    EXPECT_EQ(m.state("lips_tool_state"), 2) << "the applying step saw the tool where the choice put it";
    EXPECT_EQ(m.s().node("lips_tool").get("actions"), "2") << "the slide-in and the stroke";
}

TEST(makeup_touch, a_touch_on_nothing_changes_nothing_but_the_touch_point) {
    makeup_run m;
    const auto before = m.s().screen();
    const auto events = m.s().event_count();
    m.tap(300, 800);
    EXPECT_EQ(m.s().screen()["state"], before.at("state"));
    EXPECT_EQ(m.s().timeline(events), (std::vector<std::string>{"log:x==>300.000000,y==>800.000000"}));
}

}  // namespace
}  // namespace salon::testing
