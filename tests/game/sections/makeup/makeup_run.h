#pragma once

// The makeup section under the driver: a scenario that walks from launch through the hub into the
// makeup screen, with lookups of the screen's state and of nodes' places, and screenshot pixels.

#include "makeup_pack.h"
#include "scenario.h"

#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace salon::testing {

// Panel slots of the makeup screen, in design units.
inline constexpr double shown_x = 718.399353;
inline constexpr double eyebrow_x = 727.476562;
inline constexpr double waiting_x = 900;
inline constexpr double rows_y[] = {686.628967, 590.88562, 491.035889, 395.292542, 299.333038};
inline constexpr double eyebrow_rows_y[] = {659.829468, 567.976379, 476.12326, 391.186157, 300.413666};

inline double row_y(int item) { return rows_y[(item - 1) % 5]; }

class makeup_run {
public:
    // Enters the makeup screen from the hub (`at_hub` runs there first); the screen's first frame
    // has run.
    explicit makeup_run(makeup_pack_sizes sizes = {}, const std::function<void(scenario&)>& at_hub = {})
        : s_(design_frame_width, design_frame_height, [sizes](fixture_pack& p) { write_makeup_pack(p, sizes); }) {
        s_.play("wait 12.6\ntap 657 405\nwait 0.983333\ndown 590 397\nwait 0.516667\nup 590 397\nwait 1.483333");
        if (at_hub)
            at_hub(s_);
        s_.play("tap 576 773");
    }

    scenario& s() { return s_; }
    const scenario& s() const { return s_; }
    void play(const std::string& lines) { s_.play(lines); }

    int state(const std::string& member) const {
        const auto all = split_json_object(s_.screen()["state"]);
        const auto it = all.find(member);
        if (it == all.end()) {
            ADD_FAILURE() << "no state member " << member;
            return -1;
        }
        return std::stoi(it->second);
    }
    int global(const std::string& name) const { return std::stoi(split_json_object(s_.screen()["globals"]).at(name)); }

    double x(const std::string& node) const { return s_.node(node).number("x"); }
    double y(const std::string& node) const { return s_.node(node).number("y"); }
    std::string image(const std::string& node) const { return s_.node(node).get("image"); }

    // A touch begins at (x, y); no frame runs.
    void down(double px, double py) { s_.play("down " + std::to_string(px) + " " + std::to_string(py)); }
    // A touch begins and ends at (x, y) with one frame between.
    void tap(double px, double py) { s_.play("tap " + std::to_string(px) + " " + std::to_string(py)); }
    void frames(int n) { s_.play("frames " + std::to_string(n)); }

    // The lockout of a panel slide ends 60 frames after the touch that started it.
    void tap_and_settle(double px, double py) {
        tap(px, py);
        frames(59);
    }

    // Thumbnail `item` of the open panel where it stands in the common column.
    void tap_item(int item) { tap(shown_x, row_y(item)); }

    // Opens a family's panel from whichever bar page is shown and waits for the unlock.
    void open(const std::string& family);

    std::size_t count(const std::string& ev, const std::string& text) const {
        std::size_t n = 0;
        for (const auto& e : s_.events(ev)) n += e.text("file") == text || e.text("text") == text;
        return n;
    }

    // The RGBA of design point (x, y) on a screenshot of the current frame.
    std::uint32_t pixel(double px, double py);

private:
    scenario s_;
};

struct bar_button {
    const char* family;
    int page;
    double x, y;
};
inline constexpr bar_button bar_buttons[] = {
    {"eyeliner", 1, 188, 111}, {"eyelash", 1, 370, 85}, {"eye_shadow", 1, 554, 97},
    {"lips", 2, 383, 101},     {"blush", 2, 546, 115},  {"eyebrow", 2, 201, 93},
};

inline void makeup_run::open(const std::string& family) {
    for (const auto& b : bar_buttons) {
        if (family != b.family)
            continue;
        if (state("bar_page") != b.page)
            tap(b.page == 2 ? 710 : 50, 97);
        tap_and_settle(b.x, b.y);
        return;
    }
    ADD_FAILURE() << "no family " << family;
}

inline std::uint32_t makeup_run::pixel(double px, double py) {
    const auto file = std::filesystem::temp_directory_path() / ("makeup-shot-" + std::to_string(::getpid()) + ".png");
    s_.play("screenshot " + file.string());
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&img, file.c_str()) == 0) {
        ADD_FAILURE() << "cannot read " << file;
        return 0;
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(img));
    png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr);
    std::filesystem::remove(file);
    const auto col = static_cast<std::size_t>(std::lround(px));
    const auto row = static_cast<std::size_t>(std::lround(1024 - py));
    const std::size_t i = (row * img.width + col) * 4;
    return (std::uint32_t{rgba[i]} << 24U) | (std::uint32_t{rgba[i + 1]} << 16U) | (std::uint32_t{rgba[i + 2]} << 8U) |
           rgba[i + 3];
}

}  // namespace salon::testing
