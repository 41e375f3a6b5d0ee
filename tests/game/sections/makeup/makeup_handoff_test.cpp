// Leaving the makeup screen: the next-section button hands the chosen families over to the shared
// selections in its order with its log lines, choices count when made, not when applied; the back
// button and the back key leave the selections alone.

#include "makeup_run.h"

#include "common/shared_selections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace salon::testing {
namespace {

// Plays the makeup screen in scripted runs, leaves it by the next button, the back button or the
// back key, or taps the more button, and then checks the scene name, the pass_ globals, the log
// lines, the sounds and the face images. Where the hand-off's own events matter, the event count
// is noted just before the next button is touched, so that reading the timeline from there shows
// only what followed. No test strokes the face with a tool, so the values handed over come from
// the choice alone.
constexpr double next_x = 708;
constexpr double next_y = 880;

// Walks the events from index from onward, keeps the log ones and cuts their four-character
// prefix, so log:blush for dressup=1 comes back as blush for dressup=1. Lines holding x==> are
// dropped, which lets the tests compare the whole list exactly.
std::vector<std::string> logs_from(const makeup_run& m, std::size_t from) {
    std::vector<std::string> out;
    for (const auto& e : m.s().timeline(from)) {
        if (e.starts_with("log:") && e.find("x==>") == std::string::npos)
            out.push_back(e.substr(4));
    }
    return out;
}

TEST(makeup_handoff, nothing_chosen_leaves_the_start_values_and_logs_nothing) {
    makeup_run m;
    const auto from = m.s().event_count();
    m.tap(next_x, next_y);
    EXPECT_EQ(m.s().scene_name(), "\"dressup_section\"");
    EXPECT_TRUE(logs_from(m, from).empty());
    // These are the numbers of the images the makeup face starts with: 11 for blush, eye shadow
    // and eyelash, 1 for eye-liner and lips, 10 for eyebrow. The eye-liner's number is the one in
    // pass_eyelansh_count.
    EXPECT_EQ(m.global("pass_blush_count"), 11);
    EXPECT_EQ(m.global("pass_eyeshadow_count"), 11);
    EXPECT_EQ(m.global("pass_eyelash_count"), 11);
    EXPECT_EQ(m.global("pass_eyelansh_count"), 1);
    EXPECT_EQ(m.global("pass_lipstic_count"), 1);
    EXPECT_EQ(m.global("pass_eyebrow_count"), 10);
    // The scene has changed by now, so these are the dress-up face's layers, showing the images
    // that the start numbers pick.
    EXPECT_EQ(m.image("blush_layer"), "\"Blush_Use (11).png\"");
    EXPECT_EQ(m.image("eyebrow_layer"), "\"Eye_Brow_Use_(10).png\"");
}

TEST(makeup_handoff, a_choice_never_applied_is_handed_over) {
    makeup_run m;
    m.open("eyelash");
    m.frames(1);
    m.tap_item(4);
    const auto from = m.s().event_count();
    // Only the press is sent, with no frame after it, so the makeup face can still be read before
    // the dress-up scene replaces it.
    m.down(next_x, next_y);
    EXPECT_EQ(m.image("eyelash_layer"), "\"Eye_Lash_Use (11).png\"") << "this face never showed it";
    m.play("frames 1");
    EXPECT_EQ(m.global("pass_eyelash_count"), 4);
    // The whole list is compared, so this also shows that the families left alone log nothing.
    EXPECT_EQ(logs_from(m, from), (std::vector<std::string>{"eyelash for dressup=4"}));
    EXPECT_EQ(m.s().scene_name(), "\"dressup_section\"");
    EXPECT_EQ(m.global("pass_eyelash_count"), 4);
    EXPECT_EQ(m.global("pass_blush_count"), 11);
}

TEST(makeup_handoff, every_family_in_the_handoff_order_then_the_click_and_the_dressup_scene) {
    makeup_run m;
    // The eye-liner panel is open from the start, so its third row can be tapped without opening a
    // family first.
    m.tap(shown_x, row_y(3));  // eye-liner 3, at once
    struct pick {
        const char* family;
        int item;
    };
    // The picking order differs from the hand-off order, and the five logged families get five
    // different numbers, so a line out of order or a swapped value fails the comparison below.
    for (const pick p : {pick{"eyelash", 5}, pick{"eye_shadow", 2}, pick{"lips", 4}, pick{"blush", 1}}) {
        m.open(p.family);
        m.frames(1);
        m.tap_item(p.item);
    }
    m.open("eyebrow");
    m.frames(1);
    // Eyebrow items 1 to 5 open in a column of their own, so the tap takes its place from there;
    // index 1 is item 2.
    m.tap(eyebrow_x, eyebrow_rows_y[1]);  // eyebrow 2, never applied
    const auto from = m.s().event_count();
    m.down(next_x, next_y);
    // The eyebrow choice has no line here, although its global does become 2 below. No frame has
    // been played since the press, so the press alone must produce the lines.
    EXPECT_EQ(logs_from(m, from),
              (std::vector<std::string>{"blush for dressup=1", "shadow for dressup=2", "eyelash for dressup=5",
                                        "lansh for dressup=3", "lipstic for dressup=4"}));
    std::vector<std::string> heard;  // what the hand-off said and played, without the new screen's warnings
    for (const auto& e : m.s().timeline(from)) {
        if (!e.starts_with("warning:"))
            heard.push_back(e);
    }
    // Calling back() on an empty vector is undefined, so an empty list has to end the test here.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "effect:Button_Click.mp3") << "the click after the lines";
    m.play("frames 1");
    EXPECT_EQ(m.s().scene_name(), "\"dressup_section\"");
    const auto globals = split_json_object(m.s().screen()["globals"]);
    EXPECT_EQ(globals.at("pass_blush_count"), "1");
    EXPECT_EQ(globals.at("pass_eyeshadow_count"), "2");
    EXPECT_EQ(globals.at("pass_eyelash_count"), "5");
    EXPECT_EQ(globals.at("pass_eyelansh_count"), "3");
    EXPECT_EQ(globals.at("pass_lipstic_count"), "4");
    EXPECT_EQ(globals.at("pass_eyebrow_count"), "2");
    // The dress-up face shows the images the hand-off named.
    constexpr struct {
        const char* layer;
        const char* image;
    } worn[] = {
        {"blush_layer", "Blush_Use (1).png"},      {"eye_shadow_layer", "Eye_Shadow_Use (2).png"},
        {"eyelash_layer", "Eye_Lash_Use (5).png"}, {"eyeliner_layer", "Eye_Lance_Use (3).png"},
        {"lips_layer", "Lips_Use (4).png"},        {"eyebrow_layer", "Eye_Brow_Use_(2).png"},
    };
    // The image comes back as a JSON string with its quotation marks, so the expected name gets
    // them too.
    for (const auto& w : worn) EXPECT_EQ(m.image(w.layer), std::string("\"") + w.image + "\"") << w.layer;
}

TEST(makeup_handoff, back_leads_to_the_makeover_and_the_back_key_to_the_hub_without_writing) {
    // One way out: the script line that takes it, the scene it leads to, and whether it plays the
    // button click.
    struct exit_row {
        const char* script;
        const char* scene;
        bool click;
    };
    constexpr exit_row exits[] = {{"tap 60 880", "makeover_section", true}, {"back", "level_screen", false}};
    for (const auto& row : exits) {
        SCOPED_TRACE(row.script);
        makeup_run m;
        m.open("lips");
        m.frames(1);
        m.tap_item(4);
        // Counted after the panel is open and the item chosen, because a family button clicks too;
        // the difference is then the exit's own click.
        const auto clicks = m.count("effect", "Button_Click.mp3");
        m.play(std::string(row.script) + "\nframes 1");
        EXPECT_EQ(m.s().scene_name(), std::string("\"") + row.scene + "\"");
        EXPECT_EQ(m.count("effect", "Button_Click.mp3"), clicks + (row.click ? 1 : 0));
        // Item 4 was chosen, yet the start value 1 is still there, because neither of these exits
        // hands anything over.
        EXPECT_EQ(m.global("pass_lipstic_count"), 1);
    }
}

// Each game carries its own choices: two games in one process, one hands over an eyelash, the other
// nothing, and each dress-up face shows its own.
TEST(makeup_handoff, two_games_in_one_process_do_not_share_a_choice) {
    makeup_run chose;
    makeup_run other;
    chose.open("eyelash");
    chose.frames(1);
    chose.tap_item(4);
    chose.tap(next_x, next_y);
    ASSERT_EQ(chose.s().scene_name(), "\"dressup_section\"");
    EXPECT_EQ(chose.global("pass_eyelash_count"), 4);
    EXPECT_EQ(other.global("pass_eyelash_count"), 11) << "the other game's makeup screen is still open";
    other.tap(next_x, next_y);
    ASSERT_EQ(other.s().scene_name(), "\"dressup_section\"");
    EXPECT_EQ(other.global("pass_eyelash_count"), 11);
    // Both faces are read only after both games have handed over and played on, so a value held in
    // common would make one of the two images wrong.
    other.play("wait 0.5");
    chose.play("wait 0.5");
    EXPECT_EQ(other.image("eyelash_layer"), "\"Eye_Lash_Use (11).png\"");
    EXPECT_EQ(chose.image("eyelash_layer"), "\"Eye_Lash_Use (4).png\"");
}

TEST(makeup_handoff, more_sends_the_more_games_command) {
    makeup_run m;
    m.tap(58, 600);
    // The size is asserted first because the next line reads index 1, the event this tap adds.
    ASSERT_EQ(m.s().events("open_url").size(), 2U);  // the hub's advertisement request came first
    EXPECT_EQ(m.s().events("open_url")[1].text("text"), "Chartboost_othergames");
    EXPECT_EQ(m.s().scene_name(), "\"makeup_section\"");
}

}  // namespace
}  // namespace salon::testing
