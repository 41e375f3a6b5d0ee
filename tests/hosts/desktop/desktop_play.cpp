// Plays the desktop window as a person would, in real time: waits out the loading screen, drags a
// little on Play and lets go, waits for the title screen, hides the window and shows it again (the
// game pauses and resumes), widens it and presses P for a photo in the same moment, taps the
// title's Play at its new place, tries a second photo in the hub, backs out of it to the title and
// presses Escape there, which ends the game. Then checks the photo: the picture in the middle, the bands' pattern
// beside it. The window records the play (play.txt) and writes its trace (window-trace.jsonl) in the current folder,
// for the test to replay headless. Usage: desktop_play ASSET_DIR. Run by desktop_window_test.sh under Xvfb.

#include "desktop/desktop.h"

#include <engine/director.h>
#include <engine/texture_cache.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

namespace {

// The loading screen's Play button, where it settles after sliding in (about 12.6 s).
constexpr engine::point play_button{657.0F, 405.0F};
// The title screen's Play, which opens the section hub.
constexpr engine::point title_play{590.0F, 397.0F};
constexpr double click_at = 13.0;
// The title screen's entrance has played out by then.
constexpr double photo_after_title = 1.5;
// Past this the run has failed; close the window rather than hang.
constexpr double give_up_at = 40.0;
constexpr int window_w = 384;
constexpr int window_h = 512;
// Widened to this, the 384 x 512 picture keeps its size with a 64-pixel band on each side.
constexpr int wide_w = 512;
constexpr int band = (wide_w - window_w) / 2;

void push_mouse(Uint32 type, engine::point at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&e);
}

void push_motion(engine::point at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&e);
}

void push_key(SDL_Keycode key, SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

void push_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

bool dark(const engine::image& shot, int x, int y) {
    const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4U];
    return p[0] + p[1] + p[2] < 30;
}

// A pixel of the bands' soft pattern.
bool pastel(const engine::image& shot, int x, int y) {
    const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4U];
    return p[0] > 150 && p[1] > 150 && p[2] > 150;
}

