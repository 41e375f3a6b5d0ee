// What the window records of the player's play: the driver script it writes, and the design points
// in it, which must bring the game the very points it had in the window.

#include "common/design_space.h"
#include "desktop/recorder.h"

#include <engine/director.h>
#include <engine/contract/trace.h>

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct game_view {
    engine::contract::trace trace;
    engine::contract::recording_host host{trace};
    engine::contract::recording_audio audio{trace, host, "no-assets"};
    engine::director dir{engine::director_config{&audio, &host, "no-assets", {}, salon::design_size}};

    explicit game_view(float w, float h) { dir.set_frame_size(w, h); }
};

// The design point a line of the script holds, read as the driver reads numbers.
engine::point read_point(const std::string& text) {
    const auto space = text.find(' ');
    double x = 0.0;
    double y = 0.0;
    std::from_chars(text.data(), text.data() + space, x);
    std::from_chars(text.data() + space + 1, text.data() + text.size(), y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

// A touch as the window hands it to the game, and as the driver hands over the line recorded for
// it, are one and the same pixel, whatever the surface's scale; and it is the mouse's pixel to well
// within a thousandth.
TEST(DesktopRecord, TouchPointsReplayToTheSamePointsInTheGame) {
    for (const auto& [w, h] : std::vector<std::pair<float, float>>{{1000, 700}, {333, 999}, {1366, 768}, {384, 512}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        game_view g(w, h);
        for (float vx = -3.0F; vx < w + 3.0F; vx += 7.37F) {
            for (float vy = 0.5F; vy < h; vy += 13.71F) {
                const salon::desktop::replayable_point p = salon::desktop::replayable(g.dir, {vx, vy});
                // The driver reads the design point and turns it into the surface's pixels.
                const engine::point replayed = g.dir.convert_to_ui(read_point(p.design));
                ASSERT_EQ(replayed.x, p.view.x) << p.design;
                ASSERT_EQ(replayed.y, p.view.y) << p.design;
                ASSERT_NEAR(p.view.x, vx, 1e-3);
                ASSERT_NEAR(p.view.y, vy, 1e-3);
            }
        }
    }
}

std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

TEST(DesktopRecord, WritesTheFramesBeforeEachThingThePlayerDid) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "desktop-record-test.txt";
    game_view g(768, 1024);
    salon::desktop::recorder r;
    std::string error;
    ASSERT_TRUE(r.open(file, error)) << error;
    r.begin(768, 1024);
    r.pause();
    r.resume();
    for (int i = 0; i < 5; ++i) {
        r.frame();
    }
    r.touch(engine::touch_phase::began, salon::desktop::replayable(g.dir, {657, 619}).design);
    r.frame();
    r.touch(engine::touch_phase::ended, salon::desktop::replayable(g.dir, {657.5F, 619}).design);
    r.surface(1536, 1024);
    r.note("photo salon-photo-001.png");
    r.back();
    // Longer than a day of frames: the driver takes a day a line at most.
    for (long long i = 0; i < 24LL * 3600 * 60 + 2; ++i) {
        r.frame();
    }
    ASSERT_TRUE(r.finish(error)) << error;
    const std::vector<std::string> expected{
        "# salon --record: replay with  salon --headless --frame 768x1024 --script FILE",
        "pause",
        "resume",
        "frames 5",
        "touch began 657 405",
        "frames 1",
        "touch ended 657.5 405",
        "surface 1536 1024",
        "# photo salon-photo-001.png",
        "back",
        "frames 5184000",
        "frames 2",
    };
    EXPECT_EQ(lines_of(file), expected);
}

TEST(DesktopRecord, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    salon::desktop::recorder r;
    std::string error;
    EXPECT_FALSE(r.open("/no-such-folder-here/play.txt", error));
    EXPECT_NE(error.find("/no-such-folder-here/play.txt"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    if (std::filesystem::exists("/dev/full")) {
        ASSERT_TRUE(r.open("/dev/full", error)) << error;
        r.begin(768, 1024);
        r.back();
        EXPECT_FALSE(r.finish(error));
        EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    }
}

}  // namespace
