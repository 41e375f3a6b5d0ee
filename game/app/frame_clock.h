#pragma once

namespace salon {

// The game's clock: 60 frames a second, each exactly 1/60 s. The launch sets it as the director's
// animation interval; the hosts step the game by it and count time in its frames.
inline constexpr int frames_per_second = 60;
inline constexpr double frame_seconds = 1.0 / frames_per_second;

}  // namespace salon
