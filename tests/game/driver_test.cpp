// The salon --headless command line: options, script errors, the trace file and the end of a game.

#include "driver/cli.h"
#include "front_pack.h"
#include "support/fixture_pack.h"

#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace salon::testing {
namespace {

// What one run leaves behind. In these tests status 0 is a completed run, 1 a run that failed on
// the way, and 2 a script or option refused at the start.
struct cli_result {
    int status;
    std::string out;
    std::string err;
};

// Runs the command line in this process with string streams for its input and outputs; the script
// is what "--script -" reads. The arguments are views, so the strings behind them must live until
// the call returns. The default asset folder serves tests that need no pack.
cli_result run_cli(std::vector<std::string_view> args, const std::string& script,
                   const std::filesystem::path& assets = "no-assets-here") {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    const int status = driver::run_headless(args, assets, in, out, err);
    return {status, out.str(), err.str()};
}

// The message is a fragment to be found in the error text. It starts with the script's name, "-"
// for standard input, and the line number.
struct bad_line_row {
    const char* script;
    const char* message;
};

constexpr bad_line_row bad_lines[] = {
    {"wait 1\njump 3\n", "-:2: unknown command jump"},
    {"wait\n", "-:1: wait takes 1 argument, got 0"},
    {"# comment\n\nwait -1\n", "-:3: wait takes seconds from 0 to 86400"},
    {"frames 1.5\n", "-:1: frames takes a whole number"},
    {"tap 10 nan\n", "-:1: coordinates must be finite numbers"},
    {"tap 10\n", "-:1: tap takes 2 arguments, got 1"},
    {"drag 1 2 3 4\n", "-:1: drag takes 5 arguments, got 4"},
    {"touch pressed 1 2\n", "-:1: unknown touch phase pressed"},
    {"touch began 1\n", "-:1: touch takes a phase and one or more X Y pairs"},
    {"surface 10 x\n", "-:1: surface takes two whole numbers"},
    {"dump\n", "-:1: dump takes a file name"},
    {"back now\n", "-:1: back takes 0 arguments, got 1"},
};

// The first row has a good line before the bad one, so its empty output shows that parsing
// finishes before playing begins.
TEST(headless_cli, a_bad_script_line_exits_2_naming_the_line_before_anything_runs) {
    for (const auto& row : bad_lines) {
        SCOPED_TRACE(row.script);
        const auto r = run_cli({"--script", "-"}, row.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing is half-run";
    }
}

struct bad_option_row {
    std::vector<std::string_view> args;
    const char* message;
};

TEST(headless_cli, a_bad_option_exits_2) {
    const bad_option_row rows[] = {
        {{"--frame", "0x100", "--script", "-"}, "--frame takes WIDTHxHEIGHT"},
        {{"--frame", "wide", "--script", "-"}, "--frame takes WIDTHxHEIGHT"},
        {{"--script"}, "option --script needs a value"},
        {{"--colour", "red"}, "unknown option --colour"},
        {{}, "needs --script"},
        {{"--script", "no/such/script.txt"}, "cannot read script"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        // The script itself is good, so status 2 can only come from the options.
        const auto r = run_cli(row.args, "wait 1\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    }
}

TEST(headless_cli, writes_the_trace_and_dump_files_as_json_lines) {
    // Used only as a folder for the two output files; the game itself runs on the default asset
    // folder.
    fixture_pack dir;
    const auto trace = (dir.dir() / "trace.jsonl").string();
    const auto dump = (dir.dir() / "dump.jsonl").string();
    const auto r =
        run_cli({"--script", "-", "--trace", trace, "--frame", "1080x1920"}, "wait 0.5\ndump " + dump + "\n");
    // The files are worth reading only after a completed run, so a failure stops here and shows
    // the error text.
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream t(trace);
    std::string first;
    std::getline(t, first);
    EXPECT_EQ(first, R"({"t": 0, "ev": "music", "file": "All Fall Down.mp3", "loop": true})");
    std::ifstream d(dump);
    std::string screen;
    std::getline(d, screen);
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the line and leaves the rest open.
    EXPECT_EQ(screen.rfind(R"({"t": 0.5, "scene": "lodingscreen", "state": {}, "globals": {"pass_blush_count": 11)", 0),
              0U)
        << screen;
    std::string scene_line;
    std::getline(d, scene_line);
    EXPECT_NE(scene_line.find(R"("kind": "scene")"), std::string::npos);
}

TEST(headless_cli, a_screenshot_is_the_surface_with_its_bands) {
    fixture_pack pack;
    write_front_pack(pack);  // the loading screen's background fills the design area
    const auto shot = pack.dir() / "shot.png";
    const auto r =
        run_cli({"--script", "-", "--frame", "1080x1920"}, "wait 0.5\nscreenshot " + shot.string() + "\n", pack.dir());
    ASSERT_EQ(r.status, 0) << r.err;
    engine::image png;
    ASSERT_TRUE(engine::decode_png_file(shot, png));
    // The pixel lookup below takes 1080 as the row length, so the size must be certain before it
    // indexes the data.
    ASSERT_EQ(png.width, 1080);
    ASSERT_EQ(png.height, 1920);
    auto pixel = [&png](int x, int y) {
        // Rows run from the top, four bytes a pixel: (20, 300) starts at (300 * 1080 + 20) * 4 =
        // 1296080.
        const std::size_t i = (static_cast<std::size_t>(y) * 1080 + static_cast<std::size_t>(x)) * 4;
        return std::vector<int>{png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
    };
    // the bands show the renderer's soft pastel pattern, not the game's picture
    const auto pastel = [](const std::vector<int>& p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; };
    // The background cannot pass for a band: its green, 0x80, is 128 and its blue, 0x40, is 64,
    // both below the limit of 150.
    EXPECT_TRUE(pastel(pixel(540, 100))) << "the band above the picture";
    EXPECT_TRUE(pastel(pixel(540, 1860))) << "and the one below";
    EXPECT_EQ(pixel(20, 300), (std::vector<int>{0xFF, 0x80, 0x40})) << "the background inside the picture";
}

// This script parses, so the failure comes only when the dump is played: status 1 instead of 2,
// with the script line still named.
TEST(headless_cli, a_dump_that_cannot_be_written_fails_the_run) {
    const auto r = run_cli({"--script", "-"}, "dump no/such/dir/dump.jsonl\nwait 1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 1: cannot write"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace salon::testing
