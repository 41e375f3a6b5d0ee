// The dress-up item panel: opening a category, paging with the arrows, the flowers' single page,
// and the input lock over every slide.

#include "dressup_scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace salon::testing {
namespace {

// A thumbnail at shown_x is on the panel and one at waiting_x is outside it. Every slide in these
// tests runs from waiting_x to shown_x.
constexpr float shown_x = 727.476562F;
constexpr float waiting_x = 900.0F;
// Rows are reused by every page: items 1, 5 and 9 all stand at the first height.
constexpr float row_y[] = {671.716309F, 526.048096F, 396.157043F, 277.504425F};

// What a test needs to open a category and recognise the result. The y must agree with where the
// button stands on the screen, because touches are sent by coordinates and not by node name.
struct category_row {
    const char* button;  // where to touch it
    float y;
    const char* thumbs;
    int count;
    const char* flag;  // "" for the flowers
};

constexpr category_row dress{"dress_button", 778, "dress_thumbs", 10, "dress_open"};
constexpr category_row hair{"hair_button", 669, "hair_thumbs", 10, "hair_open"};
constexpr category_row necklace{"necklace_button", 559, "necklace_thumbs", 10, "necklace_open"};
constexpr category_row earring{"earring_button", 449, "earring_thumbs", 10, "earring_open"};
constexpr category_row shoes{"shoes_button", 338, "shoes_thumbs", 10, "shoes_open"};
constexpr category_row hair_net{"hair_net_button", 228, "hair_net_thumbs", 9, "hair_net_open"};
constexpr category_row flower{"flower_button", 116, "flower_thumbs", 4, ""};
// expect_panel walks this list, so a category left out of it could leave thumbnails on the panel
// unnoticed.
constexpr category_row all_categories[] = {dress, hair, necklace, earring, shoes, hair_net, flower};

// One flag for each category except the flowers, which have none of their own.
constexpr const char* flags[] = {"dress_open",   "hair_open",  "necklace_open",
                                 "earring_open", "shoes_open", "hair_net_open"};

// Takes the item number counted from 1 and turns it into the array index, so item 1 of the hair is
// "hair_thumbs[0]".
std::string thumb(const category_row& c, int n) { return std::string(c.thumbs) + "[" + std::to_string(n - 1) + "]"; }
// A press without a release, at the x of 67 shared by all category buttons. For the hair it reads
// "down 67 669.000000".
std::string open(const category_row& c) { return "down 67 " + std::to_string(c.y); }
// The y values are those of the arrow menus. An arrow that is parked far to the right is not under
// its point, so the press then hits nothing.
constexpr const char* next_arrow = "down 723 165";
constexpr const char* prev_arrow = "down 730 795";

// Clicks played on the dress-up screen so far.
int clicks(const scenario& s) {
    // Counts over the whole scenario, so it includes the clicks made on the way to this screen,
    // which are taken off at the end.
    int n = 0;
    for (const auto& e : s.events("effect")) n += e.text("file") == "Button_Click.mp3" ? 1 : 0;
    return n - 2;  // the title's Play and the hub's sign
}

float x_of(const scene_view& v, const std::string& name) { return static_cast<float>(v[name].number("x")); }

// Every thumbnail of every category: those of `open_items` of `c` on the panel, the rest waiting.
void expect_panel(const scene_view& v, const category_row& c, int first, int last) {
    for (const auto& k : all_categories) {
        for (int n = 1; n <= k.count; ++n) {
            SCOPED_TRACE(thumb(k, n));
            // For page 2, first is 5 and last is 8: items 5 to 8 of this category must be on the
            // panel, and everything else, including the same numbers of other categories, must
            // wait.
            const bool shown = std::string(k.thumbs) == c.thumbs && n >= first && n <= last;
            EXPECT_FLOAT_EQ(x_of(v, thumb(k, n)), shown ? shown_x : waiting_x);
            EXPECT_FLOAT_EQ(static_cast<float>(v[thumb(k, n)].number("y")), row_y[(n - 1) % 4]);
        }
    }
}

void expect_open_flag(const scene_view& v, const category_row& c) {
    // Exactly one flag may be set, and for the flowers' row none matches, so all six must be 0.
    for (const char* f : flags) EXPECT_EQ(v.flag(f), std::string(c.flag) == f ? 1 : 0) << f;
}

TEST(dressup_panel, opening_a_category_slides_in_its_first_page_under_the_lock) {
    dressup_scenario s;
    to_dressup(s);
    // The down arrow opens at 730 and moves to 723 with the first category touched.
    EXPECT_FLOAT_EQ(x_of(view(s), "down_arrow_menu"), 730) << "before the first open";
    s.play(open(hair));
    auto v = view(s);
    expect_open_flag(v, hair);
    EXPECT_EQ(v.flag("panel_page"), 1);
    EXPECT_EQ(clicks(s), 1);
    EXPECT_FLOAT_EQ(x_of(v, "down_arrow_menu"), 723) << "not back at 730";
    EXPECT_FLOAT_EQ(x_of(v, "up_arrow_menu"), 7230);
    EXPECT_EQ(v["down_arrow_item"].get("enabled"), "false");
    EXPECT_EQ(v["up_arrow_item"].get("enabled"), "false");
    EXPECT_EQ(v["trailer_item"].get("enabled"), "true") << "the promo item is not locked";
    // Dress and hair both have ten items, so one loop covers the page that leaves and the page
    // that comes.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_FLOAT_EQ(x_of(v, thumb(dress, n)), waiting_x) << "the dress page went at once";
        EXPECT_FLOAT_EQ(x_of(v, thumb(hair, n)), waiting_x);
        // Just the four items of page one get a slide; the remaining six stay where they are with
        // no action.
        EXPECT_EQ(v[thumb(hair, n)].get("actions"), n <= 4 ? "1" : "0");
    }
    // The opening slide lasts 0.8 s, so at 0.4 s the item is midway between 900 and 727.476562, at
    // about 813.74.
    s.play("wait 0.4");
    EXPECT_NEAR(x_of(view(s), thumb(hair, 1)), (waiting_x + shown_x) / 2, 0.01) << "linear, half way";
    s.play("wait 0.4");
    expect_panel(view(s), hair, 1, 4);
    // At 60 frames a second the waits add up to 24 + 24 + 23 = 71 frames, one short of the 72 that
    // make 1.2 s. The single frame that follows must lift the lock.
    s.play("wait 0.383333");
    EXPECT_EQ(view(s)["down_arrow_item"].get("enabled"), "false") << "still locked after 1.18 s";
    s.play("frames 1");
    v = view(s);
    EXPECT_EQ(v["down_arrow_item"].get("enabled"), "true") << "unlocked at 1.2 s";
    EXPECT_EQ(v["up_arrow_item"].get("enabled"), "true");
}