// What the photo must show: the window's size, the bands' pattern at the sides, and between them a real
// picture rather than one colour.
bool check_photo(const std::filesystem::path& file) {
    engine::image shot;
    if (!engine::decode_png_file(file, shot)) {
        std::cerr << "FAIL: no readable photo at " << file << "\n";
        return false;
    }
    if (shot.width != wide_w || shot.height != window_h) {
        std::cerr << "FAIL: the photo is " << shot.width << "x" << shot.height << ", the window " << wide_w << "x"
                  << window_h << "\n";
        return false;
    }
    long band_off = 0;
    long picture_dark = 0;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const bool in_band = x < band - 1 || x > wide_w - band;
            const bool in_picture = x > band && x < wide_w - band - 1;
            if (in_band && !pastel(shot, x, y)) {
                ++band_off;
            }
            if (in_picture) {
                picture_dark += dark(shot, x, y) ? 1 : 0;
                const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4U];
                colours.insert(static_cast<std::uint32_t>(p[0] << 16U | p[1] << 8U | p[2]));
            }
        }
    }
    std::cout << "photo: " << colours.size() << " colours in the picture, " << picture_dark << " dark pixels in it, "
              << band_off << " pixels in the bands off their pattern\n";
    if (band_off != 0) {
        std::cerr << "FAIL: the bands beside the picture do not show their pattern\n";
        return false;
    }
    if (colours.size() < 500 || picture_dark * 10 > static_cast<long>(window_w) * window_h) {
        std::cerr << "FAIL: the picture is blank or mostly black\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: desktop_play ASSET_DIR\n";
        return 2;
    }
    enum class step {
        wait_for_play,
        release,
        wait_for_title,
        hide,
        paused,
        resumed,
        widen_and_photo,
        tap_title_play,
        release_title_play,
        wait_for_hub,
        wait_for_title_again,
        back,
        ending
    };
    step now = step::wait_for_play;
    bool failed = false;
    double title_at = 0.0;
    double back_at = 0.0;
    int frames_waiting = 0;  // game time stands still in the background: count frames there instead

    auto fail = [&](const std::string& why) {
        if (!failed) {
            std::cerr << "FAIL: " << why << "\n";
            failed = true;
            push_quit();
        }
    };

    salon::desktop::desktop_options options;
    options.asset_dir = argv[1];
    options.window_width = window_w;
    options.window_height = window_h;
    options.report_scenes = true;
    options.record_file = "play.txt";
    options.trace_file = "window-trace.jsonl";
    options.frame_hook = [&](const salon::desktop::frame_view& view) {
        if (failed) {
            return;
        }
        if (view.game_time > give_up_at) {
            fail("still on " + std::string(view.screen) + " after " + std::to_string(view.game_time) + " s");
            return;
        }
        switch (now) {
            case step::wait_for_play:
                if (view.screen == "lodingscreen" && view.game_time >= click_at) {
                    push_mouse(SDL_MOUSEBUTTONDOWN, view.window_point(play_button));
                    now = step::release;
                }
                break;
            case step::release: {
                const engine::point at = view.window_point(play_button);
                push_motion({at.x + 3.0F, at.y + 2.0F});
                push_mouse(SDL_MOUSEBUTTONUP, at);
                now = step::wait_for_title;
                break;
            }
            case step::wait_for_title:
                if (view.screen == "HelloWorld") {
                    title_at = view.game_time;
                    now = step::hide;
                }
                break;
            case step::hide:
                SDL_HideWindow(view.window);
                now = step::paused;
                break;
            case step::paused:
                if (!view.director->animating()) {
                    SDL_ShowWindow(view.window);
                    now = step::resumed;
                } else if (++frames_waiting > 120) {
                    fail("hiding the window did not pause the game");
                }
                break;
            case step::resumed:
                if (view.director->animating()) {
                    now = step::widen_and_photo;
                } else if (++frames_waiting > 240) {
                    fail("showing the window did not resume the game");
                }
                break;
            case step::widen_and_photo:
                // P is pressed, and the window resized before the key is read: the photo comes in
                // the same batch of events as the resize, ahead of the resize's own events.
                if (view.game_time >= title_at + photo_after_title) {
                    push_key(SDLK_p, SDL_SCANCODE_P);
                    SDL_SetWindowSize(view.window, wide_w, window_h);
                    now = step::tap_title_play;
                }
                break;
            case step::tap_title_play:
                push_mouse(SDL_MOUSEBUTTONDOWN, view.window_point(title_play));
                now = step::release_title_play;
                break;
            case step::release_title_play:
                push_mouse(SDL_MOUSEBUTTONUP, view.window_point(title_play));
                now = step::wait_for_hub;
                break;
            case step::wait_for_hub:
                if (view.screen == "level_screen") {
                    // A second photo, which the test has made impossible to write.
                    push_key(SDLK_p, SDL_SCANCODE_P);
                    push_key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                    now = step::wait_for_title_again;
                }
                break;
            case step::wait_for_title_again:
                if (view.screen == "HelloWorld") {
                    now = step::back;
                }
                break;
            case step::back:
                // The back key on the title screen ends the game, and with it the program.
                push_key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                back_at = view.game_time;
                now = step::ending;
                break;
            case step::ending:
                if (view.game_time > back_at + 2.0) {
                    fail("the back key on the title screen did not end the game");
                }
                break;
        }
    };
    const int status = salon::desktop::run_desktop(options);
    if (status != 0) {
        std::cerr << "FAIL: the window program exited with " << status << "\n";
        return 1;
    }
    if (failed || now != step::ending) {
        std::cerr << "FAIL: the window closed before the game ended\n";
        return 1;
    }
    return check_photo(std::filesystem::current_path() / "salon-photo-001.png") ? 0 : 1;
}
