// The salon --headless command line: options, script errors, the trace file and the end of a game.

#include "driver/cli.h"
#include "driver/driver.h"
#include "driver/script.h"
#include "front_pack.h"
#include "support/fixture_pack.h"

#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace salon::testing {
namespace {

// Runs the headless command line inside the test process and checks what it hands back: exit
// status, trace output and error text. All but one of the tests go through run_cli or run_cli_on
// into driver::run_headless; the one that compares dumps holds a headless_driver itself, so that
// it can ask for the same dump twice. Status 0 means the script played to its end, 2 a bad option
// or script line or a file that could not be opened at the start, and 1 a write that failed once
// play had begun. The trace lands in `out` unless --trace names a file.
struct cli_result {
    int status;
    std::string out;
    std::string err;
};

// The stream comes by reference so that a test can pass one with its own buffer and watch the run
// read it. The arguments are views: the strings behind them must live until the call returns, as
// literals do, and temporaries made in the same full expression.
cli_result run_cli_on(std::vector<std::string_view> args, std::istream& in,
                      const std::filesystem::path& assets = "no-assets-here") {
    std::ostringstream out;
    std::ostringstream err;
    const int status = driver::run_headless(args, assets, in, out, err);
    return {status, out.str(), err.str()};
}

cli_result run_cli(std::vector<std::string_view> args, const std::string& script,
                   const std::filesystem::path& assets = "no-assets-here") {
    std::istringstream in(script);
    return run_cli_on(std::move(args), in, assets);
}

// Read as binary, so that bytes compare exactly as written. A file that cannot be opened gives an
// empty string rather than a failure.
std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `message` starts after the file's name, with ":LINE:", since the name differs from run to run.
struct bad_line_row {
    std::string script;
    std::string message;
};

const bad_line_row bad_lines[] = {
    {"wait 1\njump 3\n", ":2: unknown command \"jump\""},
    {"wait\n", ":1: wait takes 1 argument, got 0"},
    {"# comment\n\nwait -1\n", ":3: wait takes seconds from 0 to 86400, not \"-1\""},
    {"frames 1.5\n", ":1: frames takes a whole number from 0 to 5184000, not \"1.5\""},
    {"frames 99999999999999999999\n",
     ":1: frames takes a whole number from 0 to 5184000, not \"99999999999999999999\""},
    {"tap 10 nan\n", ":1: coordinates must be finite numbers, not \"nan\""},
    {"tap 10 1e400\n", ":1: coordinates go from -1000000 to 1000000, not \"1e400\""},
    {"tap 2000000 1\n", ":1: coordinates go from -1000000 to 1000000, not \"2000000\""},
    {"tap 10\n", ":1: tap takes 2 arguments, got 1"},
    {"drag 1 2 3 4\n", ":1: drag takes 5 arguments, got 4"},
    {"touch pressed 1 2\n", ":1: unknown touch phase \"pressed\" (began, moved, ended, cancelled)"},
    {"touch began 1\n", ":1: touch takes a phase and one or more X Y pairs, or ID:X,Y words"},
    {"touch began 1:2\n", ":1: touch takes ID:X,Y words with a whole id of 0 or more, not \"1:2\""},
    {"touch moved 0:1,2 3 4\n", ":1: touch takes ID:X,Y words with a whole id of 0 or more, not \"3\""},
    {"touch ended -1:1,2\n", ":1: touch takes ID:X,Y words with a whole id of 0 or more, not \"-1:1,2\""},
    {"touch ended 1:nan,2\n", ":1: coordinates must be finite numbers, not \"nan\""},
    {"touch moved 1:1,2 0:3,4 1:5,6\n", ":1: touch gives id 1 twice; each touch of an event has an id of its own"},
    {"surface 10 x\n", ":1: surface takes two whole numbers of pixels from -16384 to 16384, not \"x\""},
    {"surface 10 99999999999\n",
     ":1: surface takes two whole numbers of pixels from -16384 to 16384, not \"99999999999\""},
    {"dump\n", ":1: dump takes a file name"},
    {"back now\n", ":1: back takes 0 arguments, got 1"},
    // Words are echoed quoted, terminal escapes and all bytes past printable ASCII as \xHH, and cut.
    {"wait 1\n\x1b]0;owned\x07\x1b[2J\n", ":2: unknown command \"\\x1b]0;owned\\x07\\x1b[2J\""},
    {"w\xc3\xa4it 1\n", ":1: unknown command \"w\\xc3\\xa4it\""},
    {std::string(10000, 'a') + "\n", ":1: unknown command \"" + std::string(40, 'a') + "...\" (10000 bytes)"},
    {"wait 1\n" + std::string(100000, 'b') + "\n", ":2: line longer than 65536 bytes"},
};

TEST(headless_cli, a_bad_line_in_a_script_file_exits_2_naming_it_before_anything_runs) {
    fixture_pack dir;
    const auto file = dir.dir() / "script.txt";
    for (const auto& row : bad_lines) {
        SCOPED_TRACE(row.message);
        // The unnamed stream closes at the end of this statement, so the row is on disk before the
        // run opens it, and the row before it is truncated away.
        std::ofstream(file, std::ios::binary) << row.script;
        const auto r = run_cli({"--script", file.string()}, "");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "salon: " + file.string() + row.message + "\n");
        EXPECT_TRUE(r.out.empty()) << "nothing is half-run";
    }
}

