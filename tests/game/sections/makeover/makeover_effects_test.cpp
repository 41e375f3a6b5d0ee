// What the makeover tools do to the girl's face as they are dragged over it, and the rewards their
// releases earn only when the step is done.

#include "makeover_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace salon::testing {
namespace {

void go_to_page(scenario& s, int page) {
    for (int p = 1; p < page; ++p) s.play("tap 710 191\nframes 18");
}

// `n` move events at (x, y), one a frame.
std::string moves(double x, double y, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "frames 1\nmove " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return out;
}

std::string at(const char* verb, double x, double y) {
    return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

int rewards(makeover_scenario& s) { return s.bursts("progressDoneParticles.plist"); }

// Soap over bubble 8 and the dirt: the sponge is centred on the finger.
constexpr double lather_x = 418, lather_y = 490;

TEST(makeover_soap, grows_the_bubbles_it_rubs_and_51_moves_clear_the_dirt) {
    makeover_scenario s;
    s.play("down 118 140\n" + moves(lather_x, lather_y, 1));
    EXPECT_EQ(s.node("bubbles[8]").get("actions"), "1") << "a 0.5 s grow to a";
    EXPECT_FLOAT_EQ(s.scale("bubbles[0]"), 0.0F) << "a bubble away from the sponge";
    EXPECT_EQ(s.opacity("dirt_mask"), 250);
    s.play("frames 15");
    EXPECT_GT(s.scale("bubbles[8]"), 0.4F);
    EXPECT_LT(s.scale("bubbles[8]"), 0.6F);
    s.play("frames 15");
    EXPECT_FLOAT_EQ(s.scale("bubbles[8]"), 1.0F);
    // Every further move sets it to exactly a, with no new action.
    s.play(moves(lather_x, lather_y, 49));
    EXPECT_FLOAT_EQ(s.scale("bubbles[8]"), 1.0F);
    EXPECT_EQ(s.node("bubbles[8]").get("actions"), "0");
    EXPECT_EQ(s.opacity("dirt_mask"), 5) << "50 moves";
    s.play(moves(lather_x, lather_y, 1));
    EXPECT_EQ(s.opacity("dirt_mask"), 0) << "the 51st";
    s.play(moves(lather_x, lather_y, 3));
    EXPECT_EQ(s.opacity("dirt_mask"), 0) << "and it stays clear";
    s.play(at("up", lather_x, lather_y) + "frames 18");
    EXPECT_EQ(rewards(s), 0) << "no reward for the soap";
    EXPECT_EQ(s.state("soap_armed"), 0);
}

// The shower's probe stands 150 above the finger: this finger puts it on bubble 8 alone.
constexpr double rinse_x = 408, rinse_y = 340;

TEST(makeover_shower, shrinks_full_bubbles_clears_small_ones_and_rewards_when_bubbles_0_to_13_are_gone) {
    makeover_scenario s;
    s.play("down 118 140\n" + moves(lather_x, lather_y, 1) + "frames 30\n" + at("up", lather_x, lather_y) +
           "frames 18");
    ASSERT_FLOAT_EQ(s.scale("bubbles[8]"), 1.0F);
    // A full bubble starts a 1 s shrink to a - a = 0 and does not count as rinsed yet.
    s.play("down 640 100\n" + moves(rinse_x, rinse_y, 1));
    EXPECT_EQ(s.state("bubbles_rinsed"), 0);
    EXPECT_EQ(s.node("bubbles[8]").get("actions"), "1");
    s.play(at("up", rinse_x, rinse_y));
    EXPECT_EQ(rewards(s), 0) << "bubble 8 is still shrinking";
    s.play("frames 60");
    EXPECT_FLOAT_EQ(s.scale("bubbles[8]"), 0.0F);
    s.play("down 640 100\nframes 1\n" + at("up", 640, 100));
    EXPECT_EQ(rewards(s), 1) << "now bubbles 0 to 13 are all at 0";
    EXPECT_EQ(s.state("bubbles_rinsed"), 0) << "no bubble was small when the water hit it";
    s.play("frames 18");

    // Grown again and half shrunk, the bubble is at or below 0.8 a: the water clears it at once.
    s.play("down 118 140\n" + moves(lather_x, lather_y, 1) + "frames 30\n" + at("up", lather_x, lather_y) +
           "frames 18");
    s.play("down 640 100\n" + moves(rinse_x, rinse_y, 1) + "frames 30\n" + moves(rinse_x, rinse_y, 1));
    EXPECT_FLOAT_EQ(s.scale("bubbles[8]"), 0.0F);
    EXPECT_EQ(s.state("bubbles_rinsed"), 1);
}

TEST(makeover_shower, a_bubble_that_only_shrinks_never_goes_below_zero) {
    makeover_scenario s;
    // A bubble at a, showered twice in a row, gets targets a - a = 0 and (a - d) - a < 0; the latter
    // stops at 0 rather than mirroring the bubble.
    s.play("down 118 140\n" + moves(lather_x, lather_y, 1) + "frames 30\n" + at("up", lather_x, lather_y) +
           "frames 18");
    s.play("down 640 100\n" + moves(rinse_x, rinse_y, 1) + moves(rinse_x, rinse_y, 1));
    for (int f = 0; f < 70; ++f) {
        s.play("frames 1");
        ASSERT_GE(s.scale("bubbles[8]"), 0.0F) << "frame " << f;
    }
    EXPECT_FLOAT_EQ(s.scale("bubbles[8]"), 0.0F);
}

TEST(makeover_shower, showering_the_face_leaves_drops_that_only_the_towel_dries_after_a_rinse) {
    makeover_scenario s;
    // The towel before any rinse leaves the drops alone.
    s.play("down 389 91\n" + moves(418, 430, 3) + at("up", 418, 430) + "frames 18");
    EXPECT_FLOAT_EQ(s.scale("water_drops[9]"), 1.0F);
    // The shower over the face, on bubbles of scale 0: a rinse, and the drops show.
    s.play("down 640 100\n" + moves(300, 300, 1));
    EXPECT_TRUE(s.visible("closed_eyes_layer")) << "she shuts her eyes under the water";
    s.play(at("up", 300, 300));
    EXPECT_EQ(s.state("bubbles_rinsed"), 1);
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(s.visible("water_drops[" + std::to_string(k) + "]")) << k;
    EXPECT_EQ(s.at("shower_probe").x, 200000);
    s.play("frames 18");

    const struct {
        double x, y;
    } drops[] = {{437, 592}, {290, 435}, {341, 331}, {511, 357}, {417, 289},
                 {575, 462}, {503, 635}, {349, 626}, {419, 531}, {418, 430}};
    const auto before = rewards(s);
    // Every drop but 5 rubbed once: each starts a 1 s shrink to 0; not all are dry on release.
    std::string script = "down 389 91\n";
    for (int k = 0; k < 10; ++k) {
        if (k != 5)
            script += moves(drops[k].x, drops[k].y, 1);
    }
    s.play(script + "frames 60\n" + at("up", 418, 430));
    EXPECT_FLOAT_EQ(s.scale("water_drops[9]"), 0.0F);
    EXPECT_FLOAT_EQ(s.scale("water_drops[5]"), 1.0F);
    EXPECT_EQ(rewards(s), before);
    s.play("frames 18\ndown 389 91\n" + moves(drops[5].x, drops[5].y, 1) + "frames 60\n" +
           at("up", drops[5].x, drops[5].y));
    EXPECT_EQ(rewards(s), before + 1) << "all ten at 0";
}

TEST(makeover_bandage, put_on_the_nose_then_lifted_with_the_blackheads) {
    makeover_scenario s;
    go_to_page(s, 2);
    // Released away from the face: back to the panel, not applied; a tap on the nose does nothing.
    s.play("down 525 100\n" + moves(600, 800, 1) + at("up", 600, 800) + "frames 18");
    EXPECT_EQ(s.state("bandage_applied"), 0);
    EXPECT_FALSE(s.visible("applied_bandage"));
    s.play("tap 406 455");
    EXPECT_EQ(s.number("blackheads_layer", "x"), 404);
    // Released over the nose.
    s.play("down 525 100\n" + moves(406, 460, 1) + at("up", 406, 460));
    EXPECT_EQ(s.state("bandage_applied"), 1);
    EXPECT_TRUE(s.visible("applied_bandage"));
    s.play("frames 18\ntap 406 455");
    EXPECT_EQ(s.number("applied_bandage", "x"), 2000000);
    EXPECT_EQ(s.number("blackheads_layer", "x"), 2000000);
    EXPECT_EQ(s.number("blackheads_layer", "y"), 200000);
    EXPECT_EQ(s.state("bandage_applied"), 1) << "it stays 1";
    EXPECT_EQ(s.bursts("multicolor_shine_star.plist"), 1);
    EXPECT_EQ(rewards(s), 0);
    // The sparkle emits for 0.5 s; once its last particle died the engine removes it.
    s.play("wait 1.5");
    EXPECT_EQ(s.bursts("multicolor_shine_star.plist"), 0);
}

// The pimple remover's probe stands at (-60, 60) from the finger: this finger puts it on pimple 5.
constexpr double squeeze_x = 527, squeeze_y = 380;

TEST(makeover_pimple_remover, squeezes_in_half_a_second_and_rewards_every_release) {
    makeover_scenario s;
    go_to_page(s, 3);
    s.play("down 542 90\n" + moves(squeeze_x, squeeze_y, 1) + "frames 10");
    EXPECT_GT(s.scale("pimples[5]"), 0.6F);
    EXPECT_LT(s.scale("pimples[5]"), 0.75F);
    EXPECT_FLOAT_EQ(s.scale("pimples[4]"), 1.0F);
    s.play("frames 6\n" + moves(squeeze_x, squeeze_y, 1));
    EXPECT_FLOAT_EQ(s.scale("pimples[5]"), 0.0F) << "at or below 0.5 a it goes at once";
    s.play(at("up", squeeze_x, squeeze_y));
    EXPECT_EQ(rewards(s), 1);
    EXPECT_EQ(s.at("pimple_remover_probe").x, 20000);
}

// The tweezers' probe stands at (-85, -10) from the finger: this finger puts it on hairs 0 to 3.
constexpr double pluck_x = 457, pluck_y = 602;

TEST(makeover_hair_remover, every_move_over_a_full_hair_sparkles_and_no_reward) {
    makeover_scenario s;
    go_to_page(s, 3);
    s.play("down 232 90\n" + moves(pluck_x, pluck_y, 1));
    EXPECT_EQ(s.bursts("eyebrow.plist"), 4);
    s.play(moves(pluck_x, pluck_y, 1));
    EXPECT_EQ(s.bursts("eyebrow.plist"), 8) << "a second move over the same full hairs sparkles again";
    EXPECT_FLOAT_EQ(s.scale("hairs[4]"), 1.0F);
    EXPECT_FLOAT_EQ(s.scale("hairs[15]"), 1.0F) << "the right brow is far away";
    s.play("frames 15\n" + moves(pluck_x, pluck_y, 1));
    EXPECT_FLOAT_EQ(s.scale("hairs[0]"), 0.0F) << "shrunk below 0.8 a, the hair goes at once";
    EXPECT_FLOAT_EQ(s.scale("hairs[3]"), 0.0F);
    s.play(at("up", pluck_x, pluck_y));
    EXPECT_EQ(rewards(s), 0);
    EXPECT_EQ(s.at("hair_remover_probe").y, 2000000);
    s.play("wait 1");
    EXPECT_EQ(s.bursts("eyebrow.plist"), 0) << "finished sparkles are gone";
}

// The brush over both the mask and the "Sretch_Mask.png" layer.
constexpr double paint_x = 420, paint_y = 450;

TEST(makeover_face_mask, 126_moves_paint_it_and_only_a_full_mask_earns_the_reward) {
    makeover_scenario s;
    go_to_page(s, 4);
    s.play("down 244 80\n" + moves(paint_x, paint_y, 125));
    EXPECT_EQ(s.opacity("green_mask"), 250);
    EXPECT_EQ(s.opacity("stretch_layer"), 5);
    s.play(at("up", paint_x, paint_y));
    EXPECT_EQ(rewards(s), 0) << "250 is not above 250";
    // Taking the brush again starts over.
    s.play("frames 18\ndown 244 80");
    EXPECT_EQ(s.opacity("green_mask"), 0);
    s.play(moves(paint_x, paint_y, 1));
    EXPECT_EQ(s.opacity("stretch_layer"), 0) << "at 5 it drops to 0";
    s.play(moves(paint_x, paint_y, 124));
    EXPECT_EQ(s.opacity("green_mask"), 250);
    s.play(moves(paint_x, paint_y, 1));
    EXPECT_EQ(s.opacity("green_mask"), 255) << "the 126th move";
    s.play(at("up", paint_x, paint_y));
    EXPECT_EQ(rewards(s), 1);
}

// The green shower's probe stands 100 above the finger, on the mask's centre.
constexpr double wash_x = 402, wash_y = 383;

TEST(makeover_green_shower, 126_moves_wash_the_mask_off_and_the_reward_needs_4_or_less) {
    makeover_scenario s;
    go_to_page(s, 4);
    s.play("down 244 80\n" + moves(paint_x, paint_y, 126) + at("up", paint_x, paint_y) + "frames 18");
    ASSERT_EQ(s.opacity("green_mask"), 255);
    const auto painted = rewards(s);
    s.play("down 536 100\n" + moves(wash_x, wash_y, 125));
    EXPECT_EQ(s.opacity("green_mask"), 5);
    s.play(at("up", wash_x, wash_y));
    EXPECT_EQ(rewards(s), painted) << "5 is not 4 or less";
    s.play("frames 18\ndown 536 100\n" + moves(wash_x, wash_y, 1));
    EXPECT_EQ(s.opacity("green_mask"), 0) << "the 126th move";
    s.play(at("up", wash_x, wash_y));
    EXPECT_EQ(rewards(s), painted + 1);
}

TEST(makeover_cucumber, laid_on_the_eyes_during_the_drag_and_lifted_by_a_tap) {
    makeover_scenario s;
    go_to_page(s, 5);
    s.play("down 244 70\n" + moves(300, 300, 1));
    EXPECT_EQ(s.state("cucumber_state"), 1);
    EXPECT_FALSE(s.enabled("lotion_item"));
    s.play(moves(405, 529, 1));
    // Laid down before the finger lifts; the buttons answer again at once.
    EXPECT_EQ(s.state("cucumber_state"), 2);
    EXPECT_EQ(s.state("eyes_covered"), 2);
    EXPECT_TRUE(s.visible("eye_cucumbers"));
    EXPECT_EQ(s.at("cucumber_tool").x, 20000);
    EXPECT_TRUE(s.enabled("lotion_item"));
    EXPECT_TRUE(s.enabled("panel_back_item"));
    const auto before = s.event_count();
    s.play(moves(300, 300, 1) + at("up", 300, 300) + "frames 40");
    EXPECT_EQ(s.at("cucumber_tool").x, 20000) << "the release does nothing";
    EXPECT_EQ(s.state("cucumber_state"), 2);
    EXPECT_TRUE(s.effects_since(before).empty());

    // With slices on the eyes a new slice slides back.
    s.play("down 244 70\n" + moves(405, 529, 1));
    EXPECT_EQ(s.state("cucumber_state"), 1);
    EXPECT_EQ(s.at("cucumber_tool").x, 405);
    s.play(at("up", 405, 529) + "frames 29");
    EXPECT_EQ(s.state("cucumber_state"), 1);
    s.play("frames 1");
    EXPECT_EQ(s.state("cucumber_state"), 0);
    EXPECT_EQ(s.at("cucumber_tool").x, 200000);

    EXPECT_EQ(rewards(s), 0);
    s.play("tap 405 529");
    EXPECT_EQ(s.state("eyes_covered"), 1);
    EXPECT_FALSE(s.visible("eye_cucumbers"));
    EXPECT_EQ(rewards(s), 1);
    s.play("tap 405 529");
    EXPECT_EQ(rewards(s), 1) << "nothing to lift";
}

TEST(makeover_rewards, steam_and_lotion_reward_every_release) {
    makeover_scenario s;
    go_to_page(s, 2);
    s.play("tap 240 100\nframes 18\ntap 240 100\nframes 18");
    EXPECT_EQ(rewards(s), 2);
    s.play("tap 710 191\nframes 18\ntap 710 191\nframes 18\ntap 710 191\nframes 18");
    ASSERT_EQ(s.state("panel_page"), 5);
    s.play("tap 536 80\nframes 36\ntap 536 80");
    EXPECT_EQ(rewards(s), 4);
}

}  // namespace
}  // namespace salon::testing
