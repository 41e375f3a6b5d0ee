#pragma once

// What the GLES2 renderer's tests share: textures made in memory, quads and lists of them, and a
// fixture drawing on a surfaceless Mesa context and reading the frame back.

#include <engine/render/draw_list.h>
#include <engine/gles2/renderer.h>
#include <support/surfaceless.h>
#include <engine/render/texture.h>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
// How a failed check prints a colour.
inline std::ostream& operator<<(std::ostream& out, const colour8& c) {
    return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}
}  // namespace engine

namespace gles2_test {

using engine::blend_mode;
using engine::colour8;
using engine::draw_list;
using engine::draw_quad;
using engine::texture;

inline constexpr int out_w = 64;
inline constexpr int out_h = 48;

// Textures made in memory, as the cache holds them; they stay where they are while the test runs.
class textures {
public:
    texture& make(int w, int h, const std::function<colour8(int x, int y)>& colour) {
        texture& t = store_.emplace_back();
        t.name = std::to_string(store_.size());  // the n-th texture made
        t.generation = ++generation_;
        paint(t, w, h, colour);
        return t;
    }
    texture& solid(int w, int h, colour8 c) {
        return make(w, h, [c](int, int) { return c; });
    }
    // New pixels for `t`, as a reload gives.
    void reload(texture& t, colour8 c) {
        t.generation = ++generation_;
        paint(t, t.width(), t.height(), [c](int, int) { return c; });
    }

private:
    static void paint(texture& t, int w, int h, const std::function<colour8(int x, int y)>& colour) {
        t.pixels.width = w;
        t.pixels.height = h;
        t.pixels.rgba.resize(static_cast<std::size_t>(w) * h * 4U);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const colour8 c = colour(x, y);
                std::uint8_t* p = &t.pixels.rgba[(static_cast<std::size_t>(y) * w + x) * 4U];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
    }
    std::deque<texture> store_;
    std::uint64_t generation_ = 1000;
};

inline constexpr colour8 black{0, 0, 0, 255};
inline constexpr colour8 red{255, 0, 0, 255};
inline constexpr colour8 green{0, 255, 0, 255};
inline constexpr colour8 blue{0, 0, 255, 255};
inline constexpr colour8 white{255, 255, 255, 255};

// The whole of `t` over the output rectangle (x, y, w, h), pixels from the top left.
inline draw_quad quad(const texture& t, float x, float y, float w, float h, colour8 tint = white,
                      blend_mode blend = blend_mode::alpha) {
    draw_quad q;
    q.image = &t;
    q.src_w = static_cast<float>(t.width());
    q.src_h = static_cast<float>(t.height());
    q.corners = {engine::point{x, y}, engine::point{x + w, y}, engine::point{x + w, y + h}, engine::point{x, y + h}};
    q.tint = tint;
    q.blend = blend;
    return q;
}

// A list of `quads` whose textures are `cache`'s (none: the textures are the test's own).
inline draw_list list_of(std::vector<draw_quad> quads, const engine::texture_cache* cache = nullptr) {
    draw_list l;
    l.output_width = out_w;
    l.output_height = out_h;
    l.viewport = {0, 0, out_w, out_h};
    l.textures = cache;
    l.quads = std::move(quads);
    return l;
}

// --- drawing on a surfaceless context ------------------------------------------------------------

class gles2 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = salon::testing::surfaceless_context::create(out_w, out_h, error);
        ASSERT_TRUE(context_) << error;
        ASSERT_TRUE(context_->make_current(error)) << error;
        renderer_ = std::make_unique<engine::gles2::gles2_renderer>(
            out_w, out_h, [this](std::string_view text) { warnings_.emplace_back(text); });
    }
    void TearDown() override {
        if (renderer_ != nullptr) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        renderer_.reset();
        context_.reset();
    }

    // Draws `l` and reads the output back.
    engine::image shoot(draw_list l) {
        renderer_->draw(l);
        engine::image out;
        std::string error;
        EXPECT_TRUE(engine::gles2::read_pixels(out_w, out_h, out, error)) << error;
        return out;
    }

    static colour8 at(const engine::image& img, int x, int y) {
        const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4U];
        return {p[0], p[1], p[2], p[3]};
    }

    static bool near(colour8 a, colour8 b, int tolerance = 2) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    std::unique_ptr<salon::testing::surfaceless_context> context_;
    std::unique_ptr<engine::gles2::gles2_renderer> renderer_;
    std::vector<std::string> warnings_;
    textures tx_;
};

}  // namespace gles2_test
