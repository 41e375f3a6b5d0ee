// The window's input as the game's: the left mouse button as touch 0, each finger of a touch
// screen as a touch of its own, the keys, and the window's lifecycle.

#include "desktop/session.h"

#include <engine/director.h>

#include <cmath>
#include <iostream>
#include <span>
#include <string>

namespace salon::desktop {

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
            const int id = fingers_.id_of(e.tfinger.fingerId);
            int win_w = 0;
            int win_h = 0;
            SDL_GetWindowSize(window_.get(), &win_w, &win_h);
            const auto phase = e.type == SDL_FINGERDOWN ? engine::touch_phase::began
                               : e.type == SDL_FINGERUP ? engine::touch_phase::ended
                                                        : engine::touch_phase::moved;
            touch(phase, id, e.tfinger.x * static_cast<float>(win_w), e.tfinger.y * static_cast<float>(win_h));
            if (e.type == SDL_FINGERUP) {
                fingers_.release(e.tfinger.fingerId);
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
        // The game follows what the window is once the batch of events is in, not each event: SDL
        // hides and shows a window it makes again for its renderer, and that passing hide, already
        // over, is no trip to the background.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if ((SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) {
                pause();
            } else {
                resume();
            }
            break;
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
        toggle_mute();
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
    touch_pixels(phase, id, {x * k, y * k});
}

void session::touch_pixels(engine::touch_phase phase, int id, engine::point pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
        return;
    }
    const replayable_point at = replayable(game_->director(), pixels);
    record_.touch(phase, at.design);
    const engine::touch_input t{id, at.view.x, at.view.y};
    game_->touches(phase, std::span(&t, 1));
}

}  // namespace salon::desktop
