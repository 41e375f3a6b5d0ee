// The monkey on every screen, and the checks it relies on: the state rules, the trace contract,
// the JSON reader and the shrinking of a failing run to a short replay.

#include "common/design_space.h"
#include "json_line.h"
#include "monkey.h"
#include "shrink.h"

#include <engine/menu.h>
#include <engine/scene.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>

namespace {

using namespace salon::monkey;

// The seed is read from MONKEY_SEED as a decimal number, so a failing run can be set up again with
// the seed it printed. Unset gives 1. Text that does not start with a number gives 0, because
// strtoull then converts nothing.
std::uint64_t seed_from_environment() {
    const char* s = std::getenv("MONKEY_SEED");
    return s == nullptr ? 1 : std::strtoull(s, nullptr, 10);
}

// --- every screen -----------------------------------------------------------------------------

class monkey_on : public ::testing::TestWithParam<std::string_view> {};

// Runs the monkey against one screen class, taken from the test parameter, and prints the summary
// before looking at the result, so a passing run leaves its seed and counts in the log too.
TEST_P(monkey_on, keeps_every_invariant) {
    monkey_options opts;
    opts.assets = SALON_ASSET_DIR;
    opts.screen = GetParam();
    opts.seed = seed_from_environment();
    opts.events = SALON_MONKEY_EVENTS;
    const monkey_report report = run_monkey(opts);
    std::cout << "monkey: " << opts.screen << " seed " << opts.seed << ": " << report.events << " commands there, "
              << report.all_events << " in all, " << report.frames << " frames, " << report.episodes << " games\n"
              << "  seen: " << seen_ranges(report) << "\n";
    if (report.fault) {
        // For the screen lodingscreen and seed 7 this is monkey-lodingscreen-7.txt in the working
        // directory. With both parts in the name, tests of different screens do not overwrite each
        // other's replay.
        const std::string file = "monkey-" + opts.screen + "-" + std::to_string(opts.seed) + ".txt";
        // The temporary stream is closed at the end of this statement, so the script is written
        // out before FAIL leaves the test. The failure message repeats the script, which keeps the
        // replay readable where just the log survives.
        std::ofstream(file) << replay_script(report, opts);
        FAIL() << "seed " << opts.seed << " breaks \"" << report.fault->check << "\": " << report.fault->detail
               << "\nreplay (" << report.replay.size() << " of " << report.original.size() << " commands) in " << file
               << ":\n"
               << replay_script(report, opts);
    }
    // Reached only without a fault, since FAIL returns. It stops a run from passing merely because
    // it spent too few commands on the screen under test; commands given on the way there count in
    // all_events instead.
    EXPECT_GE(report.events, opts.events);
}

// GoogleTest builds the test names from these strings, so the entries of screen_classes must be
// unique, not empty, and made of letters, digits and underscores. The generator has to return a
// std::string, hence the copy from the view.
INSTANTIATE_TEST_SUITE_P(every_screen, monkey_on, ::testing::ValuesIn(screen_classes),
                         [](const ::testing::TestParamInfo<std::string_view>& p) { return std::string(p.param); });

// A fault planted where the monkey will find it: leaving the loading screen for the title. The run
// must stop there and come back with a short script that, read as the salon program reads it,
// breaks the same rule.
TEST(monkey, finds_a_planted_fault_and_writes_a_short_replay) {
    monkey_options opts;
    opts.assets = SALON_ASSET_DIR;
    opts.screen = "lodingscreen";
    // Fixed here instead of read from the environment, so the length limits below do not shift
    // with MONKEY_SEED.
    opts.seed = 7;
    opts.events = 5000;
    opts.shrink_budget = 80;
    // An extra rule of the run: a violation means the rule is broken, nullopt that it holds. With
    // no running layer there is nothing to judge, so that case holds as well.
    opts.extra = [](const salon::driver::headless_driver& d) -> std::optional<violation> {
        // The rule gets a const driver, and the cast lets it call library() on it. It must stay a
        // pure reader: a rule that changed the game would disturb the very run it watches.
        const engine::layer* l = running_layer(const_cast<salon::driver::headless_driver&>(d).library().director());
        if (l != nullptr && l->class_name() == "HelloWorld") {
            return violation{"planted: the title is never entered", "it was"};
        }
        return std::nullopt;
    };
    const monkey_report report = run_monkey(opts);
    // An ASSERT and not an EXPECT, because the lines below dereference the fault.
    ASSERT_TRUE(report.fault.has_value());
    EXPECT_EQ(report.fault->check, "planted: the title is never entered");
    // Frames until Play has come in, and a tap on it.
    EXPECT_LE(report.replay.size(), 3U) << replay_script(report, opts);
    // Compares with the commands before shrinking. Strictly less shows that the shrinking removed
    // something, which the fixed limit of 3 alone would not show for a run that was short to begin
    // with.
    EXPECT_LT(report.replay.size(), report.original.size());

    // The way back: the report becomes text, the text becomes commands, and the commands are
    // played again. This covers the writer and the parser together, as a person using the saved
    // file would.
    std::istringstream text(replay_script(report, opts));
    const auto parsed = salon::driver::parse_script(text);
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->reason;
    EXPECT_EQ(parsed.commands.size(), report.replay.size());
    // The same opts go in again because they carry the planted rule. A replay without it would
    // have nothing to break, and the next assertion would fail.
    const auto again = replay(parsed.commands, opts);
    ASSERT_TRUE(again.fault.has_value());
    EXPECT_EQ(again.fault->check, report.fault->check);
}

// The background check can only fail if the digest sees a frame's work: on the title screen, whose
// sprites are still sliding in, a frame changes it; in the background none does.
// --- the tool hand ---------------------------------------------------------------------------

// Plays from launch into the makeover screen.
constexpr const char* to_makeover =
    "wait 12.6\ntap 657 405\nwait 0.983333\ndown 590 397\nwait 0.516667\nup 590 397\nwait 1.483333\n"
    "tap 192 773\nframes 1\n";

// One recorded play. `what` labels the row in failure output, and `rule` is printed as a hint but
// not compared with the check that broke.
struct hand_fault {
    const char* what;
    const char* lines;  // after the way into the makeover
    const char* rule;   // the check that a game with the fault breaks
};

// The times and design positions belong to the makeover as to_makeover leaves it, so a change to
// that path can make a row miss its target without failing. In the third row finger 0 goes down at
// 640,100, then finger 1 goes down and up at 250,800 while finger 0 still holds; the 30 frames
// after that give the rules time to see the result.
const hand_fault hand_faults[] = {
    {"a cancel mid-drag", "down 640 100\nframes 1\nmove 400 500\ntouch cancelled 400 500\nframes 60",
     "a tool is armed only while a touch holds it or during its put-back"},
    {"a move during the put-back", "tap 640 100\ndown 250 800\nmove 400 500\nframes 30\nup 400 500",
     "a jet is parked while none of its tools is out"},
    {"a second finger's lift", "touch began 0:640,100\ntouch began 1:250,800\ntouch ended 1:250,800\nframes 30",
     "a tool stays with the finger that took it while it is down"},
    {"the back key and the shower button in one step", "back\ndown 640 100\nframes 2\nup 640 100",
     "no looping effect outlives the screen that started it"},
    {"two scene changes in one step", "back\ntap 60 854\nframes 2", "one screen is built for each scene change"},
};

// Expects every play to pass all the rules that replay applies, not just the one named in its row.
// Each row is played from launch, so no row depends on what an earlier one did.
TEST(hand_rules, hold_on_the_plays_that_broke_them) {
    run_options opts;
    opts.assets = SALON_ASSET_DIR;
    for (const auto& f : hand_faults) {
        SCOPED_TRACE(f.what);
        // to_makeover ends with a newline, so the row's first line starts a command of its own.
        // The std::string has to come first, as two plain character pointers cannot be added.
        std::istringstream text(std::string(to_makeover) + f.lines);
        const auto parsed = salon::driver::parse_script(text);
        ASSERT_FALSE(parsed.error.has_value());
        const auto r = replay(parsed.commands, opts);
        // GoogleTest evaluates the streamed message only when the expectation fails, so the fault
        // is not dereferenced while it is empty.
        EXPECT_FALSE(r.fault.has_value())
            << r.fault->check << ": " << r.fault->detail << " (the rule for this play is " << f.rule << ")";
    }
}

// Takes the digest before and after a frame in two states of the game. The first half shows that
// the digest can change at all; without it, the equality in the second half would also hold for a
// digest that was constant.
TEST(monkey, the_scene_digest_sees_a_frame_only_while_the_game_runs) {
    run_options opts;
    opts.assets = SALON_ASSET_DIR;
    session s(opts);
    std::istringstream text("wait 12.6\ntap 657 405\nframes 2\n");
    // The parse result stays alive for the whole loop because `commands` is a data member of it. A
    // returned value is one fault at most, so an empty one means the command was played with no
    // rule broken.
    for (const auto& c : salon::driver::parse_script(text).commands) ASSERT_FALSE(s.play(c).has_value());
    ASSERT_EQ(s.screen(), "HelloWorld");
    // Held by reference, so the digests below are taken from the live director and follow each
    // command played.
    const auto& dir = s.game().library().director();
    salon::driver::command one;
    one.what = salon::driver::command::verb::frames;
    one.count = 1;
    const auto moving = scene_digest(dir);
    ASSERT_FALSE(s.play(one).has_value());
    EXPECT_NE(scene_digest(dir), moving);
    salon::driver::command pause;
    pause.what = salon::driver::command::verb::pause;
    ASSERT_FALSE(s.play(pause).has_value());
    // Taken after the pause command and not before it, so that a change made by pausing itself is
    // not mistaken for a frame's work.
    const auto still = scene_digest(dir);
    // Thirty frames instead of one, so that work done just now and then in the background would
    // show as well.
    one.count = 30;
    EXPECT_FALSE(s.play(one).has_value());
    EXPECT_EQ(scene_digest(dir), still);
}

// --- every screen usable -----------------------------------------------------------------------

// A screen left deaf is found once the game has settled, and only then: faults planted on the
// makeover, after the way there.
TEST(usable_rule, finds_a_screen_left_deaf_once_it_has_settled) {
    // `plant` changes the live layer, and `rule` is the end of the check name that usable_watch
    // must then report.
    struct plant_row {
        const char* what;
        std::function<void(engine::layer&)> plant;
        const char* rule;
    };
    // One row for each of the three ways usable_watch::check can fail. They are told apart by the
    // text after the colon in its check names.
    const plant_row rows[] = {
        {"touches off", [](engine::layer& l) { l.set_touch_enabled(false); }, "its layer takes touches"},
        {"the back key off", [](engine::layer& l) { l.set_keypad_enabled(false); }, "it keeps the back key"},
        {"a tool button disabled",
         [](engine::layer& l) {
             // Picks the first menu standing left of the design's right edge that has items, and
             // disables its first item. The menu itself stays enabled, so the rule must find the
             // fault at the item.
             for (const auto& child : l.children()) {
                 if (child->kind() == engine::node_kind::menu && child->position().x < salon::design_width &&
                     !child->children().empty()) {
                     static_cast<engine::menu_item&>(*child->children().front()).set_enabled(false);
                     return;
                 }
             }
             // FAIL can be used here because the lambda returns void. It leaves the lambda and not
             // the test.
             FAIL() << "no menu in the picture";
         },
         "the menu items in the picture are enabled"},
    };
    run_options opts;
    opts.assets = SALON_ASSET_DIR;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh session for each row, so that one planted fault cannot be found again in the
        // next row.
        session s(opts);
        std::istringstream text(std::string(to_makeover) + "wait 2\n");
        for (const auto& c : salon::driver::parse_script(text).commands) ASSERT_FALSE(s.play(c).has_value());
        ASSERT_EQ(s.screen(), "makeover_section");
        // running_layer gives a const layer, while planting needs to change it. The name checked
        // just above makes sure that the fault lands on the makeover.
        auto* l = const_cast<engine::layer*>(running_layer(s.game().library().director()));
        row.plant(*l);
        // A touch on the face with no tool out changes nothing, but the settling starts again.
        salon::driver::command tap;
        tap.what = salon::driver::command::verb::tap;
        tap.points = {{384, 600}};
        ASSERT_FALSE(s.play(tap).has_value());
        salon::driver::command settle;
        settle.what = salon::driver::command::verb::frames;
        // With settle_frames at 120 this is 118 frames, still short of the limit. The 3 that
        // follow make 121, which is past it. The two runs together pin the limit from both sides.
        settle.count = usable_watch::settle_frames - 2;
        ASSERT_FALSE(s.play(settle).has_value()) << "not yet: a finger lifted less than the settling time ago";
        settle.count = 3;
        const auto fault = s.play(settle);
        ASSERT_TRUE(fault.has_value());
        EXPECT_NE(fault->check.find(row.rule), std::string::npos) << fault->check << ": " << fault->detail;
    }
}

