// Touches on the dress-up screen: choosing items with their star bursts, the finale, and the ways
// out.

#include "dressup_scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace salon::testing {
namespace {

// Row centres from top to bottom, four thumbnails to a page: item n stands on page (n - 1) / 4 +
// 1, in row (n - 1) % 4 + 1, so item 6 is page 2, row 2.
constexpr float row_y[] = {671.716309F, 526.048096F, 396.157043F, 277.504425F};
constexpr const char* next_arrow = "down 723 165";

// Rows count from 1 to 4, as the tests speak of them; row_y counts from 0, and any other row would
// read outside it.
std::string tap_row(int row) { return "tap 727.5 " + std::to_string(row_y[row - 1]); }

// `from` is an event_count() taken before the input under test, so sounds played on the way to the
// screen stay out. Entries of other kinds are dropped and the 7 characters of "effect:" cut off,
// which leaves file names in the order played.
std::vector<std::string> effects(const scenario& s, std::size_t from) {
    std::vector<std::string> out;
    for (const auto& e : s.timeline(from)) {
        if (e.rfind("effect:", 0) == 0)
            out.push_back(e.substr(7));
    }
    return out;
}

// Index in draw order of the node named `name`.
std::ptrdiff_t place(const std::vector<std::string>& order, const std::string& name) {
    // A missing name gives order.size(), one past the last index, and a repeated name gives its
    // first place.
    return std::find(order.begin(), order.end(), name) - order.begin();
}

TEST(dressup_touch, a_thumbnail_on_page_two_puts_its_item_on_with_a_star_burst) {
    dressup_scenario s;
    to_dressup(s);
    s.play("down 67 449\nwait 1.3\n" + std::string(next_arrow) + "\nwait 1.3");
    // The node is copied on purpose: view(s) is a temporary, and its operator[] returns a
    // reference into it that would dangle after this statement.
    const auto before_layer = view(s)["earring_layer"];
    const auto before = s.event_count();
    s.play(tap_row(2));  // item 6
    const auto v = view(s);
    EXPECT_EQ(effects(s, before), std::vector<std::string>{"Change_Sound.mp3"});
    const auto& layer = v["earring_layer"];
    EXPECT_EQ(layer.get("image"), "\"Earing-Use (6).png\"");
    // The fields are compared as the dump's text, so they must match to the last digit written,
    // with no float tolerance.
    for (const char* f : {"x", "y", "width", "height", "scale_x", "z"}) {
        EXPECT_EQ(layer.get(f), before_layer.get(f)) << f << " is kept";
    }
    const auto bursts = v.of_kind("particles");
    ASSERT_EQ(bursts.size(), 1U);
    EXPECT_EQ(bursts[0].get("file"), "\"star.plist\"");
    EXPECT_EQ(bursts[0].get("x"), layer.get("x"));
    EXPECT_EQ(bursts[0].get("y"), layer.get("y"));
    EXPECT_EQ(bursts[0].number("scale_x"), 1);
    EXPECT_EQ(bursts[0].number("z"), 0);
    // Drawn over the thumbnails, under what she wears.
    std::vector<std::string> order;
    // layer_children() would not do here, since it gives names alone and the burst has to be
    // recognised by its kind.
    for (const auto& n : v.all) {
        if (n.get("depth") == "2")
            order.push_back(n.get("kind") == "\"particles\"" ? "burst" : scene_view::unquote(n.get("name")));
    }
    // Thumbnail indices start at 0, so flower_thumbs[3] is the fourth and last flower. The burst
    // must be its direct neighbour on one side and shoes_layer's on the other.
    EXPECT_EQ(place(order, "burst"), place(order, "flower_thumbs[3]") + 1);
    EXPECT_EQ(place(order, "shoes_layer"), place(order, "burst") + 1);
}

TEST(dressup_touch, a_burst_emits_for_half_a_second_and_then_goes) {
    // The fixture's star.plist stops after 0.2 s and its stars live 0.6 s: alone it would be gone by
    // 0.8 s; emitting for 0.5 s its last stars die at 1.1 s.
    dressup_scenario s;
    to_dressup(s);
    // 0.93 s lies between the two possible ends, 0.8 s and 1.1 s, so a burst still present proves
    // the longer emission. The further 0.3 s leads to about 1.23 s, past the last star's death.
    s.play(tap_row(1) + "\nwait 0.933333");
    EXPECT_EQ(view(s).of_kind("particles").size(), 1U) << "still emitting after 0.2 s";
    s.play("wait 0.3");
    EXPECT_EQ(view(s).of_kind("particles").size(), 0U) << "finished bursts are removed";
}

TEST(dressup_touch, choosing_the_worn_item_again_changes_nothing_but_plays_and_bursts_again) {
    dressup_scenario s;
    to_dressup(s);
    const auto before = s.event_count();
    // There is no wait between the taps, so the first burst is still alive when the second starts
    // and both can be counted.
    s.play(tap_row(1) + "\n" + tap_row(1));
    const auto v = view(s);
    EXPECT_EQ(effects(s, before), (std::vector<std::string>{"Change_Sound.mp3", "Change_Sound.mp3"}));
    EXPECT_EQ(v["dress_layer"].get("image"), "\"Dress_Use (1).png\"");
    EXPECT_EQ(v.of_kind("particles").size(), 2U);
    EXPECT_EQ(v.flag("panel_page"), 1) << "choosing does not lock or page";
}

TEST(dressup_touch, the_shoes_chosen_are_the_picture_touched) {
    dressup_scenario s;
    to_dressup(s);
    s.play("down 67 338\nwait 1.3\n" + tap_row(3));
    auto v = view(s);
    EXPECT_EQ(v["shoes_layer"].get("image"), v["shoes_thumbs[2]"].get("image"));
    EXPECT_EQ(v["shoes_layer"].get("image"), "\"Shoes_Use_(3).png\"");
    // Two pages on from page 1 is page 3, whose row 2 holds item 4 * 2 + 2 = 10, index 9 among the
    // thumbnails.
    s.play(std::string(next_arrow) + "\nwait 1.3\n" + next_arrow + "\nwait 1.3\n" + tap_row(2));
    v = view(s);
    EXPECT_EQ(v["shoes_layer"].get("image"), v["shoes_thumbs[9]"].get("image"));
}

TEST(dressup_touch, a_worn_layer_keeps_the_rectangle_it_was_made_with) {
    // Dress 2 is drawn larger than the dress she wears on entry: only that dress's rectangle shows.
    const pixel_size worn = painted_size("Dress_Use (1).png");
    // The adjustment runs after the whole pack has been written, so this larger picture replaces
    // the Dress 2 already there. The empty first argument keeps the default colour.
    dressup_scenario s(
        {}, [&](fixture_pack& p) { write_png(p.dir() / "Dress_Use (2).png", worn.width + 68, worn.height + 60); });
    to_dressup(s);
    s.play(tap_row(2));
    const auto v = view(s);
    const auto& dress = v["dress_layer"];
    EXPECT_EQ(dress.get("image"), "\"Dress_Use (2).png\"");
    EXPECT_EQ(dress.number("width"), worn.width);
    EXPECT_EQ(dress.number("height"), worn.height);
}

TEST(dressup_touch, one_touch_in_two_boxes_sets_off_both_in_order) {
    // A wide More reaches over the finish button.
    dressup_scenario s({}, [](fixture_pack& p) { write_png(p.dir() / "More (1).png", 300, 100); });
    to_dressup(s);
    const auto before = s.event_count();
    s.play("down 700 878");
    const auto t = s.timeline(before);
    // The timeline is compared whole, so an extra event would fail too: More's click and link come
    // first, then the finale's cheer and click.
    EXPECT_EQ(t, (std::vector<std::string>{"effect:Button_Click.mp3", "open_url:Chartboost_othergames",
                                           "effect:ohwow.mp3", "effect:Button_Click.mp3"}));
    // Page 0 shows that the finale really ran, since it sets the screen's state to zero.
    EXPECT_EQ(view(s).flag("panel_page"), 0);
}

TEST(dressup_touch, the_finale_clears_everything_but_the_girl_more_done_and_the_promo_item) {
    dressup_scenario s;
    to_dressup(s);
    // Page 2, row 1 is hair style 5. The last wait outlives that item's own burst, which is gone
    // after 1.1 s, so the single burst counted below can be nothing but the shower.
    s.play("down 67 669\nwait 1.3\n" + std::string(next_arrow) + "\nwait 1.3\n" + tap_row(1) + "\nwait 1.5");
    const auto before = s.event_count();
    s.play("down 708 880");
    EXPECT_EQ(effects(s, before), (std::vector<std::string>{"ohwow.mp3", "Button_Click.mp3"}));
    auto v = view(s);
    for (const auto& [name, value] : v.state) EXPECT_EQ(value, "0") << name;
    EXPECT_FLOAT_EQ(static_cast<float>(v["done_button"].number("x")), 67);
    EXPECT_FLOAT_EQ(static_cast<float>(v["done_button"].number("y")), 854);
    for (const char* n :
         {"shoes_button", "flower_button", "hair_net_button", "necklace_button", "hair_button", "earring_button",
          "dress_button", "panel_sprite", "down_arrow_menu", "up_arrow_menu", "finish_button", "back_button"}) {
        EXPECT_EQ(v[n].number("x"), 20000) << n;
        EXPECT_EQ(v[n].number("y"), 20000) << n;
    }
    int thumbs = 0;
    for (const auto& n : v.all) {
        // Thumbnails are parked at x 200000, not at the 20000 of the buttons, and are found by
        // name so that none is missed. The count guards against a loop that matches nothing: five
        // categories of 10, 9 hair nets and 4 flowers make 63.
        if (n.get("name").find("_thumbs[") != std::string::npos) {
            ++thumbs;
            EXPECT_EQ(n.number("x"), 200000) << n.get("name");
            EXPECT_EQ(n.number("y"), 20000) << n.get("name");
        }
    }
    EXPECT_EQ(thumbs, 63);
    EXPECT_EQ(v["hair_layer"].get("image"), "\"Hair_Up_Use (5).png\"") << "she keeps what she chose";
    const auto bursts = v.of_kind("particles");
    ASSERT_EQ(bursts.size(), 1U);
    EXPECT_EQ(bursts[0].get("file"), "\"fullscreen_star.plist\"");
    EXPECT_EQ(bursts[0].number("x"), 384);
    EXPECT_EQ(bursts[0].number("y"), 512);
    const auto order = v.layer_children();
    // The shower has no member name, so it appears in the order as an empty string.
    EXPECT_EQ(order[place(order, "shoes_layer") - 1], "") << "the shower is drawn under what she wears";

    // Where the buttons, thumbnails and arrows were, nothing answers any more (Done covers the top of
    // the back button's place).
    const auto quiet = s.event_count();
    s.play(
        "tap 708 880\ntap 67 915\ntap 67 778\ntap 67 669\ntap 67 559\ntap 67 449\ntap 67 338\ntap 67 228\n"
        "tap 67 116\n" +
        tap_row(1) + "\n" + tap_row(2) + "\n" + tap_row(3) + "\n" + tap_row(4) + "\ntap 723 165\ntap 730 795");
    // A touch may still leave log lines; a sound, a link or any other kind of event fails here.
    for (const auto& e : s.timeline(quiet)) EXPECT_EQ(e.rfind("log:", 0), 0U) << e;
    EXPECT_EQ(view(s).of_kind("particles").size(), 1U);
    // Cut to the 0.5 s of an item's burst, the shower would be gone after 0.5 + 1.5 = 2 s. Still
    // being there after 2.8 s shows that it was not shortened.
    s.play("wait 2.8");
    EXPECT_EQ(view(s).of_kind("particles").size(), 1U) << "the shower keeps its file's 3 s";
    EXPECT_FLOAT_EQ(static_cast<float>(view(s)["trailer_menu"].number("x")), 676);
    s.play("tap 580 876");
    EXPECT_EQ(s.events("open_url").back().text("text"), "Chartboost_othergames");
    const auto done = s.event_count();
    // The extra frame lets the change of scene take effect before the scene's name is read.
    s.play("tap 67 854\nframes 1");
    EXPECT_EQ(effects(s, done), std::vector<std::string>{"Button_Click.mp3"});
    EXPECT_EQ(s.scene_name(), "\"HelloWorld\"");
}

TEST(dressup_touch, back_leads_to_the_makeup_section_and_the_back_key_to_the_hub) {
    struct way_out {
        const char* input;
        const char* scene;
        bool click;
    };
    // Each way out gets a scenario of its own, because taking one leaves the screen. The button
    // clicks, while the back key is silent.
    for (const auto& w : {way_out{"tap 67 880", "makeup_section", true}, way_out{"back", "level_screen", false}}) {
        SCOPED_TRACE(w.input);
        dressup_scenario s;
        to_dressup(s);  // from the hub, not from the makeup section
        s.play("wait 1.3");
        const auto before = s.event_count();
        s.play(std::string(w.input) + "\nframes 1");
        EXPECT_EQ(s.scene_name(), quoted(w.scene));
        EXPECT_EQ(effects(s, before).size(), w.click ? 1U : 0U);
    }
}

TEST(dressup_touch, done_waits_off_screen_until_the_finale) {
    dressup_scenario s;
    to_dressup(s);
    // The finale test finds Done at x 67; until then it waits far to the right of the screen, so
    // the tap below must leave the scene as it is.
    EXPECT_EQ(view(s)["done_button"].number("x"), 6700);
    s.play("wait 1.3\ntap 67 820\nframes 1");  // where Done will stand, below the back button
    EXPECT_EQ(s.scene_name(), "\"dressup_section\"");
}

}  // namespace
}  // namespace salon::testing
