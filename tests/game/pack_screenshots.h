#pragma once

// Screenshots of the generated pack as the headless driver draws it: a script is played from
// launch, and each of its `shot` lines takes a screenshot there.

#include "common/design_space.h"
#include "driver/driver.h"
#include "driver/script.h"

#include <engine/images/png_decoder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace salon::testing {

// Plays `script` on the pack; every line `shot` becomes a screenshot, returned in order.
inline std::vector<engine::image> pack_screenshots(const std::string& script) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string stem = "salon-pack-shot-" + std::to_string(::getpid()) + "-";
    std::istringstream lines(script);
    std::string played;
    std::vector<std::filesystem::path> files;
    for (std::string line; std::getline(lines, line);) {
        if (line == "shot") {
            files.push_back(dir / (stem + std::to_string(files.size()) + ".png"));
            line = "screenshot " + files.back().string();
        }
        played += line + "\n";
    }
    salon::driver::options opts;
    opts.asset_dir = SALON_ASSET_DIR;
    salon::driver::headless_driver driver(opts);
    std::istringstream in(played);
    const auto parsed = salon::driver::parse_script(in);
    EXPECT_FALSE(parsed.error.has_value());
    for (const auto& c : parsed.commands) driver.play(c);
    std::vector<engine::image> shots(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(engine::decode_png_file(files[i], shots[i])) << files[i];
        std::filesystem::remove(files[i]);
        // The driver's surface at launch: the design's size, a pixel a unit.
        EXPECT_EQ(shots[i].width, static_cast<int>(design_width));
        EXPECT_EQ(shots[i].height, static_cast<int>(design_height));
    }
    return shots;
}

}  // namespace salon::testing