// --- the state rules --------------------------------------------------------------------------

struct state_case {
    // `now` holds the values reported at present and `before` the earlier ones; nullopt there
    // stands for a screen with nothing earlier to compare with.
    const char* what;
    std::string_view screen;
    state_values now;
    std::optional<state_values> before;
    const char* broken;  // part of the broken check's name, or "" when all hold
};

// Rules over a group need all its members present, which is why the panel rows list the closed
// panels as 0 too: eyeliner_open 1 and lips_open 1 break the rule when all six are given and are
// passed over when they come alone. A range needs just its own value, so panel_page 3 breaks 1 to
// 2 by itself.
const state_case state_cases[] = {
    {"makeup at start",
     "makeup_section",
     {{"bar_page", 1},
      {"panel_page", 1},
      {"eyeliner_open", 1},
      {"eyelash_open", 0},
      {"eye_shadow_open", 0},
      {"lips_open", 0},
      {"blush_open", 0},
      {"eyebrow_open", 0}},
     std::nullopt,
     ""},
    {"two makeup panels open",
     "makeup_section",
     {{"eyeliner_open", 1},
      {"eyelash_open", 0},
      {"eye_shadow_open", 0},
      {"lips_open", 1},
      {"blush_open", 0},
      {"eyebrow_open", 0}},
     std::nullopt,
     "exactly one is 1"},
    {"no makeup panel open",
     "makeup_section",
     {{"eyeliner_open", 0},
      {"eyelash_open", 0},
      {"eye_shadow_open", 0},
      {"lips_open", 0},
      {"blush_open", 0},
      {"eyebrow_open", 0}},
     std::nullopt,
     "exactly one is 1"},
    {"a group not all reported yet is skipped",
     "makeup_section",
     {{"eyeliner_open", 1}, {"lips_open", 1}},
     std::nullopt,
     ""},
    {"a member alone is still held to its range",
     "makeup_section",
     {{"panel_page", 3}},
     std::nullopt,
     "panel_page in 1 to 2"},
    {"a choice without its chosen flag",
     "makeup_section",
     {{"eyeliner_choice", 3}, {"eyeliner_chosen", 0}},
     std::nullopt,
     "eyeliner_choice eyeliner_chosen"},
    {"a chosen flag falls",
     "makeup_section",
     {{"lips_chosen", 0}},
     state_values{{"lips_chosen", 1}},
     "lips_chosen never falls"},
    {"a new screen starts afresh", "makeup_section", {{"lips_chosen", 0}}, std::nullopt, ""},
    {"a makeover group not all reported is skipped",
     "makeover_section",
     {{"panel_page", 2}, {"soap_armed", 1}, {"towel_armed", 1}},
     std::nullopt,
     ""},
    {"makeover page 6", "makeover_section", {{"panel_page", 6}}, std::nullopt, "panel_page in 1 to 5"},
    {"makeover cucumber state 3", "makeover_section", {{"cucumber_state", 3}}, std::nullopt, "cucumber_state"},
    {"dress-up page 0 with a panel open",
     "dressup_section",
     {{"panel_page", 0},
      {"dress_open", 1},
      {"hair_open", 0},
      {"necklace_open", 0},
      {"earring_open", 0},
      {"shoes_open", 0},
      {"hair_net_open", 0}},
     std::nullopt,
     "0 exactly when none"},
    {"dress-up page 2 with no panel open",
     "dressup_section",
     {{"panel_page", 2},
      {"dress_open", 0},
      {"hair_open", 0},
      {"necklace_open", 0},
      {"earring_open", 0},
      {"shoes_open", 0},
      {"hair_net_open", 0}},
     std::nullopt,
     "0 exactly when none"},
    {"dress-up flowers open",
     "dressup_section",
     {{"panel_page", 0},
      {"dress_open", 0},
      {"hair_open", 0},
      {"necklace_open", 0},
      {"earring_open", 0},
      {"shoes_open", 0},
      {"hair_net_open", 0}},
     std::nullopt,
     ""},
    {"dress-up two panels",
     "dressup_section",
     {{"panel_page", 1},
      {"dress_open", 1},
      {"hair_open", 1},
      {"necklace_open", 0},
      {"earring_open", 0},
      {"shoes_open", 0},
      {"hair_net_open", 0}},
     std::nullopt,
     "at most one is 1"},
    {"a screen without rules", "HelloWorld", {{"panel_page", 99}}, std::nullopt, ""},
};

