#pragma once

// A small stage for drawing tests: a fresh director with the recording host and audio, a scene with
// one layer, fixture images written as PNG files, and screenshots taken through the offscreen
// renderer and read back from their PNG files.

#include <engine/director.h>
#include <engine/contract/trace.h>
#include <engine/scene.h>
#include <engine/sprite.h>
#include <engine/render/texture.h>
#include <engine/sdl/offscreen.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct draw_list;
}  // namespace engine

namespace salon::bands {
class band_pattern;
}  // namespace salon::bands

namespace salon_test {

struct rgba {
    int r = 0, g = 0, b = 0, a = 255;

    friend bool operator==(const rgba&, const rgba&) = default;
    friend std::ostream& operator<<(std::ostream& out, const rgba& c) {
        return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

inline constexpr rgba black{0, 0, 0};
inline constexpr rgba red{255, 0, 0};
inline constexpr rgba green{0, 255, 0};
inline constexpr rgba blue{0, 0, 255};
inline constexpr rgba yellow{255, 255, 0};
inline constexpr rgba white{255, 255, 255};

// True when every channel of `a` is within `tolerance` of `b` (edges are filtered, centres exact).
bool near(const rgba& a, const rgba& b, int tolerance = 3);

// Writes a PNG of `w` x `h` whose pixel (x, y), from the top left, is `colour(x, y)`.
void write_fixture_png(const std::filesystem::path& file, int w, int h,
                       const std::function<rgba(int x, int y)>& colour);

// The pixel of `img` at (x, y) from its top left.
rgba pixel(const engine::image& img, int x, int y);

// Runs a new scene of `dir` with the first image's sprite in the middle and the others' at (50,
// 50), built while the scene before it runs, as the game builds a screen, then steps one 1/60 s
// frame; nothing is drawn.
void show(engine::director& dir, const std::vector<std::string>& images);

// An offscreen renderer of 768 x 1024 pixels (null, with the test failed, when there is none).
std::unique_ptr<engine::sdl::offscreen_renderer> make_offscreen_renderer();

// Draws the running scene of `dir` with `r` as a host draws a frame: the list at the director's
// frame size, then `bands` around the picture when given.
void draw_frame(engine::sdl::offscreen_renderer& r, const engine::director& dir,
                salon::bands::band_pattern* bands = nullptr);
// The same with `backdrop` adding to the list before it is drawn.
void draw_frame(engine::sdl::offscreen_renderer& r, const engine::director& dir,
                const std::function<void(engine::draw_list&)>& backdrop);

// Draws the running scene of `dir` with `r` (`backdrop` adding to its list) and reads the frame back.
engine::image draw_offscreen(engine::sdl::offscreen_renderer& r, const engine::director& dir,
                             const std::function<void(engine::draw_list&)>& backdrop = {});

class stage {
public:
    // A stage whose director sees a surface of `frame_w` x `frame_h` pixels.
    explicit stage(int frame_w = 768, int frame_h = 1024);
    ~stage();

    stage(const stage&) = delete;
    stage& operator=(const stage&) = delete;

    engine::director& dir() { return *director_; }
    engine::layer& root() { return *layer_; }
    const engine::contract::trace& events() const { return trace_; }
    const std::filesystem::path& assets() const { return assets_; }

    // Writes a one-colour fixture image into the asset folder.
    void solid_image(std::string_view name, int w, int h, rgba colour);
    void image(std::string_view name, int w, int h, const std::function<rgba(int x, int y)>& colour);

    // Adds a sprite of `image` at design point (x, y) to `parent` (the layer when null).
    engine::sprite* add_sprite(std::string_view image, float x, float y, engine::node* parent = nullptr, int z = 0);

    // Draws the running scene off screen at the frame size, saves it as a PNG and reads it back.
    engine::image shoot();

    // The frame pixel under design point (x, y) in `shot`.
    rgba at(const engine::image& shot, float x, float y) const;

private:
    std::filesystem::path assets_;
    engine::contract::trace trace_;
    engine::contract::recording_host host_;
    engine::contract::recording_audio audio_;
    std::unique_ptr<engine::director> director_;
    engine::layer* layer_ = nullptr;
};

}  // namespace salon_test
