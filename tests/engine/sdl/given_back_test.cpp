// A renderer that gives the decoded bytes of the cache's textures back once it holds copies of
// them, as the window's does: every frame and screenshot stays what a renderer keeping the bytes
// draws, through a long while undrawn, a reset and a surface made again, a changed or missing
// file is never drawn stale, and the cache goes on counting the pixels in its budget.

#include "stage.h"

#include <engine/sdl/offscreen.h>
#include <engine/sdl/renderer.h>
#include <engine/sprite.h>
#include <engine/texture_cache.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace salon_test {
namespace {

// The whole picture: 40 x 30, transparent but for a gradient in x 10..25, y 8..20.
rgba picture(int x, int y) {
    const bool inside = x >= 10 && x < 25 && y >= 8 && y < 20;
    return inside ? rgba{x * 10, 255 - y * 10, 90, 120 + x * 5} : rgba{0, 0, 0, 0};
}

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> static_cast<unsigned>(shift)));
    }
}

// Writes the picture as the pack stores it: the box x 9..26, y 7..21 alone, with the pack's trIM
// chunk (the picture's size, the box's offset) after the header.
void write_trimmed_picture(const std::filesystem::path& file) {
    write_fixture_png(file, 17, 14, [](int x, int y) { return picture(x + 9, y + 7); });
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::vector<std::uint8_t> chunk;
    put_be32(chunk, 16);
    for (const char c : {'t', 'r', 'I', 'M'}) {
        chunk.push_back(static_cast<std::uint8_t>(c));
    }
    for (const std::uint32_t v : {40U, 30U, 9U, 7U}) {
        put_be32(chunk, v);
    }
    put_be32(chunk, static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, 20)));
    constexpr std::ptrdiff_t after_header = 8 + 25;  // the signature and the IHDR chunk
    png.insert(png.begin() + after_header, chunk.begin(), chunk.end());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The frame's middle with the picture over the navy background.
constexpr rgba picture_middle{168, 94, 96};

// A navy background and the trimmed picture turned and scaled over the middle.
struct picture_stage {
    stage s;
    engine::sprite* sprite = nullptr;

    picture_stage() {
        s.solid_image("navy.png", 768, 1024, {0, 0, 128});
        write_trimmed_picture(s.assets() / "picture.png");
        s.add_sprite("navy.png", 384, 512);
        sprite = s.add_sprite("picture.png", 384, 512);
        sprite->set_scale(9.0F);
        sprite->set_rotation(30.0F);
    }
    const engine::texture& tex() { return *s.dir().textures().find("picture.png"); }
};

// How many channels of two shots of the same size differ.
int channels_off(const engine::image& a, const engine::image& b) {
    EXPECT_EQ(a.rgba.size(), b.rgba.size());
    int off = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        off += a.rgba[i] != b.rgba[i] ? 1 : 0;
    }
    return off;
}

