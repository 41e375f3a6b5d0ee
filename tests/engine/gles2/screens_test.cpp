// Same pixels on every screen: the game played headless through every screen, and at each stop the
// frame drawn by the GLES2 renderer (a surfaceless Mesa context) compared with the SDL offscreen
// renderer's frame of the same moment.
//
// Two frames match when at most 0.1 % of their pixels differ by more than 2 in a channel (rounding
// at the edges of turned and scaled images, which two renderers filter a little differently), none
// by more than 16, and the channels by at most 0.05 on average. On llvmpipe the frames come out
// closer still: at most 3 in a channel, on a handful of pixels.

#include "driver/driver.h"
#include "driver/script.h"

#include <engine/gles2/renderer.h>
#include <support/surfaceless.h>
#include <engine/images/png_decoder.h>
#include <engine/sdl/offscreen.h>
#include <engine/sdl/png.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int channel_tolerance = 2;
constexpr double most_differing = 0.001;
constexpr int largest_tolerance = 16;
constexpr double mean_tolerance = 0.05;

// Where the two frames part.
struct difference {
    double differing = 0.0;  // share of the pixels off by more than `channel_tolerance`
    double mean = 0.0;       // mean difference of a channel
    int largest = 0;         // largest difference of a channel
};

difference compare(const engine::image& a, const engine::image& b) {
    std::size_t off = 0;
    std::uint64_t total = 0;
    int largest = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int{a.rgba[i + c]} - int{b.rgba[i + c]});
            total += static_cast<std::uint64_t>(d);
            worst = std::max(worst, d);
        }
        off += worst > channel_tolerance ? 1U : 0U;
        largest = std::max(largest, worst);
    }
    const double pixels = static_cast<double>(a.rgba.size() / 4U);
    return {static_cast<double>(off) / pixels, static_cast<double>(total) / (pixels * 3.0), largest};
}

TEST(SamePixels, TheGles2FrameMatchesTheSdlFrameOnEveryScreen) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("salon-gles2-screens-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    salon::driver::options opts;
    opts.asset_dir = SALON_ASSET_DIR;
    salon::driver::headless_driver driver(opts);
    std::string error;
    // Large enough for every surface of the script; each frame is drawn into its bottom-left corner.
    auto context = salon::testing::surfaceless_context::create(1080, 1920, error);
    ASSERT_TRUE(context) << error;
    std::vector<std::string> warnings;
    engine::gles2::gles2_renderer gles2(768, 1024, [&](std::string_view w) { warnings.emplace_back(w); });
    std::unique_ptr<engine::sdl::offscreen_renderer> sdl;

    std::istringstream script(R"(
        wait 12.6
        screenshot loading
        tap 657 405         # on to the title
        wait 1.5
        screenshot title
        tap 590 397         # on to the hub
        wait 1
        screenshot hub
        tap 192 773         # the spa
        wait 0.4
        screenshot makeover_arriving
        wait 1.6
        screenshot makeover
        back
        wait 1
        tap 576 773         # makeup
        wait 2
        screenshot makeup
        back
        wait 1
        tap 376 348         # dress-up
        wait 2
        tap 727.5 526       # a dress
        wait 1.3
        screenshot dressup
        tap 708 880         # the finale
        wait 2
        screenshot dressup_finale
        surface 1080 1920   # a taller phone: bands above and below
        frames 1
        screenshot dressup_finale_1080x1920
    )");
    const auto parsed = salon::driver::parse_script(script);
    ASSERT_FALSE(parsed.error.has_value());
    int stops = 0;
    bool keep = false;  // the frames of a failed comparison stay for a look
    for (const auto& c : parsed.commands) {
        if (c.what != salon::driver::command::verb::screenshot) {
            ASSERT_TRUE(driver.play(c)) << "line " << c.line;
            continue;
        }
        SCOPED_TRACE(c.file);
        const engine::director& d = driver.library().director();
        const int w = static_cast<int>(d.frame_size().width);
        const int h = static_cast<int>(d.frame_size().height);

        if (!sdl) {
            sdl = engine::sdl::offscreen_renderer::create(w, h, error);
            ASSERT_TRUE(sdl) << error;
        }
        // One list, drawn by both: the frame each host would draw.
        engine::draw_list list;
        engine::build_draw_list(d, w, h, list);
        sdl->draw(list);
        const auto file = dir / (c.file + ".png");
        ASSERT_TRUE(sdl->save_png(file, error)) << error;
        engine::image by_sdl;
        ASSERT_TRUE(engine::decode_png_file(file, by_sdl)) << file;

        engine::image by_gles2;
        {
            // SDL keeps its own context current on this thread: ours only for this frame.
            const salon::testing::surfaceless_context::scope current(*context);
            ASSERT_TRUE(current) << current.error();
            gles2.resize(w, h);
            gles2.draw(list);
            ASSERT_TRUE(engine::gles2::read_pixels(w, h, by_gles2, error)) << error;
        }
        ASSERT_EQ(by_sdl.width, w);
        ASSERT_EQ(by_sdl.height, h);
        const difference diff = compare(by_sdl, by_gles2);
        std::cout << c.file << ": " << diff.differing * 100.0 << " % of the pixels differ by more than "
                  << channel_tolerance << ", mean difference " << diff.mean << ", largest " << diff.largest << "; "
                  << gles2.last_frame().quads << " quads in " << gles2.last_frame().draw_calls << " draw calls\n";
        EXPECT_GT(gles2.last_frame().quads, 0U);
        if (diff.differing > most_differing || diff.largest > largest_tolerance || diff.mean > mean_tolerance) {
            const auto drawn = dir / (c.file + "_gles2.png");
            engine::sdl::write_png(drawn, by_gles2, error);
            ADD_FAILURE() << "the GLES2 frame differs from SDL's (" << diff.differing * 100.0
                          << " % of the pixels, mean " << diff.mean << ", largest " << diff.largest << "): compare "
                          << drawn << " with " << file;
            keep = true;
        }
        ++stops;
    }
    EXPECT_EQ(stops, 9);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    {
        const salon::testing::surfaceless_context::scope current(*context);
        gles2.reset();
    }
    if (!keep) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

}  // namespace