// The two delays used lie on either side of the 1.2 s lock.
struct lock_case {
    double after;
    bool handled;
};

TEST(dressup_panel, a_touch_during_the_lock_is_lost_and_one_after_it_is_handled) {
    for (const lock_case c : {lock_case{1.1, false}, lock_case{1.3, true}}) {
        SCOPED_TRACE(c.after);
        dressup_scenario s;
        to_dressup(s);
        s.play(open(hair) + "\nwait " + std::to_string(c.after));
        const auto before = s.event_count();
        // The release is sent on its own, so that a touch ending can be told apart from a touch
        // beginning.
        s.play(open(necklace) + "\nup 67 559");
        if (c.handled) {
            expect_open_flag(view(s), necklace);
            EXPECT_EQ(s.timeline(before), (std::vector<std::string>{"effect:Button_Click.mp3"}))
                << "the layer is locked again at once: the touch's end is not seen";
        } else {
            EXPECT_EQ(s.timeline(before), std::vector<std::string>{}) << "not even the touch-ended log line";
            // This carries the clock from 1.1 s to 2.1 s, well past the unlock, so a touch that
            // had been stored would have taken effect by now.
            s.play("wait 1");
            expect_open_flag(view(s), hair);
            EXPECT_EQ(s.event_count(), before) << "not queued for later either";
        }
    }
}

