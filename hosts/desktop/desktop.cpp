#include "desktop/desktop.h"

#include "desktop/console_host.h"
#include "desktop/recorder.h"
#include "desktop/traced_services.h"

#include "app/native_library.h"
#include "bands/band_pattern.h"

#include <engine/director.h>
#include <engine/headless/trace.h>
#include <engine/sdl/audio.h>
#include <engine/sdl/png.h>
#include <engine/sdl/render_driver.h>
#include <engine/sdl/renderer.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <memory>
#include <system_error>

namespace salon::desktop {

engine::point frame_view::window_point(engine::point design) const {
    const engine::point px = director->convert_to_ui(design);
    return {px.x / pixels_per_point, px.y / pixels_per_point};
}

namespace {

constexpr float design_width = 768.0F;
constexpr float design_height = 1024.0F;
// The game's frame, the headless driver's.
constexpr double frame_seconds = 1.0 / 60.0;
// Real time owed this close to a whole frame counts as one.
constexpr double frame_slack = 0.002;
// A pass of the loop longer than this counts as this long, so a stall does not leap the game
// forward (it catches up at most six frames, drawing only the last).
constexpr double longest_frame = 0.1;
// The part of the display's free area the window may take, leaving room for its title bar.
constexpr double display_share = 0.92;
constexpr int most_photos = 999;

// SDL for the length of the run.
struct sdl_library {
    bool ok = false;
    std::string error;

    sdl_library() {
        // Touch screens send finger events, which are handled as such; no mouse copies of them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        const bool chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
        if (!chosen && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            // Nothing to open a window on; asking SDL would only make its probes print their own errors.
            error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return;
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error = SDL_GetError();
            return;
        }
        // With no display SDL falls back on drivers that show nothing; only a request may pick them.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!chosen && driver != nullptr &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            error = std::string("only the ") + driver + " video driver is available";
            return;
        }
        ok = true;
    }
    ~sdl_library() { SDL_Quit(); }
    sdl_library(const sdl_library&) = delete;
    sdl_library& operator=(const sdl_library&) = delete;
};

struct window_deleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct renderer_deleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// The window's size: the one asked for, or the design fitted into the display keeping its shape.
void window_size(const desktop_options& options, int& w, int& h) {
    if (options.window_width > 0 && options.window_height > 0) {
        w = options.window_width;
        h = options.window_height;
        return;
    }
    double scale = 1.0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        scale = std::min({1.0, display_share * usable.w / design_width, display_share * usable.h / design_height});
    }
    w = static_cast<int>(std::lround(design_width * scale));
    h = static_cast<int>(std::lround(design_height * scale));
}

// The render driver SDL_RENDER_DRIVER names, else OpenGL, else any; vsync where it is offered.
SDL_Renderer* make_renderer(SDL_Window* window) {
    if (SDL_Renderer* r =
            engine::sdl::create_renderer(window, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE)) {
        return r;
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The first salon-photo-NNN.png not taken yet in the current folder.
std::filesystem::path next_photo_path() {
    std::error_code ec;
    for (int n = 1; n <= most_photos; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "salon-photo-%03d.png", n);
        if (!std::filesystem::exists(name, ec)) {
            return std::filesystem::absolute(name, ec);
        }
    }
    return {};
}

// One run of the window: the SDL objects, the game, and what the input is doing.
class session {
public:
    session(const desktop_options& options, SDL_Window* window, SDL_Renderer* renderer, std::ostream* trace_out,
            recorder& record)
        : options_(options),
          console_(std::cout, std::cerr, options.report_scenes),
          trace_host_(trace_out != nullptr ? std::make_unique<engine::headless::recording_host>(trace_) : nullptr),
          trace_audio_(trace_out != nullptr ? std::make_unique<engine::headless::recording_audio>(trace_, *trace_host_,
                                                                                                  options.asset_dir)
                                            : nullptr),
          host_(console_, trace_host_.get()),
          speaker_(console_, options.asset_dir),
          audio_(speaker_, trace_audio_.get()),
          window_(window),
          renderer_(renderer),
          drawer_(renderer_.get(), true, [this](std::string_view text) { console_.warning(text); }),
          game_(std::make_unique<native_library>(audio_, host_, options.asset_dir)),
          record_(record) {
        trace_.set_output(trace_out);
        drawer_.set_backdrop([this](engine::draw_list& list) { bands_.add_to(list); });
    }

    ~session() {
        // The game first, then the textures, then the renderer, then the window.
        game_.reset();
        drawer_.reset();
        renderer_.reset();
        window_.reset();
    }

    session(const session&) = delete;
    session& operator=(const session&) = delete;

    void run();

private:
    // False when the program should stop.
    bool handle(const SDL_Event& e);
    void handle_window(const SDL_WindowEvent& e);
    void handle_key(const SDL_KeyboardEvent& e);
    void step(bool draw);
    void touch(engine::touch_phase phase, int id, float x, float y);
    void back_key();
    void pause();
    void resume();
    void sync_surface();
    void new_surface(int w, int h);
    void toggle_fullscreen();
    void take_photo();
    void output_size(int& w, int& h) const;
    float pixels_per_point() const;

    const desktop_options& options_;
    console_host console_;
    // written a line at a time; a session of any length keeps none of it in memory
    engine::headless::trace trace_{engine::headless::trace::keeping::nothing};
    std::unique_ptr<engine::headless::recording_host> trace_host_;  // when a trace is written
    std::unique_ptr<engine::headless::recording_audio> trace_audio_;
    traced_host host_;
    engine::sdl::sdl_audio speaker_;
    traced_audio audio_;
    std::unique_ptr<SDL_Window, window_deleter> window_;
    std::unique_ptr<SDL_Renderer, renderer_deleter> renderer_;
    salon::bands::band_pattern bands_;  // the window's look around the picture; outlives the drawer
    engine::sdl::sdl_renderer drawer_;
    std::unique_ptr<native_library> game_;
    recorder& record_;
    int surface_w_ = 0;
    int surface_h_ = 0;
    std::int64_t frames_ = 0;
    bool mouse_down_ = false;
    std::map<SDL_FingerID, int> fingers_;
    double game_time_ = 0.0;
};

void session::output_size(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0) {
        SDL_GetWindowSize(window_.get(), &w, &h);
    }
}

