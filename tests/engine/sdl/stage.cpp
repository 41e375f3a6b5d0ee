/*
 * Draws scenes off screen for tests and hands back single pixels to compare. Fixture images go
 * into a temporary asset folder, and sprites load them from there by name, so an image has to be
 * written before a sprite asks for it. A frame runs from the director through a draw list, to
 * which a backdrop may add, into the renderer. The picture then comes back either straight from
 * the renderer or by way of a PNG file, and a design point is turned into a frame pixel to look up
 * its colour.
 */
#include "stage.h"

#include "bands/band_pattern.h"
#include "engine/test_design.h"

#include <engine/render/draw_list.h>
#include <engine/sdl/offscreen.h>
#include <engine/sdl/renderer.h>

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace salon_test {

namespace {

// The process id keeps apart test programs running at once, and the counter keeps apart stages
// within one program: the first stage of process 41 in test Draws gets "salon-sdl-41-0-Draws".
std::filesystem::path fresh_dir() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "salon-sdl-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    if (info != nullptr) {
        name += std::string("-") + info->name();
    }
    // Parameterised tests have names such as "Draws/0"; left in, the slash would make a nested
    // folder.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    auto dir = std::filesystem::temp_directory_path() / name;
    // Process ids come round again, so a folder of the same name may remain from a run that ended
    // before its cleanup.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

// The limit is inclusive: with a tolerance of 3, 252 matches 255 and 251 does not.
bool near(const rgba& a, const rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

void write_fixture_png(const std::filesystem::path& file, int w, int h,
                       const std::function<rgba(int x, int y)>& colour) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4U);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const rgba c = colour(x, y);
            // Rows are packed without padding, four bytes a pixel: with w = 100, pixel (3, 2)
            // starts at byte (2 * 100 + 3) * 4 = 812.
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4U];
            // Channels must lie in 0 to 255; the cast wraps others, so 256 would become 0.
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = static_cast<std::uint8_t>(c.a);
        }
    }
    png_image png;
    // libpng's simplified interface wants the struct zeroed and its version set before the call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w);
    png.height = static_cast<png_uint_32>(h);
    png.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows. A failed assertion leaves only this function,
    // so the caller carries on.
    ASSERT_NE(png_image_write_to_file(&png, file.string().c_str(), 0, pixels.data(), 0, nullptr), 0) << png.message;
}

void show(engine::director& dir, const std::vector<std::string>& images) {
    auto next = engine::scene::create(dir);
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto s = engine::sprite::create(dir, images[i]);
        s->set_position(i == 0 ? engine::point{384, 512} : engine::point{50, 50});
        next->add_child(std::move(s));
    }
    dir.replace_scene(std::move(next));
    dir.main_loop(1.0 / 60.0);
}

std::unique_ptr<engine::sdl::offscreen_renderer> make_offscreen_renderer() {
    std::string error;
    auto r = engine::sdl::offscreen_renderer::create(768, 1024, error);
    // A fatal assertion cannot be used in a function that returns a value, so callers must test
    // the pointer themselves.
    EXPECT_TRUE(r) << error;
    return r;
}

void draw_frame(engine::sdl::offscreen_renderer& r, const engine::director& dir,
                const std::function<void(engine::draw_list&)>& backdrop) {
    const engine::size frame = dir.frame_size();
    engine::draw_list list;
    engine::build_draw_list(dir, static_cast<int>(std::lround(frame.width)),
                            static_cast<int>(std::lround(frame.height)), list);
    // Calling an empty std::function throws, hence the test. The scene is already in the list when
    // the backdrop runs.
    if (backdrop) {
        backdrop(list);
    }
    r.draw(list);
}

void draw_frame(engine::sdl::offscreen_renderer& r, const engine::director& dir, salon::bands::band_pattern* bands) {
    draw_frame(r, dir, [bands](engine::draw_list& list) {
        if (bands != nullptr) {
            bands->add_to(list);
        }
    });
}

engine::image draw_offscreen(engine::sdl::offscreen_renderer& r, const engine::director& dir,
                             const std::function<void(engine::draw_list&)>& backdrop) {
    draw_frame(r, dir, backdrop);
    engine::image shot;
    std::string error;
    EXPECT_TRUE(engine::sdl::read_pixels(r.sdl(), shot, error)) << error;
    return shot;
}

rgba pixel(const engine::image& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside the " << img.width << "x" << img.height << " shot";
        // Real channels are 0 to 255, so -1 equals no drawn colour.
        return {-1, -1, -1, -1};
    }
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4U];
    return {p[0], p[1], p[2], p[3]};
}

stage::stage(int frame_w, int frame_h)
    : assets_(fresh_dir()),
      host_(trace_),
      audio_(trace_, host_, assets_),
      director_(std::make_unique<engine::director>(
          engine::director_config{&audio_, &host_, assets_, {}, engine_test::test_design})) {
    director_->set_frame_size(static_cast<float>(frame_w), static_cast<float>(frame_h));
    director_->attach_view();
    auto s = engine::scene::create(*director_);
    auto l = std::make_unique<engine::layer>(*director_);
    l->init();
    // The scene owns the layer and layer_ only borrows it, so root() and a null parent in
    // add_sprite need this first scene to be alive still.
    layer_ = s->add_child(std::move(l));
    director_->run_with_scene(std::move(s));
}

stage::~stage() {
    // The director holds pointers to the host and audio and goes before them, and before its asset
    // folder is removed.
    director_.reset();
    std::error_code ec;
    std::filesystem::remove_all(assets_, ec);
}

void stage::solid_image(std::string_view name, int w, int h, rgba colour) {
    write_fixture_png(assets_ / std::string(name), w, h, [colour](int, int) { return colour; });
}

void stage::image(std::string_view name, int w, int h, const std::function<rgba(int x, int y)>& colour) {
    write_fixture_png(assets_ / std::string(name), w, h, colour);
}

engine::sprite* stage::add_sprite(std::string_view image_name, float x, float y, engine::node* parent, int z) {
    auto s = engine::sprite::create(*director_, image_name);
    s->set_position({x, y});
    engine::node* to = parent != nullptr ? parent : layer_;
    return to->add_child(std::move(s), z);
}

engine::image stage::shoot() {
    const engine::size frame = director_->frame_size();
    std::string error;
    salon::bands::band_pattern bands;  // the bands as the driver's screenshots and the window show them
    auto r =
        engine::sdl::offscreen_renderer::create(static_cast<int>(frame.width), static_cast<int>(frame.height), error);
    if (!r) {
        ADD_FAILURE() << "no offscreen renderer: " << error;
        return {};
    }
    draw_frame(*r, *director_, &bands);
    // The shot lands among the fixtures and replaces the one before it, so no fixture should be
    // called shot.png.
    const auto file = assets_ / "shot.png";
    engine::image shot;
    EXPECT_TRUE(r->save_png(file, error)) << error;
    EXPECT_TRUE(engine::decode_png_file(file, shot)) << "cannot read back " << file;
    return shot;
}

rgba stage::at(const engine::image& shot, float x, float y) const {
    const engine::point p = director_->convert_to_ui({x, y});
    // Floor, unlike a plain cast, sends -0.3 to -1, which pixel() reports, instead of to column 0.
    return pixel(shot, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

}  // namespace salon_test
