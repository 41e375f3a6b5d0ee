#pragma once

// The dress-up screen's images (at the sizes the painter paints them), sounds and star bursts, for
// scenario tests, and the way there from launch. Every image is one colour; `colour` picks it by name, so a pixel
// test can tell the chosen item from everything else.

#include "scenario.h"

#include "support/fixture_pack.h"
#include "support/painted.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace salon::testing {

// Colour of image `name` (RGBA); the default paints everything in the fixture's orange.
using image_colour = std::function<std::uint32_t(const std::string& name)>;

// `text` in double quotes, as the dump writes a string.
inline std::string quoted(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

inline std::string numbered(const char* format, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

inline void write_dressup_pack(fixture_pack& pack, const image_colour& colour = {}) {
    const auto image = [&](const std::string& name, int w, int h) {
        write_png(pack.dir() / name, w, h, colour ? colour(name) : 0xFF8040FFU);
    };
    const auto painted_image = [&](const std::string& name) {
        const pixel_size size = painted_size(name);
        image(name, size.width, size.height);
    };
    struct family {
        const char* format;
        int first, last;
    };
    constexpr family families[] = {
        {"Dress_Use (%d).png", 1, 10},
        {"Hair_Up_Use (%d).png", 1, 10},
        {"Necklace_Use (%d).png", 1, 10},
        {"Earing-Use (%d).png", 1, 10},
        {"Shoes_Use_(%d).png", 1, 10},
        {"Hair_Net_Use (%d).png", 1, 9},
        {"Flower_Use_(%d).png", 1, 4},
        {"Panel_Dress_Button (%d).png", 1, 10},
        {"Panel_Hair-Button (%d).png", 1, 10},
        {"Panel_Necklace_Button (%d).png", 1, 10},
        {"Panel_Earing-Button (%d).png", 1, 10},
        {"Panel_Hair_Net_Button (%d).png", 1, 9},
        {"Panal_Flower_(%d).png", 1, 4},
        // The face images the makeup section can hand over, and the reset values.
        {"Lips_Use (%d).png", 1, 10},
        {"Blush_Use (%d).png", 1, 11},
        {"Eye_Shadow_Use (%d).png", 1, 11},
        {"Eye_Lance_Use (%d).png", 1, 10},
        {"Eye_Lash_Use (%d).png", 1, 11},
        {"Eye_Brow_Use_(%d).png", 1, 10},
    };
    for (const auto& f : families) {
        for (int n = f.first; n <= f.last; ++n) painted_image(numbered(f.format, n));
    }
    constexpr const char* singles[] = {
        "dressup_bg.png",    "coman_next_Button.png", "coman_Back_Button.png",
        "Done_Button.png",   "dressup_character.png", "Eye.png",
        "k_down_button.png", "k_up_button.png",       "comman_Panel.png",
        "Dress_Button.png",  "Hair_Button.png",       "Necklace_Button.png",
        "Earing_Button.png", "Shoes_Button.png",      "Hair_Net_Button.png",
        "Flower_Button.png", "particle_star.png",
    };
    for (const char* name : singles) painted_image(name);
    for (const char* s : {"Change_Sound.mp3", "ohwow.mp3"}) pack.file(s, "ID3");
    // A burst that stops by itself, and a shower whose file gives it 3 s.
    pack.file("star.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>particle_star.png</string>
  <key>duration</key><real>0.2</real>
  <key>emission_rate</key><real>40</real>
  <key>life</key><real>0.6</real>
  <key>speed</key><real>60</real>
  <key>angle_variance</key><real>180</real>
</dict></plist>)");
    pack.file("fullscreen_star.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>particle_star.png</string>
  <key>duration</key><real>3</real>
  <key>emission_rate</key><real>60</real>
  <key>life</key><real>1.5</real>
  <key>position_variance_x</key><real>384</real>
  <key>position_variance_y</key><real>512</real>
</dict></plist>)");
}

// Launch to the hub as a player would; the hub has reset the shared selections and is waiting.
inline void to_hub(scenario& s) {
    s.play("wait 12.6\ntap 657 405\nwait 0.983333\ndown 590 397\nwait 0.516667\nup 590 397\nwait 1.483333");
}

// On from the hub to the dress-up screen: the sign is touched, the screen is built and its first
// frame runs.
inline void hub_to_dressup(scenario& s) { s.play("down 376 348\nframes 1\nup 376 348"); }

inline void to_dressup(scenario& s) {
    to_hub(s);
    hub_to_dressup(s);
}

// A scenario whose pack holds the dress-up screen's assets too.
class dressup_scenario : public scenario {
public:
    explicit dressup_scenario(const image_colour& colour = {}, const std::function<void(fixture_pack&)>& adjust = {})
        : scenario(design_frame_width, design_frame_height, [&](fixture_pack& p) {
              write_dressup_pack(p, colour);
              if (adjust)
                  adjust(p);
          }) {}
};

// One dump of the running scene, read once: the screen's state and every named node.
struct scene_view {
    std::map<std::string, std::string> state;
    std::map<std::string, dumped_node> nodes;  // by member name
    std::vector<dumped_node> all;              // every node, in draw order

    const dumped_node& operator[](const std::string& name) const {
        static const dumped_node none;
        const auto it = nodes.find(name);
        if (it == nodes.end()) {
            ADD_FAILURE() << "no node named " << name;
            return none;
        }
        return it->second;
    }
    int flag(const std::string& name) const { return std::stoi(state.at(name)); }
    // Names of the layer's children, in draw order.
    std::vector<std::string> layer_children() const {
        std::vector<std::string> out;
        for (const auto& n : all) {
            if (n.get("depth") == "2")
                out.push_back(unquote(n.get("name")));
        }
        return out;
    }
    std::vector<dumped_node> of_kind(const std::string& kind) const {
        std::vector<dumped_node> out;
        for (const auto& n : all) {
            if (n.get("kind") == quoted(kind))
                out.push_back(n);
        }
        return out;
    }
    static std::string unquote(const std::string& s) { return s.size() >= 2 ? s.substr(1, s.size() - 2) : s; }
};

inline scene_view view(scenario& s) {
    scene_view v;
    std::ostringstream out;
    s.drv().write_dump(out);
    std::istringstream in(out.str());
    std::string line;
    std::getline(in, line);
    v.state = split_json_object(split_json_object(line)["state"]);
    while (std::getline(in, line)) {
        dumped_node n{split_json_object(line)};
        const std::string name = scene_view::unquote(n.get("name"));
        if (!name.empty())
            v.nodes[name] = n;
        v.all.push_back(std::move(n));
    }
    return v;
}

}  // namespace salon::testing
