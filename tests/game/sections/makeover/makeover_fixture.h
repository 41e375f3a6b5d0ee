#pragma once

// The makeover screen in scenario tests: its images at the pixel sizes of the generated pack (the
// boxes that the tools' overlaps depend on), its sounds and particle descriptions, the way there
// from launch, and short reads of the dump.

#include "scenario.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace salon::testing {

inline const std::vector<fixture_image> makeover_images = {
    {"Character_Body.png", 812, 870},
    {"head_towel.png", 812, 870},
    {"Character_Lips.png", 812, 870},
    {"Eye.png", 812, 870},
    {"Eye_ball.png", 812, 870},
    {"Eye_Close.png", 812, 870},
    {"Character_Eye_Bro.png", 812, 870},
    {"Pimpal.png", 36, 36},
    {"Hair.png", 12, 30},
    {"Dirty_Mask123.png", 410, 500},
    {"Blackhead.png", 120, 90},
    {"Blackhead_Bandage_Use.png", 170, 80},
    {"Water_Drop.png", 26, 34},
    {"Sretch_Mask.png", 380, 380},
    {"Green_Mask.png", 410, 510},
    {"bubble.png", 72, 72},
    {"Cucumber_Eye.png", 310, 130},
    {"Hand.png", 110, 110},
    {"makeover_Panel.png", 768, 170},
    {"Next_Button.png", 84, 84},
    {"Back_Button.png", 84, 84},
    {"coman_next_Button.png", 104, 104},
    {"coman_Back_Button.png", 104, 104},
    {"Shoap.png", 136, 96},
    {"Shoap1.png", 136, 96},
    {"Towell_Button.png", 136, 96},
    {"Shower_Button.png", 136, 96},
    {"Steem_Button.png", 136, 96},
    {"Blackhead_Bandage_Button.png", 136, 96},
    {"Hair_Remover_Button.png", 136, 96},
    {"Pimpal_Remover_Button.png", 136, 96},
    {"Mask_Button1.png", 136, 96},
    {"Mask_Button.png", 136, 96},
    {"Cucumber_Plate.png", 136, 96},
    {"final_touch1.png", 136, 96},
    {"final_touch.png", 136, 96},
    {"Sponge.png", 120, 90},
    {"Towell_Use.png", 150, 110},
    {"Shower_Use.png", 120, 250},
    {"Steem_Use.png", 180, 170},
    {"Hair_Remover_Use_01.png", 200, 70},
    {"Hair_Remover_Use_02.png", 200, 70},
    {"Pimpal_Remover_Use.png", 160, 160},
    {"Green_Mask_Brush.png", 150, 170},
    {"finaltouchBrush_Use.png", 130, 180},
};

inline constexpr const char* makeover_sounds[] = {"tools_picked.mp3", "shower.mp3", "ohono.mp3", "becarefull.mp3",
                                                  "wow.mp3",          "cool.mp3",   "pretty.mp3"};

// A particle description of golden dots emitting for `duration` seconds (-1: forever).
inline std::string dots_plist(double duration) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>golden_particle.png</string>
  <key>duration</key><real>)" +
           std::to_string(duration) + R"(</real>
  <key>emission_rate</key><real>40</real>
  <key>life</key><real>0.6</real>
  <key>speed</key><real>60</real>
</dict></plist>)";
}

inline void write_makeover_pack(fixture_pack& pack) {
    pack.images(makeover_images);
    for (const char* s : makeover_sounds) pack.file(s, "ID3");
    for (const char* p : {"shower_particle.plist", "steam.plist", "multicolor_shine_star.plist"}) {
        pack.file(p, dots_plist(-1));
    }
    // The reward emits for a minute here, so a test can count every reward of its run.
    pack.file("progressDoneParticles.plist", dots_plist(60));
    pack.file("eyebrow.plist", dots_plist(0.2));
}

// A scenario on the makeover screen, its first frame run.
class makeover_scenario : public scenario {
public:
    explicit makeover_scenario(const std::function<void(fixture_pack&)>& pack = write_makeover_pack)
        : scenario(design_frame_width, design_frame_height, pack) {
        // Loading screen, title, hub; the spa sign is tapped when the signs hang straight.
        play("wait 12.6\ntap 657 405\nwait 0.983333\ndown 590 397\nwait 0.516667\nup 590 397\nwait 1.483333");
        play("tap 192 773");
    }

    // Plays script lines; the next read takes a new dump.
    void play(const std::string& lines) {
        scenario::play(lines);
        dump_.reset();
    }

    // One integer of the screen's state.
    int state(const std::string& name) {
        const auto all = split_json_object(dump().screen.at("state"));
        const auto it = all.find(name);
        if (it == all.end()) {
            ADD_FAILURE() << "no state " << name;
            return -1;
        }
        return std::stoi(it->second);
    }

    // A node of the current dump by name, read once per dump.
    dumped_node node(const std::string& name) {
        const auto& nodes = dump().nodes;
        const auto it = nodes.find(name);
        if (it == nodes.end()) {
            ADD_FAILURE() << "no node named " << name;
            return {};
        }
        return it->second;
    }

    double number(const std::string& node_name, const std::string& field) { return node(node_name).number(field); }
    float scale(const std::string& node_name) { return static_cast<float>(number(node_name, "scale_x")); }
    int opacity(const std::string& node_name) { return static_cast<int>(number(node_name, "opacity")); }
    bool visible(const std::string& node_name) { return node(node_name).get("visible") == "true"; }
    bool enabled(const std::string& node_name) { return node(node_name).get("enabled") == "true"; }
    engine::point at(const std::string& node_name) {
        const auto n = node(node_name);
        return {static_cast<float>(n.number("x")), static_cast<float>(n.number("y"))};
    }

    // How many nodes of the running scene are bursts of `file`.
    int bursts(const std::string& file) {
        std::ostringstream out;
        drv().write_dump(out);
        std::istringstream in(out.str());
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            n += line.find("\"file\": \"" + file + "\"") != std::string::npos &&
                 line.find("\"name\": \"\"") != std::string::npos;
        }
        return n;
    }

    // Effects played from trace index `from` on, as "file" or "file (loop)".
    std::vector<std::string> effects_since(std::size_t from) {
        std::vector<std::string> out;
        for (const auto& label : timeline(from)) {
            if (label.rfind("effect:", 0) == 0 || label == "effects_stop")
                out.push_back(label);
        }
        return out;
    }

private:
    struct parsed_dump {
        std::map<std::string, std::string> screen;
        std::map<std::string, dumped_node> nodes;  // by name, without the quotes
    };

    const parsed_dump& dump() {
        if (!dump_) {
            std::ostringstream out;
            drv().write_dump(out);
            std::istringstream in(out.str());
            parsed_dump d;
            std::string line;
            std::getline(in, line);
            d.screen = split_json_object(line);
            while (std::getline(in, line)) {
                dumped_node n{split_json_object(line)};
                const std::string quoted = n.get("name");
                if (quoted.size() > 2)
                    d.nodes.emplace(quoted.substr(1, quoted.size() - 2), std::move(n));
            }
            dump_ = std::move(d);
        }
        return *dump_;
    }

    std::optional<parsed_dump> dump_;
};

// Script lines that press a tool button, hold it and drag with one move a frame from the button to
// (x, y) over `seconds`, then lift the finger there.
inline std::string drag(double x1, double y1, double x2, double y2, double seconds) {
    return "drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
           std::to_string(y2) + " " + std::to_string(seconds);
}

}  // namespace salon::testing