// Runs each row through check_state with the real state_table, so a changed rule or check name
// shows up here.
TEST(state_rules, hold_or_break_as_documented) {
    for (const auto& c : state_cases) {
        // check_state takes the earlier values by pointer, with null for none. The pointer leads
        // into the static table, so it stays valid for the call.
        const auto v = check_state(c.screen, c.now, c.before ? &*c.before : nullptr, state_table());
        if (std::string_view(c.broken).empty()) {
            EXPECT_FALSE(v.has_value()) << c.what << ": " << v->check << " (" << v->detail << ")";
        } else {
            // Stops the whole test at the first row that should break a rule and does not, as the
            // next line needs a value to look at.
            ASSERT_TRUE(v.has_value()) << c.what;
            EXPECT_NE(v->check.find(c.broken), std::string::npos) << c.what << ": " << v->check;
        }
    }
}

// Checks the tool rule on full sets of values. cucumber_state is the odd member, since it has more
// states than armed or not.
TEST(state_rules, one_makeover_tool_at_a_time) {
    const char* tools[] = {"soap_armed",         "towel_armed",        "shower_armed",         "steam_armed",
                           "bandage_armed",      "hair_remover_armed", "pimple_remover_armed", "mask_armed",
                           "green_shower_armed", "lotion_armed",       "cucumber_state"};
    // Starts with all the tools at 0 and then overlays the given values. Leaving a tool out would
    // make the group incomplete, and an incomplete group is skipped, so the expected faults would
    // not appear. A name that is not in `tools` is ignored without a word.
    const auto with = [&](std::initializer_list<std::pair<const char*, int>> set) {
        state_values s;
        for (const char* t : tools) s.emplace_back(t, 0);
        for (const auto& [name, value] : set) {
            for (auto& kv : s) {
                if (kv.first == name)
                    kv.second = value;
            }
        }
        return check_state("makeover_section", s, nullptr, state_table());
    };
    EXPECT_FALSE(with({{"mask_armed", 1}}).has_value());
    // State 2 does not count as a tool in use, so soap at 1 beside it is allowed. State 1 does
    // count, and the next line expects the same pair with it to break the rule.
    EXPECT_FALSE(with({{"soap_armed", 1}, {"cucumber_state", 2}}).has_value()) << "slices on the eyes are not held";
    EXPECT_TRUE(with({{"soap_armed", 1}, {"cucumber_state", 1}}).has_value());
    EXPECT_TRUE(with({{"towel_armed", 1}, {"lotion_armed", 1}}).has_value());
}

