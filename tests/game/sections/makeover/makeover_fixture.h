#pragma once

// The makeover screen in scenario tests: its images at the sizes the painter paints them (the
// boxes that the tools' overlaps depend on), its sounds and particle descriptions, the way there
// from launch, and short reads of the dump.

#include "scenario.h"

#include "support/painted.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace salon::testing {

inline constexpr std::string_view makeover_images[] = {
    "Character_Body.png",
    "head_towel.png",
    "Character_Lips.png",
    "Eye.png",
    "Eye_ball.png",
    "Eye_Close.png",
    "Character_Eye_Bro.png",
    "Pimpal.png",
    "Hair.png",
    "Dirty_Mask123.png",
    "Blackhead.png",
    "Blackhead_Bandage_Use.png",
    "Water_Drop.png",
    "Sretch_Mask.png",
    "Green_Mask.png",
    "bubble.png",
    "Cucumber_Eye.png",
    "Hand.png",
    "makeover_Panel.png",
    "Next_Button.png",
    "Back_Button.png",
    "coman_next_Button.png",
    "coman_Back_Button.png",
    "Shoap.png",
    "Shoap1.png",
    "Towell_Button.png",
    "Shower_Button.png",
    "Steem_Button.png",
    "Blackhead_Bandage_Button.png",
    "Hair_Remover_Button.png",
    "Pimpal_Remover_Button.png",
    "Mask_Button1.png",
    "Mask_Button.png",
    "Cucumber_Plate.png",
    "final_touch1.png",
    "final_touch.png",
    "Sponge.png",
    "Towell_Use.png",
    "Shower_Use.png",
    "Steem_Use.png",
    "Hair_Remover_Use_01.png",
    "Hair_Remover_Use_02.png",
    "Pimpal_Remover_Use.png",
    "Green_Mask_Brush.png",
    "finaltouchBrush_Use.png",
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
    write_painted(pack, makeover_images);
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