TEST(dressup_panel, neither_the_layer_nor_the_arrows_respond_during_the_lock) {
    dressup_scenario s;
    to_dressup(s);
    s.play(open(hair));
    const auto before = s.event_count();
    // More, back, finish, a category, a thumbnail on the way in, and the down arrow.
    s.play("tap 580 876\ntap 67 880\ntap 708 880\n" + open(shoes) + "\ntap 780 671\n" + next_arrow);
    // An empty timeline shows that no click, scene change or other event came out of any of these
    // touches; the state checks below cover what makes no event.
    EXPECT_EQ(s.timeline(before), std::vector<std::string>{});
    const auto v = view(s);
    EXPECT_EQ(s.scene_name(), "\"dressup_section\"");
    expect_open_flag(v, hair);
    EXPECT_EQ(v.flag("panel_page"), 1);
    EXPECT_EQ(v.of_kind("particles").size(), 0U);
}

// Paging through a category and back, with where the arrows stand after each step.
struct page_step {
    // The page and arrow positions are expected right after the press, while first and last hold
    // only when the slide is over.
    const char* press;
    int page;
    int first, last;  // items on the panel once the slides end
    float down_x, up_x;
};

TEST(dressup_panel, the_arrows_page_through_three_pages_and_back) {
    // Page p shows items 4p - 3 to 4p, cut off at the count. The down arrow is parked at 7300 on
    // the last page and the up arrow at 7230 on the first; otherwise they stand at 723 and 730.
    const std::vector<page_step> ten = {{next_arrow, 2, 5, 8, 723, 730},
                                        {next_arrow, 3, 9, 10, 7300, 730},
                                        {prev_arrow, 2, 5, 8, 723, 730},
                                        {prev_arrow, 1, 1, 4, 723, 7230}};
    // Nine items still need three pages, the last with item 9 alone.
    const std::vector<page_step> nine = {{next_arrow, 2, 5, 8, 723, 730},
                                         {next_arrow, 3, 9, 9, 7300, 730},
                                         {prev_arrow, 2, 5, 8, 723, 730},
                                         {prev_arrow, 1, 1, 4, 723, 7230}};
    for (const auto& [c, steps] : {std::pair{necklace, ten}, std::pair{hair_net, nine}}) {
        SCOPED_TRACE(c.thumbs);
        dressup_scenario s;
        to_dressup(s);
        // Waiting 1.3 s outlasts the 1.2 s lock; without it the first arrow press would be lost.
        s.play(open(c) + "\nwait 1.3");
        int expected_clicks = 1;
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.press) + " to page " + std::to_string(step.page));
            s.play(step.press);
            ++expected_clicks;
            auto v = view(s);
            EXPECT_EQ(v.flag("panel_page"), step.page);
            EXPECT_FLOAT_EQ(x_of(v, "down_arrow_menu"), step.down_x);
            EXPECT_FLOAT_EQ(x_of(v, "up_arrow_menu"), step.up_x);
            EXPECT_EQ(v["down_arrow_item"].get("enabled"), "false");
            // Paging slides take 1.0 s, not the 0.8 s of opening a category, so the midpoint comes
            // at 0.5 s.
            s.play("wait 0.5");
            EXPECT_NEAR(x_of(view(s), thumb(c, step.first)), (waiting_x + shown_x) / 2, 0.01) << "1.0 s slides";
            s.play("wait 0.5");
            v = view(s);
            expect_panel(v, c, step.first, step.last);
            expect_open_flag(v, c);
            // With the two half seconds above this makes 1.2 s, the moment the lock ends, so the
            // next press is accepted.
            s.play("wait 0.2");
        }
        EXPECT_EQ(clicks(s), expected_clicks);
    }
}

TEST(dressup_panel, the_last_page_fills_only_its_first_rows) {
    // Two full pages hold 8 items, leaving 2 of the 10 dresses and 1 of the 9 hair nets.
    for (const auto& [c, rows] : {std::pair{dress, 2}, std::pair{hair_net, 1}}) {
        SCOPED_TRACE(c.thumbs);
        dressup_scenario s;
        to_dressup(s);
        s.play(open(c) + "\nwait 1.3\n" + next_arrow + "\nwait 1.3\n" + next_arrow + "\nwait 1.3");
        const auto v = view(s);
        std::vector<float> on_panel;
        // Collects by position from all nodes and not by expected name, so a leftover from any
        // category would add a height to the list and fail the comparison.
        for (const auto& n : v.all) {
            if (n.get("kind") == "\"sprite\"" && n.get("name").find("_thumbs[") != std::string::npos &&
                n.number("x") < 768) {
                on_panel.push_back(static_cast<float>(n.number("y")));
            }
        }
        EXPECT_EQ(on_panel, std::vector<float>(row_y, row_y + rows));
    }
}