// --- the trace contract -----------------------------------------------------------------------

struct trace_case {
    // `lines` may hold several trace lines, fed in one call, and `clock` is the game time they are
    // judged against.
    const char* lines;
    double clock;
    const char* broken;  // part of the broken check, or ""
};

// The first row marks the allowed edges: equal times may follow one another, and a time equal to
// the clock, 0.5 here, is not past it. The later rows mostly change one thing in a good line, such
// as 1 for a boolean, 1.5 for a whole count, or a field too many.
const trace_case trace_cases[] = {
    {"{\"t\": 0, \"ev\": \"music\", \"file\": \"All Fall Down.mp3\", \"loop\": true}\n"
     "{\"t\": 0, \"ev\": \"scene\", \"name\": \"lodingscreen\"}\n"
     "{\"t\": 0.5, \"ev\": \"textures_reloaded\", \"count\": 12}\n"
     "{\"t\": 0.5, \"ev\": \"end\"}\n",
     0.5, ""},
    {"{\"t\": 1, \"ev\": \"scene\", \"name\": \"a\"}\n{\"t\": 0.5, \"ev\": \"log\", \"text\": \"x\"}\n", 2,
     "never goes back"},
    {"{\"t\": 3, \"ev\": \"log\", \"text\": \"x\"}\n", 2, "past the clock"},
    {"{\"t\": 0, \"ev\": \"bell\"}\n", 1, "documented one"},
    {"{\"t\": 0, \"ev\": \"effect\", \"file\": \"a.mp3\"}\n", 1, "documented fields"},
    {"{\"t\": 0, \"ev\": \"effect\", \"file\": \"a.mp3\", \"loop\": 1}\n", 1, "documented fields"},
    {"{\"t\": 0, \"ev\": \"textures_reloaded\", \"count\": 1.5}\n", 1, "documented fields"},
    {"{\"t\": 0, \"ev\": \"warning\", \"text\": \"x\", \"count\": 3}\n", 1, ""},
    {"{\"t\": 0, \"ev\": \"warning\", \"text\": \"x\", \"count\": \"3\"}\n", 1, "documented fields"},
    {"{\"t\": 0, \"ev\": \"warning\", \"count\": 3}\n", 1, "documented fields"},
    {"{\"t\": 0, \"ev\": \"warning\", \"text\": \"x\", \"count\": 3, \"more\": 1}\n", 1, "documented fields"},
    {"{\"ev\": \"end\", \"t\": 0}\n", 1, "starts with t and ev"},
    {"{\"t\": 0, \"ev\": \"warning\", \"text\": \"missing image \xff\xfe.png\"}\n", 1, "one JSON object"},
    {"{\"t\": 0, \"ev\": \"end\"}\n{\"t\": 0, \"ev\": \"log\", \"text\": \"x\"}\n", 1, "after end"},
    {"{\"t\": 0, \"ev\": \"log\", \"text\": \"x\"", 1, ""},  // a partial line waits for its end
};

