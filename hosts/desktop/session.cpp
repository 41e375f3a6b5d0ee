// The game's life in the window: built with its services, stepped on the driver's clock, drawn,
// sent to the background and back, given a new surface, photographed.

#include "desktop/session.h"

#include "desktop/photos.h"

#include "app/frame_clock.h"
#include "frame/host_frame.h"

#include <engine/director.h>
#include <engine/sdl/png.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

namespace salon::desktop {

session::session(const desktop_options& options, SDL_Window* window, SDL_Renderer* renderer, std::ostream* trace_out,
                 recorder& record, frame_log& log, script_player* script)
    : options_(options),
      language_(engine::choose_language({options.language})),
      assets_(options.asset_dir, std::string(language_.code)),
      console_(std::cout, std::cerr, options.report_scenes),
      // Repeated warnings counted as the driver counts them, so that its replay traces the same.
      trace_host_(trace_out != nullptr ? std::make_unique<engine::contract::recording_host>(
                                             trace_, engine::contract::recording_host::repeats::counted)
                                       : nullptr),
      trace_audio_(trace_out != nullptr
                       ? std::make_unique<engine::contract::recording_audio>(trace_, *trace_host_, assets_)
                       : nullptr),
      host_(console_, trace_host_.get()),
      speaker_(engine::warnings_to(console_), assets_),
      audio_(speaker_, trace_audio_.get()),
      window_(window),
      renderer_(renderer),
      drawer_(renderer_.get(), engine::warnings_to(console_)),
      game_(std::make_unique<native_library>(audio_, host_, assets_)),
      record_(record),
      log_(log),
      script_(script) {
    trace_.set_output(trace_out);
}

session::~session() {
    // The run stops: each warning that repeated gets its count, as the driver's trace ends.
    if (trace_host_) {
        trace_host_->report_repeats();
    }
    // The game first, then the textures, then the renderer, then the window.
    game_.reset();
    drawer_.reset();
    renderer_.reset();
    window_.reset();
}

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

void session::warm_up_textured_draw() {
    SDL_Texture* clear = SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 2);
    if (clear == nullptr) {
        return;  // the game's first frame does the setup instead
    }
    constexpr std::uint32_t transparent[4] = {};
    SDL_UpdateTexture(clear, nullptr, transparent, 2 * 4);
    SDL_SetTextureScaleMode(clear, SDL_ScaleModeLinear);
    // Each way the renderer draws (engine/backends/sdl): a copy and two triangles, blended and
    // added, inside the design area's clip.
    const SDL_Rect where{0, 0, 2, 2};
    SDL_RenderSetClipRect(renderer_.get(), &where);
    constexpr SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex corners[4] = {
        {{0, 2}, white, {0, 1}}, {{2, 2}, white, {1, 1}}, {{0, 0}, white, {0, 0}}, {{2, 0}, white, {1, 0}}};
    constexpr int triangles[6] = {0, 1, 2, 2, 1, 3};
    for (const SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
        SDL_SetTextureBlendMode(clear, blend);
        SDL_RenderCopy(renderer_.get(), clear, nullptr, &where);
        SDL_RenderGeometry(renderer_.get(), clear, corners, 4, triangles, 6);
    }
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    SDL_DestroyTexture(clear);
}

void session::run() {
    // The window shows black from the moment it opens, and the first showing's setup, the slowest
    // one, is done before the game's first frame: with it the driver's first textured draws of each
    // kind the game makes (fully transparent), which set up what every frame of the game draws with.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    warm_up_textured_draw();
    SDL_RenderPresent(renderer_.get());
    output_size(surface_w_, surface_h_);
    record_.begin(surface_w_, surface_h_);
    if (!language_.warning.empty()) {
        host_.warning(language_.warning);
    }
    game_->native_init(surface_w_, surface_h_);
    // Once a texture is up, its copy is the one the window draws from: the decoded bytes go back.
    drawer_.give_back_pixels_to(&game_->director().textures());

    // The game runs on the headless driver's clock (pacing/frame_pacer.h).
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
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
        const int due = pacer_.due(static_cast<double>(now - last) / ticks);
        last = now;
        for (int i = 0; i < due; ++i) {
            if (script_ != nullptr) {
                // The script's input due before this frame; after its last, the window closes.
                const bool more = script_->before_frame(script_inputs_);
                for (const script_input& in : script_inputs_) {
                    play(in);
                }
                if (!more || game_->ended() || console_.terminated()) {
                    return;
                }
            }
            // Only the last frame of a catch-up is drawn.
            step(i + 1 == due);
            if (game_->ended() || console_.terminated()) {
                return;
            }
        }
        if (!outputs_written()) {
            return;
        }
        // Vsync held the frame if one was drawn; otherwise sleep until the next one is due.
        const double ahead = pacer_.ahead(static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks);
        if (ahead > 0.001) {
            SDL_Delay(static_cast<Uint32>(ahead * 1000.0));
        }
    }
}

