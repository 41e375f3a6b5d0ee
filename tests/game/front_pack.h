#pragma once

// The images, sounds and particle description of the front screens and the section skeletons, at
// sizes chosen for the tests (the real pack's art may differ).

#include "support/fixture_pack.h"

#include <vector>

namespace salon::testing {

// The names must match what the screens load, odd spellings included. Tests rely on the sizes too:
// hit boxes follow from them, and the 768x1024 backgrounds fill the design area.
inline const std::vector<fixture_image> front_images = {
    {"Portrait_BG.png", 768, 1024},
    {"Portrait_Pic.png", 300, 500},
    {"Portrait_Tittle.png", 400, 150},
    {"More_Games_Button.png", 160, 80},
    {"Play_Button.png", 200, 90},
    {"main_BG.png", 768, 1024},
    {"main_Character.png", 300, 600},
    {"Tittle_01.png", 500, 200},
    {"Play.png", 220, 100},
    {"more_button.png", 180, 80},
    {"Games_Trailer_02.png", 120, 120},
    {"level_BG.png", 768, 1024},
    {"More (1).png", 100, 100},
    {"Spa.png", 300, 250},
    {"MakeUp.png", 300, 250},
    {"DeressUp.png", 300, 250},
    {"Back_Button.png", 80, 80},
    {"makeover_BG.png", 768, 1024},
    {"dressup_bg.png", 768, 1024},
    {"golden_particle.png", 16, 16},
};

inline constexpr const char* front_sounds[] = {"All Fall Down.mp3", "Button_Click.mp3", "welcome.mp3"};

inline void write_front_pack(fixture_pack& pack) {
    pack.images(front_images);
    // Each sound holds just three bytes and no audio, so the files exist but cannot be heard.
    for (const char* s : front_sounds) pack.file(s, "ID3");
    // The texture named here has to be among front_images.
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
