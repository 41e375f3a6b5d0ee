// The generated asset pack against the game: a full headless run through every screen that exists
// asks for no image, particle description or sound the pack lacks. It leaves a screenshot of each
// screen (pack_*.png, in the test's folder) to look the art over.

#include "driver/driver.h"
#include "driver/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

// The whole script is parsed first, then played command by command on one driver. After each wait
// the scene is dumped and its images checked; at the end the trace gives the scenes visited and
// the warnings.
TEST(asset_pack, every_screen_finds_all_its_assets) {
    salon::driver::options opts;
    opts.asset_dir = SALON_ASSET_DIR;
    // The checks after the loop read scene and warning events back from the driver, so it has to
    // keep them.
    opts.keep_events = true;
    salon::driver::headless_driver driver(opts);
    // Each wait is also a checkpoint: what a tap led to is examined only at the next one. A new
    // step needs a wait after it, as the last tap has.
    std::istringstream script(R"(
        wait 12.6
        screenshot pack_loading.png
        tap 657 228         # More on the loading screen
        tap 657 405         # on to the title
        wait 1.5
        screenshot pack_title.png
        tap 590 397         # on to the hub
        wait 1
        screenshot pack_hub.png
        tap 192 773         # spa
        wait 2
        screenshot pack_makeover.png
        back
        wait 1
        tap 576 773         # makeup
        wait 2
        screenshot pack_makeup.png
        back
        wait 1
        tap 376 348         # dress-up
        wait 2
        tap 727.5 526       # a dress
        tap 67 669          # every category to its last page, choosing on each
        wait 1.3
        screenshot pack_dressup.png
        tap 723 165
        wait 1.3
        tap 723 165
        wait 1.3
        tap 727.5 671.7
        tap 67 559
        wait 1.3
        tap 727.5 396
        tap 67 449
        wait 1.3
        tap 727.5 277.5
        tap 67 338
        wait 1.3
        tap 727.5 671.7
        tap 67 228
        wait 1.3
        tap 723 165
        wait 1.3
        tap 723 165
        wait 1.3
        tap 727.5 671.7
        tap 67 116
        wait 1.3
        tap 727.5 526
        wait 1
        tap 708 880         # the finale
        wait 2
        screenshot pack_dressup_finale.png
        back
        wait 1
        tap 50 50           # back to the title
        wait 1
    )");
    const auto parsed = salon::driver::parse_script(script);
    ASSERT_FALSE(parsed.error.has_value());
    std::vector<std::string> seen;
    for (const auto& c : parsed.commands) {
        driver.play(c);
        if (c.what == salon::driver::command::verb::wait) {
            std::ostringstream dump;
            driver.write_dump(dump);
            // Every drawn image has a size: none came out empty.
            std::istringstream lines(dump.str());
            for (std::string line; std::getline(lines, line);) {
                // Nodes with an empty image name are passed over. The comma in the width pattern
                // keeps fractions out: a width of 0.5 does not match. The patterns hold the dump's
                // exact spacing and must change with it.
                if (line.find("\"image\": \"\"") == std::string::npos && line.find("\"image\"") != std::string::npos) {
                    EXPECT_EQ(line.find("\"width\": 0,"), std::string::npos) << line;
                }
            }
        }
    }
    for (const auto& e : driver.events().of("scene")) seen.push_back(e.text("name"));
    // Leaving a section leads through the hub again, hence four level_screen entries. A tap that
    // missed its sign would drop a section and break the equality.
    EXPECT_EQ(seen, (std::vector<std::string>{"lodingscreen", "HelloWorld", "level_screen", "makeover_section",
                                              "level_screen", "makeup_section", "level_screen", "dressup_section",
                                              "level_screen", "HelloWorld"}));
    // Each warning is a failure of its own that does not stop the test, so one run names them all.
    for (const auto& w : driver.events().of("warning")) ADD_FAILURE() << w.text("text");
    for (const char* shot : {"pack_loading.png", "pack_title.png", "pack_hub.png", "pack_makeover.png",
                             "pack_makeup.png", "pack_dressup.png", "pack_dressup_finale.png"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
    }
}

}  // namespace
