#pragma once

// The game in the page: the engine, its services, the WebGL canvas and the frame loop on the
// browser's animation frames. One session runs for the page's life.

#include "frame_costs.h"
#include "page.h"
#include "page_drawer.h"
#include "touch_relay.h"
#include "trace/traced_services.h"
#include "pacing/frame_pacer.h"

#include "app/native_library.h"

#include <engine/contract/trace.h>
#include <engine/languages.h>
#include <engine/render/renderer.h>
#include <engine/web/audio.h>

#include <emscripten/html5.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace salon::web {

// What the page's script asks for (its query switches).
struct session_options {
    std::string asset_dir = "/assets";  // where the page put the pack in the in-memory file system
    bool trace = false;                 // write the headless driver's trace events (`?trace`)
    // Fixed steps run at each animation frame whatever the time (`?steps=N`, for tests); 0 runs
    // them only when salon_advance asks; below 0 the game keeps to real time.
    int steps_per_frame = -1;
    // The files of the page's bundles still on their way; null when everything is in.
    const engine::asset_arrivals* arrivals = nullptr;
    // The languages the page asks for, best first (`?lang=CODE`, else the browser's languages).
    std::vector<std::string> languages;
};

// Sends what is written to it, a line at a time, to the page's trace buffer.
class line_buffer final : public std::streambuf {
protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    std::string line_;
};

// The canvas's WebGL context and the game's renderer on it, made as soon as the program runs:
// their shaders compile while the first bundle is still on its way.
struct canvas_gl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<page_drawer> drawer;
    int width = 0;  // the canvas's pixels when made
    int height = 0;
};

// Makes the context on the page's canvas (current from then on) and the renderer at the canvas's
// size (the design's while it has none), with its shaders; no context when there is no WebGL.
canvas_gl make_canvas_gl();

class session {
public:
    explicit session(const session_options& options);
    ~session();

    session(const session&) = delete;
    session& operator=(const session&) = delete;

    // Launches the game on `canvas` (made now when it has no context) and starts the animation
    // frames; false when there is no WebGL (the page says so).
    bool start(canvas_gl canvas = {});

    // --- what the page's script calls ---------------------------------------------------------
    void back_key();
    void set_hidden(bool hidden);
    void set_muted(bool muted) { speaker_.set_muted(muted); }
    // Runs `frames` fixed steps now, drawing the last (the tests' clock under `?steps=0`).
    void advance(int frames);
    std::uint64_t frames() const { return frames_; }
    // Surfaces the game was given: the first, then one per resize, turn or restored context.
    int surfaces() const { return surfaces_; }
    engine::director& director() { return game_->director(); }
    const engine::director& director() const { return game_->director(); }
    page_drawer* drawer() { return drawer_.get(); }
    // What the animation frames and the input handlers cost so far.
    const frame_costs& costs() const { return costs_; }
    // Cancels every touch and the mouse press held now (the page covered the canvas, the page was
    // hidden); asked for while the game handles a touch, the cancel follows that touch.
    void cancel_touches();
    // Draws the running scene again as it is, running no frame (the page's photo reads it at once);
    // false when nothing can draw.
    bool redraw();
    // Where the design picture lies on the canvas, in its pixels.
    engine::rect picture() const { return director().viewport(); }

    // --- browser callbacks ----------------------------------------------------------------------
    bool animation_frame(double now_ms);
    bool touch_event(int type, const EmscriptenTouchEvent& e);
    bool mouse_event(int type, const EmscriptenMouseEvent& e);
    void context_lost();
    void context_restored();

private:
    // A touch held now: the game's id and where it was last (surface pixels).
    struct held {
        int id = 0;
        float x = 0.0F;
        float y = 0.0F;
    };

    void step(bool draw);
    // Milliseconds left for the work ahead (uploads, decoding) before `until_ms` of this frame's
    // work, its input handlers since the last frame counted; 0 in a first visit's frames.
    double idle_ms_left(double until_ms) const;
    void sync_surface();
    void touch(engine::touch_phase phase, std::span<const engine::touch_input> set);
    // Runs the game's handling of one input, counting its time in costs_.
    void timed_input(const std::function<void()>& handle);
    held& finger(long identifier);
    float pixels_per_css() const;

    session_options options_;
    engine::language_choice language_;
    engine::asset_place assets_;  // the pack, in the chosen language
    line_buffer trace_lines_;
    std::ostream trace_out_{&trace_lines_};
    engine::contract::trace trace_{engine::contract::trace::keeping::nothing};
    std::unique_ptr<engine::contract::recording_host> trace_host_;  // when a trace is written
    std::unique_ptr<engine::contract::recording_audio> trace_audio_;
    page_host page_;
    traced_host host_;
    engine::web::web_audio speaker_;
    traced_audio audio_;
    std::unique_ptr<native_library> game_;
    std::unique_ptr<page_drawer> drawer_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    bool context_alive_ = false;
    int surface_w_ = 0;
    int surface_h_ = 0;
    double last_ms_ = -1.0;
    double frame_started_ms_ = 0.0;  // when the animation frame (or advanced step) began
    int shown_at_start_ = 0;         // screens shown when it began
    frame_costs costs_;
    pacing::frame_pacer pacer_;  // the real time owed, paid in whole frames
    std::uint64_t frames_ = 0;
    int surfaces_ = 0;
    bool first_drawn_ = false;  // the page heard of the game's first drawn frame
    bool waiting_ = false;      // the page shows its sign: a screen waits for its files
    bool mouse_down_ = false;
    held mouse_;
    std::map<long, held> fingers_;  // by the browser's touch identifier
    touch_relay relay_;             // to the game's touch dispatch
};

// The page's one session (main.cpp), or null before it started.
session* running_session();

}  // namespace salon::web
