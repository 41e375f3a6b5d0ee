// A driver script played in the window: its input comes before the very frames the headless driver
// delivers it at, and lines the window cannot play are refused before it opens.

#include "desktop/script_player.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using salon::desktop::script_input;
using salon::desktop::script_player;

bool load(script_player& player, const std::string& text, std::string& error) {
    std::istringstream in(text);
    salon::driver::parsed_script parsed = salon::driver::parse_script(in);
    if (parsed.error) {
        error = parsed.error->reason;
        return false;
    }
    return player.set(std::move(parsed.commands), error);
}

// The input of the whole script as "before frame N: what" lines, N counting from 1; the input
// after the last frame as "at the end: what".
std::vector<std::string> timeline(script_player& player) {
    std::vector<std::string> lines;
    std::vector<script_input> due;
    const auto describe = [](const script_input& in) {
        switch (in.what) {
            case script_input::kind::touch: {
                const char* phases[] = {"began", "moved", "ended", "cancelled"};
                std::ostringstream text;
                text << phases[static_cast<int>(in.phase)] << " " << in.design.x << "," << in.design.y;
                return text.str();
            }
            case script_input::kind::back: return std::string("back");
            case script_input::kind::pause: return std::string("pause");
            case script_input::kind::resume: return std::string("resume");
            case script_input::kind::screenshot: return "screenshot " + in.file;
        }
        return std::string("?");
    };
    for (int frame = 1;; ++frame) {
        const bool more = player.before_frame(due);
        for (const script_input& in : due) {
            lines.push_back((more ? "before frame " + std::to_string(frame) : std::string("at the end")) + ": " +
                            describe(in));
        }
        if (!more) {
            return lines;
        }
    }
}

TEST(DesktopScript, InputComesBeforeTheFramesTheDriverDeliversItAt) {
    script_player player;
    std::string error;
    ASSERT_TRUE(load(player,
                     "wait 0.05\n"  // 3 frames
                     "tap 10 20\n"  // down, a frame, up
                     "frames 0\n"
                     "drag 0 0 30 0 0.05\n"  // down, then a frame and a move three times, then up
                     "pause\nwait 0.02\nresume\n"
                     "screenshot shot.png\n"
                     "back\n",
                     error))
        << error;
    const std::vector<std::string> expected = {
        "before frame 4: began 10,20",
        "before frame 5: ended 10,20",
        "before frame 5: began 0,0",
        "before frame 6: moved 10,0",
        "before frame 7: moved 20,0",
        "before frame 8: moved 30,0",
        "before frame 8: ended 30,0",
        "before frame 8: pause",
        "at the end: resume",
        "at the end: screenshot shot.png",
        "at the end: back",
    };
    EXPECT_EQ(timeline(player), expected);
}

TEST(DesktopScript, LinesTheWindowCannotPlayAreRefusedByLine) {
    struct case_ {
        const char* script;
        const char* named;  // what the error must say
    };
    for (const case_& c : {case_{"wait 1\nsurface 100 100\n", "2: the window does not play surface"},
                           case_{"dump out.jsonl\n", "1: the window does not play dump"},
                           case_{"wait 1\nback\ntouch began 1 2 3 4\n", "3: the window does not play a touch event"}}) {
        script_player player;
        std::string error;
        EXPECT_FALSE(load(player, c.script, error)) << c.script;
        EXPECT_NE(error.find(c.named), std::string::npos) << "error \"" << error << "\" should say " << c.named;
    }
}

}  // namespace
