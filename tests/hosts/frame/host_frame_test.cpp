// The frame every host runs (hosts/frame/host_frame.h): drawn only when the game's step advanced
// and the host shows it, and nothing sent up ahead after a frame that was not drawn.

#include "frame/host_frame.h"
#include "support/fixture_pack.h"
#include "support/recording_renderer.h"

#include "app/native_library.h"

#include <engine/contract/trace.h>
#include <engine/texture_cache.h>

#include <gtest/gtest.h>

namespace {

constexpr double frame = 1.0 / 60.0;

TEST(host_frame, a_frame_that_is_not_drawn_uploads_nothing) {
    salon::testing::fixture_pack pack;
    pack.image("next.png", 16, 16);  // what the next screen will draw: held, on no frame yet
    engine::contract::trace t;
    engine::contract::recording_host host(t);
    engine::contract::recording_audio audio(t, host, pack.dir());
    salon::native_library game(audio, host, pack.dir());
    game.native_init(768, 1024);
    engine::texture_cache& cache = game.director().textures();
    ASSERT_FALSE(cache.add_image("next.png")->pixels.empty());
    salon::testing::recording_renderer r;
    engine::draw_list list;
    int backdrops = 0;
    int shown = 0;
    const auto step = [&](bool draw) {
        return salon::frame::run_frame(
            game, frame, draw, &r, list, 768, 1024, [&](engine::draw_list& /*l*/) { ++backdrops; }, [&] { ++shown; });
    };

    // A frame of a catch-up that is not the last: stepped, not drawn.
    salon::frame::frame_result f = step(false);
    EXPECT_TRUE(f.advanced);
    EXPECT_FALSE(f.drawn);
    // In the background the step advances nothing: nothing to draw.
    game.on_pause();
    f = step(true);
    EXPECT_FALSE(f.advanced);
    EXPECT_FALSE(f.drawn);
    EXPECT_EQ((std::vector{backdrops, shown, r.creates}), (std::vector{0, 0, 0})) << "drawn or sent up";
    EXPECT_EQ(r.uploads(), 0U);

    game.on_resume();
    f = step(true);
    EXPECT_TRUE(f.drawn);
    EXPECT_EQ((std::vector{backdrops, shown}), (std::vector{1, 1}));
    EXPECT_EQ(f.ahead, 16U * 16U * 4U) << "after the drawn frame, the held image went up";
    EXPECT_TRUE(r.holds(*cache.find("next.png")));
}

}  // namespace