TEST(trace_contract, every_line_is_checked) {
    for (const auto& c : trace_cases) {
        // A new checker for each row, because it remembers earlier lines: the last time and
        // whether the end has come would otherwise carry over.
        trace_checker checker;
        const auto v = checker.feed(c.lines, c.clock);
        if (std::string_view(c.broken).empty()) {
            EXPECT_FALSE(v.has_value()) << c.lines << ": " << v->check;
        } else {
            ASSERT_TRUE(v.has_value()) << c.lines;
            EXPECT_NE(v->check.find(c.broken), std::string::npos) << c.lines << ": " << v->check;
        }
    }
}

// The first piece ends inside a word, and the second completes that line and begins another. The
// counts are 1 at that point because an unfinished line is not counted. The third piece completes
// the line with an unknown event, so the fault shows that the held start was joined to it.
TEST(trace_contract, a_line_written_in_pieces_is_read_whole) {
    trace_checker checker;
    EXPECT_FALSE(checker.feed("{\"t\": 0, \"ev\": \"sce", 0).has_value());
    EXPECT_FALSE(checker.feed("ne\", \"name\": \"HelloWorld\"}\n{\"t\"", 0).has_value());
    EXPECT_EQ(checker.lines(), 1U);
    EXPECT_EQ(checker.scenes(), 1U);
    EXPECT_TRUE(checker.feed(": 0, \"ev\": \"nope\"}\n", 0).has_value());
}