TEST(dressup_panel, reopening_the_open_category_starts_it_again_from_page_one) {
    dressup_scenario s;
    to_dressup(s);
    // Moves to page 2 first, so that the reset of the page, the arrows and items 5 to 8 can be
    // seen.
    s.play(open(earring) + "\nwait 1.3\n" + next_arrow + "\nwait 1.3");
    ASSERT_EQ(view(s).flag("panel_page"), 2);
    s.play(open(earring));
    auto v = view(s);
    EXPECT_EQ(v.flag("panel_page"), 1);
    expect_open_flag(v, earring);
    EXPECT_FLOAT_EQ(x_of(v, "up_arrow_menu"), 7230);
    EXPECT_FLOAT_EQ(x_of(v, "down_arrow_menu"), 723);
    // Nothing is on the panel at this instant: the old page has gone without a slide and the new
    // one has yet to move.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_FLOAT_EQ(x_of(v, thumb(earring, n)), waiting_x) << "items 5 to 8 left at once, 1 to 4 start outside";
        EXPECT_EQ(v[thumb(earring, n)].get("actions"), n <= 4 ? "1" : "0");
    }
    s.play("wait 0.8");
    expect_panel(view(s), earring, 1, 4);
}

TEST(dressup_panel, another_category_from_page_three_clears_the_old_items_at_once) {
    dressup_scenario s;
    to_dressup(s);
    // Ends on page 3, where items 9 and 10 are on the panel and the down arrow is parked at 7300.
    s.play(open(shoes) + "\nwait 1.3\n" + next_arrow + "\nwait 1.3\n" + next_arrow + "\nwait 1.3");
    ASSERT_EQ(view(s).flag("panel_page"), 3);
    s.play(open(dress));
    auto v = view(s);
    EXPECT_FLOAT_EQ(x_of(v, thumb(shoes, 9)), waiting_x);
    EXPECT_FLOAT_EQ(x_of(v, thumb(shoes, 10)), waiting_x);
    EXPECT_EQ(v[thumb(shoes, 9)].get("actions"), "0") << "no slide";
    EXPECT_EQ(v.flag("panel_page"), 1);
    EXPECT_FLOAT_EQ(x_of(v, "down_arrow_menu"), 723) << "back from 7300";
    EXPECT_FLOAT_EQ(x_of(v, "up_arrow_menu"), 7230);
    s.play("wait 0.8");
    v = view(s);
    expect_panel(v, dress, 1, 4);
    expect_open_flag(v, dress);
}

TEST(dressup_panel, the_flowers_have_one_page_and_no_arrows) {
    dressup_scenario s;
    to_dressup(s);
    // Starting from page 2 of the hair, both arrows are on the screen, so the flowers have to move
    // both away.
    s.play(open(hair) + "\nwait 1.3\n" + next_arrow + "\nwait 1.3\n" + open(flower));
    auto v = view(s);
    EXPECT_EQ(v.flag("panel_page"), 0);
    expect_open_flag(v, flower);
    // The flowers park the down arrow at 7230, not at the 7300 used on a last page.
    EXPECT_FLOAT_EQ(x_of(v, "down_arrow_menu"), 7230);
    EXPECT_FLOAT_EQ(x_of(v, "up_arrow_menu"), 7230);
    s.play("wait 1.3");
    v = view(s);
    expect_panel(v, flower, 1, 4);
    const int before = clicks(s);
    // The 1.3 s wait has already outlived the lock, so silence here is down to the arrows' absence
    // and not to locked input.
    s.play(std::string(next_arrow) + "\n" + prev_arrow);
    EXPECT_EQ(clicks(s), before) << "both arrows are off the screen";
    // Leaving the flowers must bring back page numbering and the down arrow for a category that
    // has pages.
    s.play(open(necklace) + "\nwait 1.3");
    v = view(s);
    expect_panel(v, necklace, 1, 4);
    EXPECT_EQ(v.flag("panel_page"), 1);
    EXPECT_FLOAT_EQ(x_of(v, "down_arrow_menu"), 723);
}

}  // namespace
}  // namespace salon::testing