float session::pixels_per_point() const {
    int out_w = 0;
    int out_h = 0;
    int win_w = 0;
    int win_h = 0;
    output_size(out_w, out_h);
    SDL_GetWindowSize(window_.get(), &win_w, &win_h);
    return win_w > 0 ? static_cast<float>(out_w) / static_cast<float>(win_w) : 1.0F;
}

void session::run() {
    output_size(surface_w_, surface_h_);
    record_.begin(surface_w_, surface_h_);
    game_->on_load(nullptr);
    game_->native_init(surface_w_, surface_h_);
    game_->director().set_renderer(&drawer_);

    // The game runs on the headless driver's clock, one frame every 1/60 s of real time: the real
    // time owed is paid in whole frames, so what the player did replays frame for frame.
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0.0;
    for (;;) {
        if (options_.frame_hook) {
            options_.frame_hook({game_time_, console_.screen(), &game_->director(), window_.get(), pixels_per_point()});
        }
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            if (!handle(e)) {
                return;
            }
        }
        sync_surface();
        const Uint64 now = SDL_GetPerformanceCounter();
        owed += std::min(static_cast<double>(now - last) / ticks, longest_frame);
        last = now;
        // A frame that is nearly due is due: a vsync a hair early must not skip a frame.
        int due = 0;
        while (owed >= frame_seconds - frame_slack) {
            owed -= frame_seconds;
            ++due;
        }
        for (int i = 0; i < due; ++i) {
            // Only the last frame of a catch-up is drawn.
            step(i + 1 == due);
            if (game_->ended() || console_.terminated()) {
                return;
            }
        }
        // Vsync held the frame if one was drawn; otherwise sleep until the next one is due.
        const double ahead = frame_seconds - owed - static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
        if (ahead > 0.001) {
            SDL_Delay(static_cast<Uint32>(ahead * 1000.0));
        }
    }
}

void session::step(bool draw) {
    game_->director().set_renderer(draw ? &drawer_ : nullptr);
    ++frames_;
    trace_.set_time(static_cast<double>(frames_) / 60.0);
    record_.frame();
    const bool advancing = game_->director().animating();
    game_->frame(frame_seconds);
    if (advancing) {
        game_time_ += frame_seconds;
    }
    game_->director().set_renderer(&drawer_);
}

bool session::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT: handle_window(e.window); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: {
            // The graphics context was rebuilt: the game reloads its textures the way a device does.
            int w = 0;
            int h = 0;
            output_size(w, h);
            new_surface(w, h);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !mouse_down_) {
                mouse_down_ = true;
                SDL_CaptureMouse(SDL_TRUE);
                touch(engine::touch_phase::began, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouse_down_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                touch(engine::touch_phase::moved, 0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouse_down_) {
                mouse_down_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                touch(engine::touch_phase::ended, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids count from 1; 0 is the mouse.
            auto [it, added] = fingers_.try_emplace(e.tfinger.fingerId, 0);
            if (added) {
                int id = 1;
                while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) {
                    ++id;
                }
                it->second = id;
            }
            int win_w = 0;
            int win_h = 0;
            SDL_GetWindowSize(window_.get(), &win_w, &win_h);
            const auto phase = e.type == SDL_FINGERDOWN ? engine::touch_phase::began
                               : e.type == SDL_FINGERUP ? engine::touch_phase::ended
                                                        : engine::touch_phase::moved;
            touch(phase, it->second, e.tfinger.x * static_cast<float>(win_w), e.tfinger.y * static_cast<float>(win_h));
            if (e.type == SDL_FINGERUP) {
                fingers_.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN: handle_key(e.key); break;
        default: break;
    }
    return true;
}

void session::handle_window(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: sync_surface(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: pause(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: resume(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouse_down_) {
                mouse_down_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                touch(engine::touch_phase::cancelled, 0, static_cast<float>(x), static_cast<float>(y));
            }
            break;
        default: break;
    }
}

void session::handle_key(const SDL_KeyboardEvent& e) {
    if (e.repeat != 0) {
        return;
    }
    const SDL_Keycode key = e.keysym.sym;
    if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
        back_key();
    } else if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT) != 0)) {
        toggle_fullscreen();
    } else if (key == SDLK_m) {
        speaker_.set_muted(!speaker_.muted());
        const char* state = speaker_.muted() ? "muted" : "on";
        std::cout << "sound: " << state << std::endl;
        record_.note(std::string("sound ") + state);
    } else if (key == SDLK_p) {
        take_photo();
    }
}