// `valid` says whether the text must be accepted as one JSON object.
struct json_case {
    const char* text;
    bool valid;
};

// Besides plain syntax errors, the table refuses things a lenient reader lets through: a repeated
// key, a lone surrogate escape, a raw tab inside a string, bytes that are not valid UTF-8, and
// 1e999, which is too large for a double. The last row is correct JSON but an array, not an
// object.
const json_case json_cases[] = {
    {R"({"a": "\u00e9\ud83d\ude00\n", "b": [1, {"c": null}], "d": -0.5e3, "e": false})", true},
    {R"({})", true},
    {R"({"a": 1,})", false},
    {R"({"a": 01})", false},
    {R"({"a": 1} x)", false},
    {R"({"a": "x", "a": "y"})", false},
    {R"({"a": "\ud800"})", false},
    {R"({"a": NaN})", false},
    {R"({"a": 1e999})", false},
    {"{\"a\": \"tab\there\"}", false},
    {"{\"a\": \"\xc0\xaf\"}", false},
    {"{\"a\": \"\xed\xa0\x80\"}", false},
    {R"({"a": [1, 2)", false},
    {R"([1])", false},
};

TEST(json_line, reads_strictly) {
    for (const auto& c : json_cases) {
        std::string why;
        EXPECT_EQ(parse_json_object(c.text, why).has_value(), c.valid) << c.text << " " << why;
    }
    std::string why;
    const auto fields = parse_json_object(R"({"t": 2.5, "ev": "log", "text": "caf\u00e9"})", why);
    ASSERT_TRUE(fields.has_value());
    ASSERT_EQ(fields->size(), 3U);
    EXPECT_EQ((*fields)[2].value, "caf\xc3\xa9");
    EXPECT_EQ((*fields)[0].kind, json_kind::number);
}

