// The makeup panels: opening a family slides its items in under the input lock, the panel arrows
// page with their slides, the eyebrow's own column, and the category bar flipping at once while the
// lock leaves its arrows live.

#include "makeup_run.h"

#include <gtest/gtest.h>

#include <string>

namespace salon::testing {
namespace {

std::string thumb(const std::string& family, int item) { return family + "_thumbs[" + std::to_string(item - 1) + "]"; }

void expect_at(const makeup_run& m, const std::string& node, double x, double y) {
    EXPECT_FLOAT_EQ(static_cast<float>(m.x(node)), static_cast<float>(x)) << node;
    EXPECT_FLOAT_EQ(static_cast<float>(m.y(node)), static_cast<float>(y)) << node;
}

TEST(makeup_panels, paging_down_and_up_slides_the_pages_under_the_lock) {
    makeup_run m;
    const auto clicks = m.count("effect", "Button_Click.mp3");
    m.down(730, 180);  // the down arrow
    EXPECT_EQ(m.state("panel_page"), 2);
    EXPECT_EQ(m.count("effect", "Button_Click.mp3"), clicks + 1);
    expect_at(m, "down_arrow_menu", 7300, 180);
    expect_at(m, "up_arrow_menu", 730, 800);
    EXPECT_EQ(m.s().node("down_arrow_item").get("enabled"), "false");
    EXPECT_EQ(m.s().node("up_arrow_item").get("enabled"), "false");
    m.frames(24);  // halfway
    EXPECT_NEAR(m.x(thumb("eyeliner", 1)), (shown_x + waiting_x) / 2, 0.01);
    EXPECT_NEAR(m.x(thumb("eyeliner", 6)), (shown_x + waiting_x) / 2, 0.01);
    m.frames(24);
    for (int item = 1; item <= 10; ++item) {
        expect_at(m, thumb("eyeliner", item), item <= 5 ? waiting_x : shown_x, row_y(item));
    }
    m.frames(11);
    EXPECT_EQ(m.s().node("up_arrow_item").get("enabled"), "false") << "locked until 1.0 s after the touch";
    m.frames(1);
    EXPECT_EQ(m.s().node("up_arrow_item").get("enabled"), "true");
    m.play("up 730 180");
    m.tap_and_settle(730, 800);  // the up arrow
    m.frames(1);
    EXPECT_EQ(m.state("panel_page"), 1);
    expect_at(m, "down_arrow_menu", 730, 180);
    expect_at(m, "up_arrow_menu", 7300, 800);
    for (int item = 1; item <= 10; ++item) {
        expect_at(m, thumb("eyeliner", item), item <= 5 ? shown_x : waiting_x, row_y(item));
    }
}

TEST(makeup_panels, reopening_the_open_family_slides_its_first_page_in_again) {
    makeup_run m;
    m.tap_and_settle(730, 180);
    m.frames(1);
    ASSERT_EQ(m.state("panel_page"), 2);
    m.down(188, 111);  // the eye-liner button, its panel already open
    EXPECT_EQ(m.state("panel_page"), 1);
    EXPECT_EQ(m.state("eyeliner_open"), 1);
    for (int item = 1; item <= 10; ++item) expect_at(m, thumb("eyeliner", item), waiting_x, row_y(item));
    expect_at(m, "down_arrow_menu", 730, 180);
    expect_at(m, "up_arrow_menu", 7300, 800);
    m.frames(48);
    for (int item = 1; item <= 10; ++item) {
        expect_at(m, thumb("eyeliner", item), item <= 5 ? shown_x : waiting_x, row_y(item));
    }
}

TEST(makeup_panels, the_eyebrow_items_open_in_their_own_column_and_page_back_into_the_common_one) {
    makeup_run m;
    m.open("eyebrow");
    m.frames(1);
    EXPECT_EQ(m.state("eyebrow_open"), 1);
    EXPECT_EQ(m.state("eyeliner_open"), 0);
    for (int item = 1; item <= 5; ++item) expect_at(m, thumb("eyebrow", item), eyebrow_x, eyebrow_rows_y[item - 1]);
    for (int item = 1; item <= 10; ++item) expect_at(m, thumb("eyeliner", item), waiting_x, row_y(item));
    m.tap_and_settle(730, 180);
    m.frames(1);
    for (int item = 6; item <= 10; ++item) expect_at(m, thumb("eyebrow", item), shown_x, row_y(item));
    m.tap_and_settle(730, 800);
    m.frames(1);
    for (int item = 1; item <= 5; ++item) expect_at(m, thumb("eyebrow", item), shown_x, row_y(item));
}

struct bar_place {
    const char* node;
    double page1_x, page2_x, y;
};
constexpr bar_place bar_places[] = {
    {"bar_next_menu", 710, 7100, 97},  {"bar_back_menu", 5000, 50, 97},      {"eyeliner_button", 188, 1880, 111},
    {"eyelash_button", 370, 3700, 85}, {"eye_shadow_button", 554, 5540, 97}, {"lips_button", 3830, 383, 101},
    {"blush_button", 5460, 546, 115},  {"eyebrow_button", 2010, 201, 93},
};

TEST(makeup_panels, the_bar_flips_at_once_silently_and_stays_live_under_the_lock) {
    makeup_run m;
    m.down(730, 180);  // page the panel: the lock is on for a second
    m.play("up 730 180");
    const auto effects = m.s().events("effect").size();
    const auto logs = m.s().events("log").size();
    m.down(710, 97);  // the bar's next arrow
    EXPECT_EQ(m.state("bar_page"), 2);
    for (const auto& p : bar_places) expect_at(m, p.node, p.page2_x, p.y);
    m.play("up 710 97");
    EXPECT_EQ(m.s().events("effect").size(), effects) << "no sound";
    EXPECT_EQ(m.s().events("log").size(), logs) << "the locked layer did not see the touch end";
    m.down(383, 101);  // the lipstick button, now on the bar, but the layer is locked
    EXPECT_EQ(m.state("lips_open"), 0);
    m.tap(50, 97);  // the bar's back arrow
    EXPECT_EQ(m.state("bar_page"), 1);
    for (const auto& p : bar_places) expect_at(m, p.node, p.page1_x, p.y);
    EXPECT_EQ(m.state("panel_page"), 2) << "the panel keeps its page";
    EXPECT_EQ(m.state("eyeliner_open"), 1);
}

TEST(makeup_panels, the_lock_holds_every_touch_of_the_layer_for_one_second) {
    makeup_run m;
    m.down(370, 85);  // open the eyelashes
    m.play("up 370 85");
    m.frames(58);
    m.tap(shown_x, row_y(2));  // items in place, still locked
    EXPECT_EQ(m.state("eyelash_choice"), 0);
    EXPECT_EQ(m.state("eyelash_tool_state"), 0);
    m.tap(730, 180);  // the panel arrow is disabled too
    EXPECT_EQ(m.state("panel_page"), 1);
    m.tap(shown_x, row_y(2));
    EXPECT_EQ(m.state("eyelash_choice"), 2);
    EXPECT_EQ(m.state("eyelash_tool_state"), 1);
}

TEST(makeup_panels, an_arrow_touched_off_the_screen_does_nothing) {
    makeup_run m;
    const auto clicks = m.count("effect", "Button_Click.mp3");
    m.tap(7300, 800);  // the up arrow parked on page 1
    m.tap(5000, 97);   // the bar's back arrow parked on bar page 1
    EXPECT_EQ(m.state("panel_page"), 1);
    EXPECT_EQ(m.state("bar_page"), 1);
    EXPECT_EQ(m.count("effect", "Button_Click.mp3"), clicks);
    EXPECT_EQ(m.s().node("down_arrow_item").get("enabled"), "true") << "no lock without its unlock";
    m.tap(188, 111);
    EXPECT_EQ(m.count("effect", "Button_Click.mp3"), clicks + 1);
}

}  // namespace
}  // namespace salon::testing