bool warned(const stage& s, const std::string& part) {
    for (const engine::contract::trace_event& e : s.events().of("warning")) {
        for (const auto& [name, value] : e.fields) {
            if (value.find(part) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// Frames and screenshots drawn from copies alone match, pixel for pixel, those of a renderer that
// keeps the bytes, whatever came before the frame; a copy that is the only one is kept however long
// no frame draws it, and one dropped is made again from the file. The cache counts the picture's
// bytes all along, and the texture keeps its sizes and trim for the draw list and hit tests.
TEST(GivenBack, DrawsWhatARendererKeepingThePixelsDrawsWhateverTookItsCopy) {
    picture_stage kept;
    engine::image expected;
    {
        auto r = make_offscreen_renderer();
        ASSERT_TRUE(r);
        expected = draw_offscreen(*r, kept.s.dir());
        ASSERT_EQ(kept.s.at(expected, 384, 512), picture_middle) << "the picture is not in the middle";
    }

    struct case_ {
        const char* name;
        std::function<void(picture_stage&, engine::sdl::offscreen_renderer&)> before;
        std::uint64_t uploads;  // copies made again for the frame: the picture's, and the background's
    };
    const std::vector<case_> cases = {
        {"the next frame", [](picture_stage&, engine::sdl::offscreen_renderer&) {}, 0},
        {"hidden for longer than the idle frames",
         [](picture_stage& p, engine::sdl::offscreen_renderer& r) {
             p.sprite->set_visible(false);
             for (int frame = 0; frame < 4; ++frame) {
                 draw_offscreen(r, p.s.dir());
             }
             EXPECT_TRUE(r.drawer().holds(p.tex())) << "the only copy of the pixels released as idle";
             p.sprite->set_visible(true);
         },
         0},
        {"the renderer reset", [](picture_stage&, engine::sdl::offscreen_renderer& r) { r.drawer().reset(); }, 2},
        {"the surface made again",
         [](picture_stage& p, engine::sdl::offscreen_renderer& /*r*/) { p.s.dir().reload_graphics(); }, 2},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        picture_stage p;
        engine::texture_cache& cache = p.s.dir().textures();
        auto r = make_offscreen_renderer();
        ASSERT_TRUE(r);
        engine::sdl::sdl_renderer& drawer = r->drawer();
        drawer.set_idle_frames(2);
        drawer.give_back_pixels_to(&cache);
        const std::size_t counted = cache.bytes();
        ASSERT_EQ(counted, (768 * 1024 + 17 * 14) * 4U);

        EXPECT_EQ(channels_off(draw_offscreen(*r, p.s.dir()), expected), 0);
        const engine::texture& t = p.tex();
        EXPECT_TRUE(t.pixels_given_back);
        EXPECT_TRUE(t.pixels.rgba.empty());
        EXPECT_EQ(t.width(), 40);
        EXPECT_EQ(t.height(), 30);
        EXPECT_EQ(t.pixels.width, 17);
        EXPECT_EQ(t.pixels.trim.left, 9);
        EXPECT_EQ(cache.bytes(), counted);

        const std::uint64_t uploads = drawer.uploads();
        c.before(p, *r);
        EXPECT_EQ(channels_off(draw_offscreen(*r, p.s.dir()), expected), 0);
        engine::image shot;
        std::string error;
        engine::draw_list list;
        engine::build_draw_list(p.s.dir(), 768, 1024, list);
        ASSERT_TRUE(drawer.capture(list, shot, error)) << error;
        EXPECT_EQ(channels_off(shot, expected), 0) << "the screenshot";
        EXPECT_EQ(drawer.uploads() - uploads, c.uploads);
        EXPECT_TRUE(drawer.holds(t));
        EXPECT_TRUE(t.pixels_given_back) << "the bytes decoded again for the copy stay";
        EXPECT_TRUE(t.pixels.rgba.empty());
        EXPECT_EQ(cache.bytes(), counted);
        EXPECT_TRUE(p.s.events().of("warning").empty());
    }
}

// The file of a given-back picture changed or gone when its copy has to be made again: the frame
// shows what is behind it rather than a stale or a wrong picture, one warning says why, and the
// cache lets go of it (its bytes no longer counted). Asked for again, the changed file shows.
TEST(GivenBack, AChangedOrMissingFileIsNotDrawnStale) {
    struct case_ {
        const char* name;
        bool remove;
        const char* warning;
    };
    for (const case_& c :
         {case_{"made larger", false, "is not the image it was"}, case_{"removed", true, "picture.png"}}) {
        SCOPED_TRACE(c.name);
        picture_stage p;
        engine::texture_cache& cache = p.s.dir().textures();
        auto r = make_offscreen_renderer();
        ASSERT_TRUE(r);
        r->drawer().give_back_pixels_to(&cache);
        EXPECT_EQ(p.s.at(draw_offscreen(*r, p.s.dir()), 384, 512), picture_middle);
        ASSERT_TRUE(p.tex().pixels_given_back);

        if (c.remove) {
            std::filesystem::remove(p.s.assets() / "picture.png");
        } else {
            p.s.solid_image("picture.png", 50, 30, yellow);
        }
        r->drawer().reset();
        EXPECT_EQ(p.s.at(draw_offscreen(*r, p.s.dir()), 384, 512), (rgba{0, 0, 128, 255}));
        EXPECT_TRUE(warned(p.s, c.warning));
        EXPECT_EQ(p.s.events().of("warning").size(), 1U);
        EXPECT_TRUE(p.tex().pixels.empty());
        EXPECT_EQ(cache.bytes(), 768 * 1024 * 4U);
        EXPECT_EQ(p.s.at(draw_offscreen(*r, p.s.dir()), 384, 512), (rgba{0, 0, 128, 255}));
        EXPECT_EQ(r->drawer().texture_count(), 1U) << "the navy background alone";

        if (!c.remove) {
            show(p.s.dir(), {"picture.png"});
            EXPECT_EQ(p.s.at(draw_offscreen(*r, p.s.dir()), 384, 512), yellow);
            EXPECT_TRUE(p.tex().pixels_given_back);
        }
    }
}

// Images loaded for the next screen and uploaded ahead give their bytes back too; that screen's
// first frame draws them from those copies, uploading nothing. A texture that is not the cache's
// (the host's backdrop) keeps its bytes.
TEST(GivenBack, CopiesUploadedAheadGiveBackTooAndHostTexturesKeepTheirs) {
    stage s;
    s.solid_image("now.png", 100, 100, red);
    s.solid_image("next.png", 100, 100, blue);
    engine::texture backdrop;
    backdrop.name = "now.png";  // a cache's name, not its texture
    backdrop.pixels.width = backdrop.pixels.height = 4;
    backdrop.pixels.rgba.assign(std::size_t{4} * 4 * 4, 255);
    backdrop.generation = engine::new_texture_generation();
    auto r = make_offscreen_renderer();
    ASSERT_TRUE(r);
    const auto add_backdrop = [&](engine::draw_list& list) {
        engine::draw_quad q;
        q.image = &backdrop;
        q.src_w = q.src_h = 4;
        q.corners = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
        list.backdrop.push_back(q);
    };
    engine::sdl::sdl_renderer& drawer = r->drawer();
    engine::texture_cache& cache = s.dir().textures();
    drawer.give_back_pixels_to(&cache);

    show(s.dir(), {"now.png"});
    EXPECT_EQ(s.at(draw_offscreen(*r, s.dir(), add_backdrop), 384, 512), red);
    EXPECT_FALSE(backdrop.pixels_given_back);
    EXPECT_EQ(backdrop.pixels.rgba.size(), 4 * 4 * 4U);

    const engine::texture* next = cache.add_image("next.png");
    EXPECT_EQ(drawer.upload_ahead(cache, std::size_t{1} << 30U), 100 * 100 * 4U);
    EXPECT_TRUE(next->pixels_given_back);
    EXPECT_EQ(drawer.upload_ahead(cache, std::size_t{1} << 30U), 0U) << "nothing left to send up";
    const std::uint64_t uploads = drawer.uploads();
    show(s.dir(), {"next.png"});
    EXPECT_EQ(s.at(draw_offscreen(*r, s.dir(), add_backdrop), 384, 512), blue);
    EXPECT_EQ(drawer.uploads(), uploads);
    EXPECT_EQ(cache.bytes(), 2 * 100 * 100 * 4U);
}

}  // namespace
}  // namespace salon_test