// --- shrinking --------------------------------------------------------------------------------

TEST(shrinking, keeps_only_what_the_failure_needs) {
    // The steps are 0 to 299, each equal to its own place, so the result shows directly which
    // places were kept.
    std::vector<int> steps(300);
    std::iota(steps.begin(), steps.end(), 0);
    int calls = 0;
    // Spelled out as a std::function because ddmin deduces T from this argument too, and a bare
    // lambda would not match. By hand: both halves of 150 are needed, so the chunks shrink to 75;
    // dropping 0 to 74 loses 3, while dropping 75 to 149 still fails and leaves 225 steps.
    const std::function<bool(const std::vector<int>&)> fails = [&](const std::vector<int>& s) {
        ++calls;
        // Fails when 3, 170 and 42 all come, in that order.
        const auto a = std::find(s.begin(), s.end(), 3);
        // Searches from `a` on, so 170 counts only after 3. If 3 is missing, the range is empty
        // and `b` is the end as well.
        const auto b = std::find(a, s.end(), 170);
        const auto c = std::find(s.begin(), s.end(), 42);
        return a != s.end() && b != s.end() && c != s.end() && a < c;
    };
    EXPECT_EQ(ddmin(steps, fails, 1000), (std::vector<int>{3, 42, 170}));
    // Fewer calls than steps: cutting by chunks must beat trying each of the 300 steps by itself.
    EXPECT_LT(calls, 300);
    // A budget of nothing leaves the list as it was.
    EXPECT_EQ(ddmin(steps, fails, 0).size(), steps.size());
}

// Compares text with text, so the input must be written just as script_line prints it: 1e+06 and
// not 1000000, and no needless zeros.
TEST(shrinking, script_lines_read_back_as_the_same_commands) {
    const std::string text =
        "frames 7\ntap 12.5 -3\ndown 1 2\nmove 0.1 1e+06\nup 3 4\ntouch cancelled 1 2 3 4 5 6\nback\npause\n"
        "resume\nsurface -20 100\nwait 0.25\ndrag 1 2 3 4 0.5\n";
    std::istringstream in(text);
    const auto parsed = salon::driver::parse_script(in);
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->reason;
    std::string back;
    // script_line gives no line end of its own, so it is added here to match the input.
    for (const auto& c : parsed.commands) back += script_line(c) + "\n";
    EXPECT_EQ(back, text);
}

}  // namespace
