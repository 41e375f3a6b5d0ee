#pragma once

// The desktop host: the game in a resizable window, the mouse as the finger, the keyboard's Escape
// as the back key, and SDL_mixer for sound.

#include <engine/geometry.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

struct SDL_Window;

namespace engine {
class director;
}

namespace salon::desktop {

// What a frame hook sees at the start of a frame.
struct frame_view {
    // Seconds of frames the game has run (not counting time in the background).
    double game_time = 0.0;
    // The class of the running screen's layer; empty before the first.
    std::string_view screen;
    const engine::director* director = nullptr;
    // The game's window.
    SDL_Window* window = nullptr;
    // Drawable pixels per window coordinate (above 1 on High-DPI displays).
    float pixels_per_point = 1.0F;

    // The window coordinates, as mouse events carry them, of a design point.
    engine::point window_point(engine::point design) const;
};

struct desktop_options {
    // The game's images, particle descriptions and sounds.
    std::filesystem::path asset_dir;
    // The language asked for, a code ("de", "pt-BR") or a locale; empty asks for none (English).
    std::string language;
    // The window's size in window coordinates; 0 fits the game's design size to the display.
    int window_width = 0;
    int window_height = 0;
    // Prints "scene: NAME" on standard output whenever the screen changes.
    bool report_scenes = false;
    // Writes what the player does as a script of the headless driver (see recorder.h); none when
    // empty.
    std::filesystem::path record_file;
    // Writes the game's trace, as the headless driver writes it; none when empty.
    std::filesystem::path trace_file;
    // Plays this script of the headless driver in the window, at the window's pace, and closes the
    // window after its last line (see script_player.h); none when empty.
    std::filesystem::path script_file;
    // Writes what each drawn frame cost (see frame_log.h); none when empty.
    std::filesystem::path frame_log_file;
    // Called at the start of every pass of the window's loop, before the events are read (a test
    // pushes events here). A pass runs the frames due by then: mostly one, none or a few to catch up.
    std::function<void(const frame_view&)> frame_hook;
};

// Opens the window and runs the game until it ends or the window is closed, on the headless
// driver's clock (a frame of 1/60 s for every 1/60 s of real time). Returns 0 then; 1 when no
// window can be opened, the recording, the trace or the frame log could not be written to the end,
// or a screenshot of the script could not be; 2 when a file cannot be created or the script cannot
// be read or played in the window. One line on standard error says why.
int run_desktop(const desktop_options& options);

// Reads the desktop program's arguments into `out` (which keeps its values for options not given);
// false, with `error` naming the bad argument, when they do not parse.
bool parse_desktop_args(std::span<const std::string_view> args, desktop_options& out, std::string& error);

// `salon` without --headless: parses `args`, then runs the window with the assets in
// `default_assets` unless --assets names others. Returns the exit status: 2 for a bad argument.
int run_desktop_main(std::span<const std::string_view> args, const std::filesystem::path& default_assets);

}  // namespace salon::desktop
