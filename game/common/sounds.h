#pragma once

// Sound files shared by the screens, by asset name.
namespace salon::sound {

inline constexpr const char* background_music = "All Fall Down.mp3";
inline constexpr const char* button_click = "Button_Click.mp3";
inline constexpr const char* welcome = "welcome.mp3";

}  // namespace salon::sound