engine::draw_list& session::photo_list() {
    int w = 0;
    int h = 0;
    output_size(w, h);
    engine::build_draw_list(game_->director(), w, h, list_);
    bands_.add_to(list_);
    return list_;
}

bool session::outputs_written() {
    if (!failure_.empty()) {
        return false;
    }
    if (trace_.failed()) {
        failure_ = "cannot write the trace " + options_.trace_file.string() + ": " + trace_.failure();
    } else if (!console_.output_failure().empty()) {
        failure_ = "cannot write to standard output: " + console_.output_failure();
    }
    // The recording and the frame log say what failed as they are finished.
    return failure_.empty() && !record_.failed() && !log_.failed();
}

void session::step(bool draw) {
    ++frames_;
    trace_.set_time(static_cast<double>(frames_) / salon::frames_per_second);
    record_.frame();
    const bool advancing = game_->director().animating();
    int w = 0;
    int h = 0;
    output_size(w, h);
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 drawn = start;
    Uint64 shown = start;
    // The spare time after showing the frame: the textures the next screens will draw go up then,
    // a few MiB a frame, so that their first frames only draw.
    const frame::frame_result f = frame::run_frame(
        *game_, salon::frame_seconds, draw, &drawer_, list_, w, h,
        [this](engine::draw_list& list) { bands_.add_to(list); },
        [&] {
            drawn = SDL_GetPerformanceCounter();
            SDL_RenderPresent(renderer_.get());
            shown = SDL_GetPerformanceCounter();
        });
    if (advancing) {
        game_time_ += salon::frame_seconds;
    }
    if (!f.drawn) {
        return;
    }
    const Uint64 done = SDL_GetPerformanceCounter();
    const auto seconds = [](Uint64 from, Uint64 to) {
        return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
    };
    log_.write({frames_, console_.screen(), seconds(start, drawn), seconds(drawn, shown), seconds(shown, done), f.ahead,
                game_->director().textures().bytes()});
}

void session::play(const script_input& in) {
    switch (in.what) {
        case script_input::kind::touch:
            touch_pixels(in.phase, in.id, game_->director().convert_to_ui(in.design));
            break;
        case script_input::kind::back: back_key(); break;
        case script_input::kind::pause: pause(); break;
        case script_input::kind::resume: resume(); break;
        case script_input::kind::screenshot:
            sync_surface();
            failed_ = !photograph(in.file) || failed_;
            break;
    }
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
    std::string error;
    if (!desktop::toggle_fullscreen(window_.get(), error)) {
        console_.warning("cannot change fullscreen: " + error);
    }
}

void session::toggle_mute() {
    speaker_.set_muted(!speaker_.muted());
    const char* state = speaker_.muted() ? "muted" : "on";
    console_.say("sound", state);
    record_.note(std::string("sound ") + state);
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
    if (photograph(file)) {
        console_.say("photo", file.string());
    }
}

bool session::photograph(const std::filesystem::path& file) {
    engine::image shot;
    std::string error;
    if (!drawer_.capture(photo_list(), shot, error) || !photos_.write(file, shot, error)) {
        console_.warning("no photo at " + file.string() + ": " + error);
        return false;
    }
    record_.note("photo " + file.string());
    return true;
}

}  // namespace salon::desktop
