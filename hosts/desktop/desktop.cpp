#include "desktop/desktop.h"

#include "desktop/frame_log.h"
#include "desktop/recorder.h"
#include "desktop/script_player.h"
#include "desktop/session.h"
#include "desktop/window.h"

#include <engine/director.h>

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace salon::desktop {

namespace {

// Blocks from this size on are mapped one by one and given back to the system when freed. The
// OpenGL driver keeps each texture's copy in a block of its own (llvmpipe in the process's memory);
// left to itself the C library raises this size each time a large block is freed, then serves
// textures from its heap, where the holes textures leave stay resident.
constexpr int mapped_block_bytes = 128 * 1024;

}  // namespace

engine::point frame_view::window_point(engine::point design) const {
    const engine::point px = director->convert_to_ui(design);
    return {px.x / pixels_per_point, px.y / pixels_per_point};
}

int run_desktop(const desktop_options& options) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, mapped_block_bytes);
#endif
    // An output on a pipe whose reader went away fails its write with EPIPE, which stops the
    // window with status 1 and a line naming the write, instead of the signal ending the process
    // without a word.
    std::signal(SIGPIPE, SIG_IGN);
    // The files first: a run that cannot keep what it was asked to keep does not start.
    recorder record;
    frame_log log;
    std::optional<script_player> script;
    std::ofstream trace_out;
    std::string error;
    if (!options.script_file.empty() && !script.emplace().load(options.script_file, error)) {
        std::cerr << "salon: " << error << "\n";
        return 2;
    }
    if ((!options.record_file.empty() && !record.open(options.record_file, error)) ||
        (!options.frame_log_file.empty() && !log.open(options.frame_log_file, error))) {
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
    int status = 0;
    bool failure_said = false;
    {
        session s(options, window, renderer, trace_out.is_open() ? &trace_out : nullptr, record, log,
                  script ? &*script : nullptr);
        s.run();
        status = s.failed() ? 1 : 0;
        if (!s.failure().empty()) {
            std::cerr << "salon: " << s.failure() << "\n";
            status = 1;
            failure_said = true;
        }
    }
    if (!record.finish(error)) {
        std::cerr << "salon: " << error << "\n";
        status = 1;
    }
    if (!log.finish(error)) {
        std::cerr << "salon: " << error << "\n";
        status = 1;
    }
    if (trace_out.is_open()) {
        errno = 0;
        trace_out.close();
        if (trace_out.fail() && !failure_said) {
            std::cerr << "salon: cannot write the trace " << options.trace_file.string() << ": " << std::strerror(errno)
                      << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace salon::desktop
