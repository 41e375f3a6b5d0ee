#pragma once

// The images, sounds and particle description of the front screens and the section skeletons: the
// images at the sizes the painter paints them, the golden dots the fixture's own.

#include "support/fixture_pack.h"
#include "support/painted.h"

#include <string_view>

namespace salon::testing {

inline constexpr std::string_view front_images[] = {
    "Portrait_BG.png", "Portrait_Pic.png", "Portrait_Tittle.png",  "More_Games_Button.png",
    "Play_Button.png", "main_BG.png",      "main_Character.png",   "Tittle_01.png",
    "Play.png",        "more_button.png",  "Games_Trailer_02.png", "level_BG.png",
    "More (1).png",    "Spa.png",          "MakeUp.png",           "DeressUp.png",
    "Back_Button.png", "makeover_BG.png",  "dressup_bg.png",
};

inline constexpr const char* front_sounds[] = {"All Fall Down.mp3", "Button_Click.mp3", "welcome.mp3"};

inline void write_front_pack(fixture_pack& pack) {
    write_painted(pack, front_images);
    pack.image("golden_particle.png", 16, 16);
    for (const char* s : front_sounds) pack.file(s, "ID3");
    pack.file("golden_dot.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>golden_particle.png</string>
  <key>emission_rate</key><real>30</real>
  <key>life</key><real>1.5</real>
  <key>angle_variance</key><real>180</real>
  <key>speed</key><real>40</real>
</dict></plist>)");
}

}  // namespace salon::testing
