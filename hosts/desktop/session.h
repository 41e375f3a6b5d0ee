#pragma once

// One run of the window: the SDL objects, the game, its clock, and what the input is doing.

#include "desktop/console_host.h"

#include <engine/languages.h>
#include "desktop/desktop.h"
#include "desktop/finger_ids.h"
#include "desktop/frame_log.h"
#include "desktop/script_player.h"
#include "pacing/frame_pacer.h"
#include "desktop/recorder.h"
#include "desktop/window.h"

#include "app/native_library.h"
#include "bands/band_pattern.h"
#include "trace/traced_services.h"

#include <engine/render/draw_list.h>
#include <engine/contract/trace.h>
#include <engine/sdl/audio.h>
#include <engine/sdl/png.h>
#include <engine/sdl/renderer.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>
#include <ostream>

namespace salon::desktop {

class session {
public:
    // `script`, when given, plays in the window and closes it at its end; `log` hears of every drawn
    // frame.
    session(const desktop_options& options, SDL_Window* window, SDL_Renderer* renderer, std::ostream* trace_out,
            recorder& record, frame_log& log, script_player* script = nullptr);
    ~session();

    session(const session&) = delete;
    session& operator=(const session&) = delete;

    void run();
    // True when a screenshot of the script could not be written.
    bool failed() const { return failed_; }
    // What stopped the window when one of its outputs could not be written (the trace, standard
    // output); "" when nothing did. The recording and the frame log report their own.
    const std::string& failure() const { return failure_; }

private:
    // Draws a fully transparent textured quad each way the game's frames draw (copied and as two
    // triangles, blended and added, clipped), so that the graphics driver's setup for such draws
    // (Mesa's llvmpipe compiles a shader for each) happens while the window first shows black.
    void warm_up_textured_draw();

    // --- input: SDL's events to the game's touches, keys and lifecycle (session_input.cpp) --------
    // False when the program should stop.
    bool handle(const SDL_Event& e);
    void handle_window(const SDL_WindowEvent& e);
    void handle_key(const SDL_KeyboardEvent& e);
    // --- the game's life in the window (session.cpp) ----------------------------------------------
    void step(bool draw);
    // The running scene's list at the window's output size, the bands around it: the photo's.
    engine::draw_list& photo_list();
    // False, once, when an output could not be written: the window stops then.
    bool outputs_written();
    // A touch at window coordinates (x, y), and at the surface's pixels.
    void touch(engine::touch_phase phase, int id, float x, float y);
    void touch_pixels(engine::touch_phase phase, int id, engine::point pixels);
    // Delivers one input of the script.
    void play(const script_input& in);
    void back_key();
    void pause();
    void resume();
    void sync_surface();
    void new_surface(int w, int h);
    void toggle_fullscreen();
    void toggle_mute();
    void take_photo();
    // Writes the window's frame as a PNG; false after a warning saying why not.
    bool photograph(const std::filesystem::path& file);
    void output_size(int& w, int& h) const;
    float pixels_per_point() const;

    const desktop_options& options_;
    engine::language_choice language_;
    engine::asset_place assets_;  // the pack, in the chosen language
    console_host console_;
    // written a line at a time; a session of any length keeps none of it in memory
    engine::contract::trace trace_{engine::contract::trace::keeping::nothing};
    std::unique_ptr<engine::contract::recording_host> trace_host_;  // when a trace is written
    std::unique_ptr<engine::contract::recording_audio> trace_audio_;
    traced_host host_;
    engine::sdl::sdl_audio speaker_;
    traced_audio audio_;
    std::unique_ptr<SDL_Window, window_deleter> window_;
    std::unique_ptr<SDL_Renderer, renderer_deleter> renderer_;
    salon::bands::band_pattern bands_;  // the window's look around the picture
    engine::sdl::sdl_renderer drawer_;
    engine::sdl::png_encoder photos_;  // its helper threads parked between photos
    engine::draw_list list_;           // reused frame to frame
    std::unique_ptr<native_library> game_;
    recorder& record_;
    frame_log& log_;
    script_player* script_;
    std::vector<script_input> script_inputs_;  // reused frame to frame
    bool failed_ = false;
    std::string failure_;
    int surface_w_ = 0;
    int surface_h_ = 0;
    std::int64_t frames_ = 0;
    bool mouse_down_ = false;
    finger_ids fingers_;
    double game_time_ = 0.0;
    pacing::frame_pacer pacer_;
};

}  // namespace salon::desktop