// Standard input cannot be checked ahead, as its lines are played while they arrive. The good
// first line therefore leaves its trace behind, unlike with a script file.
TEST(headless_cli, a_bad_line_on_standard_input_stops_the_run_there_with_2) {
    const auto r = run_cli({"--script", "-"}, "wait 1\nback now\nwait 1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "salon: -:2: back takes 0 arguments, got 1\n");
    EXPECT_NE(r.out.find(R"("ev": "scene", "name": "lodingscreen")"), std::string::npos) << "line 1 was played";
    // This matches any time whose digits begin with 2, so an event at 2.5 would fail it too.
    EXPECT_EQ(r.out.find("\"t\": 2"), std::string::npos) << "line 3 was not";
}

// If splitting or trimming missed one of these blanks, a blank-only line would be taken for an
// unknown command, or a stray character would stay on a number or on the dump's file name, and the
// run would not end with 0.
TEST(headless_cli, blanks_are_one_rule_for_trimming_and_splitting) {
    // Lines of nothing but a form feed or a vertical tab, and words parted by any blank.
    const auto r =
        run_cli({"--script", "-"}, "\f\n\v\n \t\r\f\v \n\fwait\v0.5\f\nframes\t\r1\r\n\vdump\f/dev/null\v\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
}

// `message` is the whole error text here, newline included, as no varying path comes before it.
struct bad_option_row {
    std::vector<std::string_view> args;
    std::string message;
};

// --language reaches the game: one it has says nothing, another plays in English and says so first.
TEST(headless_cli, the_language_option_chooses_the_games_language) {
    const auto known = run_cli({"--script", "-", "--language", "pt_BR.UTF-8"}, "wait 0\n");
    EXPECT_EQ(known.status, 0);
    EXPECT_EQ(known.out.find("no words for the language"), std::string::npos) << known.out;
    const auto unknown = run_cli({"--language", "xx", "--script", "-"}, "wait 0\n");
    EXPECT_EQ(unknown.status, 0);
    // Cutting at the first newline checks the place as well as the words: the warning has to be
    // the very first line of the trace.
    EXPECT_EQ(unknown.out.substr(0, unknown.out.find('\n')),
              R"({"t": 0, "ev": "warning", "text": "no words for the language \"xx\": playing in English"})");
}

TEST(headless_cli, a_bad_option_exits_2) {
    // The script and the trace file are opened before the first command is played, so a path that
    // cannot be opened counts as a bad option with status 2. A trace that opens and then fails to
    // take its data ends with 1 instead.
    const std::vector<bad_option_row> rows = {
        {{"--frame", "0x100", "--script", "-"},
         "salon: --frame takes WIDTHxHEIGHT in pixels, such as 1080x1920, not \"0x100\"\n"},
        {{"--frame", "wide", "--script", "-"},
         "salon: --frame takes WIDTHxHEIGHT in pixels, such as 1080x1920, not \"wide\"\n"},
        {{"--script"}, "salon: option --script needs a value\n"},
        {{"--script", "-", "--language"}, "salon: option --language needs a value\n"},
        {{"--colour\x1b[31m", "red"}, "salon: unknown option \"--colour\\x1b[31m\"\n"},
        {{}, "salon: --headless needs --script FILE (or - for standard input)\n"},
        {{"--script", "no/such/script.txt"},
         "salon: cannot read script \"no/such/script.txt\": No such file or directory\n"},
        {{"--script", "."}, "salon: cannot read script \".\": Is a directory\n"},
        {{"--script", "-", "--trace", "no/such/dir/trace.jsonl"},
         "salon: cannot write trace \"no/such/dir/trace.jsonl\": No such file or directory\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        const auto r = run_cli(row.args, "wait 1\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, row.message);
        EXPECT_TRUE(r.out.empty());
    }
}

// With --trace the events go to the file. A dump has one line for the screen as a whole, followed
// by lines for the nodes, starting with the scene.
TEST(headless_cli, writes_the_trace_and_dump_files_as_json_lines) {
    fixture_pack dir;
    const auto trace = (dir.dir() / "trace.jsonl").string();
    const auto dump = (dir.dir() / "dump.jsonl").string();
    const auto r =
        run_cli({"--script", "-", "--trace", trace, "--frame", "1080x1920"}, "wait 0.5\ndump " + dump + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream t(trace);
    std::string first;
    std::getline(t, first);
    EXPECT_EQ(first, R"({"t": 0, "ev": "music", "file": "All Fall Down.mp3", "loop": true})");
    std::ifstream d(dump);
    std::string screen;
    std::getline(d, screen);
    // rfind with position 0 can match only at the start, so this is a "starts with" check that
    // leaves the rest of the globals open.
    EXPECT_EQ(screen.rfind(R"({"t": 0.5, "scene": "lodingscreen", "state": {}, "globals": {"pass_blush_count": 11)", 0),
              0U)
        << screen;
    std::string scene_line;
    std::getline(d, scene_line);
    EXPECT_NE(scene_line.find(R"("kind": "scene")"), std::string::npos);
}

// Standard input that hands out one line at a time and, before each line after the first, lets
// the test look at what the run has done so far.
class line_by_line : public std::streambuf {
public:
    // `before_line` gets the index of the line about to be handed out, which is also how many
    // lines were handed out before it.
    line_by_line(std::vector<std::string> lines, std::function<void(std::size_t)> before_line)
        : lines_(std::move(lines)), before_line_(std::move(before_line)) {}

private:
    // The stream calls this only when the last line's characters are used up, so the reader has
    // finished with that line and is asking for more. The end is tested before the callback, so
    // four lines give three calls, with 1, 2 and 3, and none at the end of input.
    int_type underflow() override {
        if (next_ >= lines_.size()) {
            return traits_type::eof();
        }
        if (next_ > 0) {
            before_line_(next_);
        }
        // The stream reads straight from this string, so it has to be a member that outlives the
        // call. Overwriting it is fine here because the old text is spent, and the added newline
        // means there is a first character even for an empty line.
        current_ = lines_[next_++] + "\n";
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        // to_int_type keeps a byte of 0x80 or more from being mistaken for the end of input.
        return traits_type::to_int_type(current_[0]);
    }

    std::vector<std::string> lines_;
    std::function<void(std::size_t)> before_line_;
    std::size_t next_ = 0;
    std::string current_;
};

// The same point is tapped twice. At about 1 second the tap is only logged, as Play is not out
// yet; after 12.6 more seconds it opens HelloWorld.
TEST(headless_cli, plays_each_line_as_it_reads_it_and_the_trace_file_is_written_line_by_line) {
    fixture_pack dir;
    const auto trace = dir.dir() / "trace.jsonl";
    std::vector<std::string> seen;
    line_by_line script({"wait 1", "tap 657 405", "wait 12.6", "tap 657 405"},
                        [&](std::size_t) { seen.push_back(read_file(trace)); });
    std::istream in(&script);
    const auto r = run_cli_on({"--script", "-", "--trace", trace.string()}, in);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(seen.size(), 3U);
    // Before the second line is read the first has been played, and its lines are on disk whole.
    EXPECT_NE(seen[0].find(R"("ev": "scene", "name": "lodingscreen")"), std::string::npos) << seen[0];
    // A snapshot ending in a newline shows that no event was on disk half-written when the next
    // line was asked for.
    for (const auto& so_far : seen) {
        EXPECT_EQ(so_far.back(), '\n');
        EXPECT_EQ(so_far.find("HelloWorld"), std::string::npos) << "Play is not out before 12.6 s";
    }
    EXPECT_EQ(seen[0].find(R"("ev": "log")"), std::string::npos);
    EXPECT_NE(seen[1].find(R"("ev": "log")"), std::string::npos) << "the tap was played before line 3 was read";
    EXPECT_NE(read_file(trace).find(R"("ev": "scene", "name": "HelloWorld")"), std::string::npos);
}

// The 768x1024 design is scaled by 1080/768 = 1.40625 to fit the width, which makes the picture
// 1440 pixels high. The remaining 480 rows split into bands of 240, so rows 100 and 1860 lie in
// the bands and row 300 lies in the picture.
TEST(headless_cli, a_screenshot_is_the_surface_with_its_bands) {
    fixture_pack pack;
    write_front_pack(pack);  // the loading screen's background fills the design area
    const auto shot = pack.dir() / "shot.png";
    const auto r =
        run_cli({"--script", "-", "--frame", "1080x1920"}, "wait 0.5\nscreenshot " + shot.string() + "\n", pack.dir());
    ASSERT_EQ(r.status, 0) << r.err;
    engine::image png;
    ASSERT_TRUE(engine::decode_png_file(shot, png));
    ASSERT_EQ(png.width, 1080);
    ASSERT_EQ(png.height, 1920);
    // Finds a pixel in rows of four bytes each, top row first, and drops the alpha. The width of
    // 1080 is fixed in the sum, so the size has to be asserted before this is used.
    auto pixel = [&png](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 1080 + static_cast<std::size_t>(x)) * 4;
        return std::vector<int>{png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
    };
    // the bands show the renderer's soft pastel pattern, not the game's picture
    const auto pastel = [](const std::vector<int>& p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; };
    EXPECT_TRUE(pastel(pixel(540, 100))) << "the band above the picture";
    EXPECT_TRUE(pastel(pixel(540, 1860))) << "and the one below";
    EXPECT_EQ(pixel(20, 300), (std::vector<int>{0xFF, 0x80, 0x40})) << "the background inside the picture";
}

// The surface made again at another size is photographed at that size, the picture fitted anew.
TEST(headless_cli, a_screenshot_after_a_new_surface_has_the_new_size) {
    fixture_pack pack;
    write_front_pack(pack);
    const auto shot = pack.dir() / "shot.png";
    // The first screenshot is taken at the old size, where the picture fills the frame without
    // bands. The second then has to come from a surface already photographed once, and pixel (540,
    // 100) turns from picture to band.
    const auto r = run_cli({"--script", "-", "--frame", "768x1024"},
                           "wait 0.5\nscreenshot " + (pack.dir() / "first.png").string() +
                               "\nsurface 1080 1920\nframes 1\nscreenshot " + shot.string() + "\n",
                           pack.dir());
    ASSERT_EQ(r.status, 0) << r.err;
    engine::image png;
    ASSERT_TRUE(engine::decode_png_file(shot, png));
    ASSERT_EQ(png.width, 1080);
    ASSERT_EQ(png.height, 1920);
    const auto pixel = [&png](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 1080 + static_cast<std::size_t>(x)) * 4;
        return std::vector<int>{png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
    };
    EXPECT_NE(pixel(540, 100), (std::vector<int>{0xFF, 0x80, 0x40})) << "a band above the picture";
    EXPECT_EQ(pixel(20, 300), (std::vector<int>{0xFF, 0x80, 0x40})) << "the background inside the picture";
}

TEST(headless_driver, each_dump_replaces_the_file_with_exactly_the_running_scene) {
    fixture_pack pack;
    write_front_pack(pack);
    driver::options opts;
    opts.asset_dir = pack.dir();
    driver::headless_driver drv(opts);
    const auto file = pack.dir() / "dump.jsonl";
    // Plays a dump line, then writes the dump again into a string. No frame runs in between, so
    // both describe the same moment and must match byte for byte. A failing ASSERT leaves only
    // this lambda, and the test goes on after it.
    const auto dump_now = [&] {
        std::istringstream line("dump " + file.string());
        const auto script = driver::parse_script(line);
        ASSERT_EQ(script.commands.size(), 1U);
        ASSERT_TRUE(drv.play(script.commands[0])) << drv.error();
        std::ostringstream expected;
        drv.write_dump(expected);
        EXPECT_EQ(read_file(file), expected.str());
    };
    // Fills the file with junk first, so that a dump written over it without cutting it short
    // would leave a tail of '#' and fail the comparison.
    std::ofstream(file) << std::string(100000, '#');
    drv.run_frames(30);
    dump_now();
    drv.run_frames(1);
    dump_now();
    // With the 31 frames before it this makes 751, about 12.5 seconds of play, enough for the tap
    // at Play's place to work.
    drv.run_frames(12 * 60);  // to the title screen, with other nodes
    std::istringstream tap("tap 657 405\nframes 2");
    for (const auto& c : driver::parse_script(tap).commands) {
        drv.play(c);
    }
    dump_now();
    // Shows that the tap took effect, so the last dump replaced one of a different scene.
    EXPECT_NE(read_file(file).find(R"("scene": "HelloWorld")"), std::string::npos);
}

TEST(headless_cli, a_dump_that_cannot_be_written_fails_the_run_with_its_reason) {
    struct row {
        std::string file;
        std::string message;
    };
    std::vector<row> rows = {
        {"no/such/dir/dump.jsonl", "salon: line 2: cannot write no/such/dir/dump.jsonl: No such file or directory\n"}};
    // The two rows fail at different moments: the missing folder when the file is opened, the full
    // device only when data is written. Both must give the system's reason and the script's line.
    if (std::filesystem::exists("/dev/full")) {
        rows.push_back({"/dev/full", "salon: line 2: cannot write /dev/full: No space left on device\n"});
    }
    for (const auto& [file, message] : rows) {
        SCOPED_TRACE(file);
        const auto r = run_cli({"--script", "-"}, "wait 0.1\ndump " + file + "\nwait 1\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, message);
        EXPECT_EQ(r.out.find("\"t\": 1.1"), std::string::npos) << "the run stopped at the dump";
    }
}

TEST(headless_cli, a_trace_that_cannot_be_written_fails_the_run_at_once) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    fixture_pack dir;
    const auto dump = dir.dir() / "dump.jsonl";
    const auto r = run_cli({"--script", "-", "--trace", "/dev/full"}, "wait 100\ndump " + dump.string() + "\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "salon: cannot write trace /dev/full: No space left on device\n");
    EXPECT_FALSE(std::filesystem::exists(dump)) << "nothing after the failed write was played";
}

TEST(headless_cli, every_trace_string_is_valid_utf8) {
    fixture_pack pack;
    write_front_pack(pack);
    // A particle description naming its texture in bytes that are no UTF-8.
    pack.file("golden_dot.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
              "<key>texture</key><string>\xff\xfe.png</string>"
              "<key>emission_rate</key><real>30</real><key>life</key><real>1</real>"
              "</dict></plist>");
    const auto r = run_cli({"--script", "-"}, "wait 12.6\ntap 657 405\nwait 0.5\n", pack.dir());
    ASSERT_EQ(r.status, 0) << r.err;
    // Looks for the JSON escape spelled out in ASCII, one for each bad byte, so the two bytes give
    // two replacements. It also proves that the texture's name reached the trace, without which
    // the next two checks would pass for nothing.
    EXPECT_NE(r.out.find("\\ufffd\\ufffd.png"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\xff'), std::string::npos);
    EXPECT_EQ(r.out.find('\xfe'), std::string::npos);
}

// Two warnings take turns 500 times, so neither ever directly follows itself. Only a count kept
// for each text, not a comparison with the last line, can bring a thousand warnings down to four
// lines.
TEST(headless_cli, a_repeated_warning_is_written_once_then_counted) {
    std::string script;
    for (int i = 0; i < 500; ++i) {
        script += "surface 0 0\nframes 1\nsurface -5 7\n";
    }
    const auto r = run_cli({"--script", "-"}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> warnings;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        // Asking for "surface" as well leaves out other warnings, which would upset the count of
        // four.
        if (line.find(R"("ev": "warning")") != std::string::npos && line.find("surface") != std::string::npos) {
            // Drops the time at the front, since the first warning and its later count are written
            // at different moments.
            warnings.push_back(line.substr(line.find("\"ev\"")));
        }
    }
    ASSERT_EQ(warnings.size(), 4U) << r.out;
    EXPECT_EQ(warnings[0].find("count"), std::string::npos);
    EXPECT_NE(warnings[0].find("0x0"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("-5x7"), std::string::npos) << warnings[1];
    // Takes the closing brace off the first line and adds the count, which is what the summary
    // must look like. The 500 includes the warning already written, and the summaries keep the
    // order in which the warnings first came.
    EXPECT_EQ(warnings[2], warnings[0].substr(0, warnings[0].size() - 1) + ", \"count\": 500}");
    EXPECT_EQ(warnings[3], warnings[1].substr(0, warnings[1].size() - 1) + ", \"count\": 500}");
}

}  // namespace
}  // namespace salon::testing
