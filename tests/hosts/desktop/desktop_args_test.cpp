// The desktop program's arguments.

#include "desktop/desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(DesktopArgs, GoodArgumentsSetTheirOptionsAndKeepTheRest) {
    salon::desktop::desktop_options o;
    // Set before parsing to show that the parser writes only what the arguments mention: with none
    // given, this folder must survive.
    o.asset_dir = "default-pack";
    std::string error;
    const std::vector<std::string_view> none;
    ASSERT_TRUE(salon::desktop::parse_desktop_args(none, o, error)) << error;
    EXPECT_EQ(o.asset_dir, "default-pack");
    EXPECT_EQ(o.window_width, 0);
    EXPECT_FALSE(o.report_scenes);

    // Parsed into the same options as above, so the new folder must replace the earlier one. An
    // option's value is the element after it, spaces included, while --report-scenes takes none
    // and is followed directly by the next option.
    const std::vector<std::string_view> all = {"--frame",         "540x960",    "--assets", "my pack",
                                               "--report-scenes", "--record",   "play.txt", "--trace",
                                               "trace.jsonl",     "--language", "zh-Hans"};
    ASSERT_TRUE(salon::desktop::parse_desktop_args(all, o, error)) << error;
    EXPECT_EQ(o.record_file, "play.txt");
    EXPECT_EQ(o.trace_file, "trace.jsonl");
    EXPECT_EQ(o.asset_dir, "my pack");
    EXPECT_EQ(o.window_width, 540);
    EXPECT_EQ(o.window_height, 960);
    EXPECT_TRUE(o.report_scenes);
    EXPECT_EQ(o.language, "zh-Hans");
}

TEST(DesktopArgs, BadArgumentsAreRefusedByName) {
    struct case_ {
        std::vector<std::string_view> args;
        std::string_view named;  // what the error must mention
    };
    // An option without its value is reported by the option's name, a malformed size by the text
    // that was given. 99999x100 has the right form and is refused for its size alone.
    const std::vector<case_> cases = {
        {{"--frame"}, "--frame"},
        {{"--assets"}, "--assets"},
        {{"--frame", "768"}, "768"},
        {{"--frame", "0x1024"}, "0x1024"},
        {{"--frame", "-768x1024"}, "-768x1024"},
        {{"--frame", "768x1024x2"}, "768x1024x2"},
        {{"--frame", "99999x100"}, "99999x100"},
        {{"--frame", "wide"}, "wide"},
        {{"--window"}, "--window"},
        {{"--record"}, "--record"},
        {{"--language"}, "--language"},
        {{"--trace", ""}, "--trace"},
        {{"--report-scenes", "extra"}, "extra"},
    };
    for (const case_& c : cases) {
        // Options and error are fresh for each case, so a message left by an earlier one cannot
        // satisfy the search below.
        salon::desktop::desktop_options o;
        std::string error;
        EXPECT_FALSE(salon::desktop::parse_desktop_args(c.args, o, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << "error \"" << error << "\" should name " << c.named;
    }
}

}  // namespace