void session::touch(engine::touch_phase phase, int id, float x, float y) {
    // Events of one batch may come after a resize that the batch reports later: the game maps
    // each touch through the surface as it is now.
    sync_surface();
    // Window coordinates to the surface's pixels, which is what the game's frame size counts,
    // then to the point a replay of the recording delivers (see recorder.h).
    const float k = pixels_per_point();
    const engine::point pixels{x * k, y * k};
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
        return;
    }
    const replayable_point at = replayable(game_->director(), pixels);
    record_.touch(phase, at.design);
    const engine::touch_input t{id, at.view.x, at.view.y};
    game_->touches(phase, std::span(&t, 1));
}

void session::back_key() {
    record_.back();
    game_->back_key();
}

void session::pause() {
    if (!game_->in_background()) {
        record_.pause();
        game_->on_pause();
    }
}

void session::resume() {
    if (game_->in_background()) {
        record_.resume();
        game_->on_resume();
    }
}

void session::sync_surface() {
    int w = 0;
    int h = 0;
    output_size(w, h);
    if (w > 0 && h > 0 && (w != surface_w_ || h != surface_h_)) {
        new_surface(w, h);
    }
}

void session::new_surface(int w, int h) {
    // For the game a window of another size is its surface made again at that size, as on a
    // device: the show-all mapping follows it, and a replay of `surface W H` does the same.
    surface_w_ = w;
    surface_h_ = h;
    record_.surface(w, h);
    game_->native_init(w, h);
}

void session::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        console_.warning(std::string("cannot change fullscreen: ") + SDL_GetError());
    }
}

void session::take_photo() {
    // A resize in the same batch of events may not have been seen yet: the photo is of the
    // window as it is now, never of the old frame squeezed into the new one.
    sync_surface();
    const std::filesystem::path file = next_photo_path();
    if (file.empty()) {
        console_.warning("no photo: salon-photo-001.png to -999.png are all taken in " +
                         std::filesystem::current_path().string());
        return;
    }
    engine::image shot;
    std::string error;
    if (!drawer_.capture(game_->director(), shot, error) || !engine::sdl::write_png(file, shot, error)) {
        console_.warning("no photo at " + file.string() + ": " + error);
        return;
    }
    record_.note("photo " + file.string());
    std::cout << "photo: " << file.string() << std::endl;
}

}  // namespace

int run_desktop(const desktop_options& options) {
    // The files first: a run that cannot keep what it was asked to keep does not start.
    recorder record;
    std::ofstream trace_out;
    std::string error;
    if (!options.record_file.empty() && !record.open(options.record_file, error)) {
        std::cerr << "salon: " << error << "\n";
        return 2;
    }
    if (!options.trace_file.empty()) {
        trace_out.open(options.trace_file, std::ios::out | std::ios::trunc);
        if (!trace_out) {
            std::cerr << "salon: cannot write the trace " << options.trace_file.string() << ": " << std::strerror(errno)
                      << "\n";
            return 2;
        }
    }
    sdl_library sdl;
    if (!sdl.ok) {
        std::cerr << "salon: no display to open a window on (" << sdl.error
                  << "); salon --headless runs the game from a script without one\n";
        return 1;
    }
    int w = 0;
    int h = 0;
    window_size(options, w, h);
    SDL_Window* window = SDL_CreateWindow("Beauty Salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        std::cerr << "salon: cannot open a window (" << SDL_GetError()
                  << "); salon --headless runs the game from a script without one\n";
        return 1;
    }
    SDL_Renderer* renderer = make_renderer(window);
    if (renderer == nullptr) {
        std::cerr << "salon: cannot draw in the window (" << SDL_GetError() << ")\n";
        SDL_DestroyWindow(window);
        return 1;
    }
    {
        session s(options, window, renderer, trace_out.is_open() ? &trace_out : nullptr, record);
        s.run();
    }
    int status = 0;
    if (!record.finish(error)) {
        std::cerr << "salon: " << error << "\n";
        status = 1;
    }
    if (trace_out.is_open()) {
        trace_out.close();
        if (trace_out.fail()) {
            std::cerr << "salon: cannot write the trace " << options.trace_file.string() << ": " << std::strerror(errno)
                      << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace salon::desktop
