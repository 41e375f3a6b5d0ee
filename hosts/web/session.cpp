#include "session.h"

#include "app/frame_clock.h"
#include "common/design_space.h"

#include <engine/director.h>

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

// The page's side, in js/page.js.
extern "C" {
void salon_page_first_frame();
void salon_page_waiting(int waiting);
}

namespace salon::web {

namespace {

constexpr const char* canvas = "#canvas";
// The mouse (and a pen, which browsers report as one) is touch 0; fingers count from 1.
constexpr int mouse_id = 0;
// The surface when the canvas has no size yet: the design's.
constexpr int fallback_width = static_cast<int>(salon::design_width);
constexpr int fallback_height = static_cast<int>(salon::design_height);
// Decoding ahead after a drawn frame: a slice of at most this many milliseconds, and only while
// the animation frame's work so far stays under the second figure, so that with the one image a
// slice may run past its end (a background: 2 to 4 ms here) the frame still ends well within
// 16.7 ms. The page has no threads: this is its decode-ahead, in the idle time of the loading
// screen's bar, the title and the hub.
constexpr double decode_slice_ms = 4.0;
constexpr double decode_until_ms = 8.0;
// The uploads ahead after a drawn frame end within this many milliseconds of the frame's work, at
// the rate the renderer timed its uploads on the page's clock: the decode slice and the browser's
// own work still fit in the 16.7 ms.
constexpr double upload_until_ms = 10.0;

// The browser's input callbacks, to the session they were registered with; true keeps the page
// from doing anything else with the event (scrolling, zooming, mouse events made of touches).
EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self) {
    return static_cast<session*>(self)->touch_event(type, *e) ? EM_TRUE : EM_FALSE;
}
EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self) {
    return static_cast<session*>(self)->mouse_event(type, *e) ? EM_TRUE : EM_FALSE;
}

}  // namespace

line_buffer::int_type line_buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize line_buffer::xsputn(const char* s, std::streamsize n) {
    for (std::streamsize i = 0; i < n; ++i) {
        if (s[i] == '\n') {
            trace_line(line_);
            line_.clear();
        } else {
            line_ += s[i];
        }
    }
    return n;
}

session::session(const session_options& options)
    : options_(options),
      language_(engine::choose_language(options.languages)),
      assets_(options.asset_dir, std::string(language_.code)),
      trace_host_(options.trace ? std::make_unique<engine::contract::recording_host>(
                                      trace_, engine::contract::recording_host::repeats::counted)
                                : nullptr),
      trace_audio_(options.trace ? std::make_unique<engine::contract::recording_audio>(trace_, *trace_host_, assets_)
                                 : nullptr),
      host_(page_, trace_host_.get()),
      speaker_(assets_, [this](std::string_view text) { page_.warning(text); }),
      audio_(speaker_, trace_audio_.get()),
      game_(std::make_unique<native_library>(audio_, host_, assets_)),
      relay_([this](engine::touch_phase phase, std::span<const engine::touch_input> set) {
          if (!game_->ended()) {
              timed_input([&] { game_->touches(phase, set); });
          }
      }) {
    if (options_.trace) {
        trace_.set_output(&trace_out_);
    }
    if (options_.arrivals != nullptr) {
        director().set_arrivals(options_.arrivals);
        speaker_.set_arrivals(options_.arrivals);
        if (trace_audio_) {
            trace_audio_->set_arrivals(options_.arrivals);
        }
    }
}

session::~session() {
    game_.reset();
    drawer_.reset();
    if (context_ != 0) {
        emscripten_webgl_destroy_context(context_);
    }
}

float session::pixels_per_css() const {
    double css_w = 0.0;
    double css_h = 0.0;
    emscripten_get_element_css_size(canvas, &css_w, &css_h);
    return css_w > 0.0 ? static_cast<float>(surface_w_ / css_w) : 1.0F;
}

canvas_gl make_canvas_gl() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.majorVersion = 1;
    // The renderer is plain WebGL 1 and needs no extension: enabling every one the browser has
    // (Emscripten's default) took 70 to 560 ms of the start-up, after the last byte.
    attrs.enableExtensionsByDefault = EM_FALSE;
    canvas_gl out;
    out.context = emscripten_webgl_create_context(canvas, &attrs);
    if (out.context <= 0) {
        out.context = 0;
        return out;
    }
    emscripten_webgl_make_context_current(out.context);
    // Where the browser has it, the shaders compile and link beside the page's thread.
    emscripten_webgl_enable_extension(out.context, "KHR_parallel_shader_compile");
    double css_w = 0.0;
    double css_h = 0.0;
    emscripten_get_element_css_size(canvas, &css_w, &css_h);
    const double ratio = emscripten_get_device_pixel_ratio();
    out.width = static_cast<int>(std::lround(css_w * ratio));
    out.height = static_cast<int>(std::lround(css_h * ratio));
    if (out.width <= 0 || out.height <= 0) {
        // A canvas with no size yet (a page laid out later): the design's, until it has one.
        out.width = fallback_width;
        out.height = fallback_height;
    }
    emscripten_set_canvas_element_size(canvas, out.width, out.height);
    out.drawer = std::make_unique<page_drawer>(out.width, out.height, warning_line);
    out.drawer->prepare();
    return out;
}

bool session::start(canvas_gl made) {
    if (made.context == 0) {
        made = make_canvas_gl();
    }
    if (made.context == 0) {
        page_.warning("no WebGL on this page");
        return false;
    }
    context_ = made.context;
    emscripten_webgl_make_context_current(context_);
    context_alive_ = true;
    surface_w_ = made.width;
    surface_h_ = made.height;
    sync_surface();  // the canvas may have been laid out anew since
    drawer_ = std::move(made.drawer);
    drawer_->resize(surface_w_, surface_h_);
    drawer_->limit_ahead_by([this] { return idle_ms_left(upload_until_ms); });
    if (!language_.warning.empty()) {
        host_.warning(language_.warning);
    }
    game_->native_init(surface_w_, surface_h_);
    ++surfaces_;

    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, on_touch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, on_touch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, on_touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, on_touch);
    // The press starts on the canvas; its moves and release are followed over the whole window.
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, on_mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_mouse);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, [](int, const void*, void* self) {
        static_cast<session*>(self)->context_lost();
        return EM_TRUE;  // asks the browser to restore it
    });
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, [](int, const void*, void* self) {
        static_cast<session*>(self)->context_restored();
        return EM_TRUE;
    });
    emscripten_request_animation_frame_loop(
        [](double now, void* self) { return static_cast<session*>(self)->animation_frame(now) ? EM_TRUE : EM_FALSE; },
        this);
    return true;
}

bool session::animation_frame(double now_ms) {
    if (game_->ended() || page_.terminated()) {
        return false;
    }
    frame_started_ms_ = emscripten_get_now();
    const int shown = page_.screens_shown();
    shown_at_start_ = shown;
    sync_surface();
    int due = 0;
    if (options_.steps_per_frame >= 0) {
        due = options_.steps_per_frame;
    } else {
        // The game runs on the headless driver's clock (pacing/frame_pacer.h); only the last frame
        // of a catch-up is drawn.
        due = pacer_.due(last_ms_ >= 0.0 ? (now_ms - last_ms_) / 1000.0 : 0.0);
    }
    last_ms_ = now_ms;
    for (int i = 0; i < due; ++i) {
        step(i + 1 == due);
        if (game_->ended() || page_.terminated()) {
            return false;
        }
    }
    if (due > 0) {
        costs_.frame(emscripten_get_now() - frame_started_ms_, director().scene_change_pending(),
                     page_.screens_shown() != shown, page_.screen());
    }
    return true;
}

void session::advance(int frames) {
    for (int i = 0; i < frames && !game_->ended() && !page_.terminated(); ++i) {
        frame_started_ms_ = emscripten_get_now();
        shown_at_start_ = page_.screens_shown();
        sync_surface();
        step(i + 1 == frames);
    }
}

void session::step(bool draw) {
    ++frames_;
    trace_.set_time(static_cast<double>(frames_) / frames_per_second);
    // After the drawn frame, before the browser shows it, what the cache holds and no frame has
    // drawn yet goes up, as far as the frame's time goes: the images decoded ahead below.
    if (drawer_ && context_alive_) {
        const frame::frame_result done = drawer_->frame(*game_, frame_seconds, draw);
        if (done.drawn && !first_drawn_) {
            first_drawn_ = true;
            salon_page_first_frame();  // the page's firstFrameMs: the game's first real draw
        }
    } else {
        game_->frame(frame_seconds);
    }
    if (game_->ended() && trace_host_) {
        trace_host_->report_repeats();
    }
    if (director().waiting_for_files() != waiting_) {
        waiting_ = !waiting_;
        salon_page_waiting(waiting_ ? 1 : 0);
    }
    // Then the images the screens ahead will ask for, as far as the frame's idle time goes; they
    // become textures at the next frame, and go up after it.
    if (draw && drawer_ && context_alive_) {
        const double slice = std::min(decode_slice_ms, idle_ms_left(decode_until_ms));
        if (slice > 0.0) {
            director().textures().decode_ahead_for(std::chrono::microseconds(std::lround(slice * 1000.0)));
        }
    }
}

double session::idle_ms_left(double until_ms) const {
    // A screen built and not shown yet, or shown by this frame, is a first visit: its build and
    // first frame have the frame to themselves.
    if (director().scene_change_pending() || page_.screens_shown() != shown_at_start_) {
        return 0.0;
    }
    return until_ms - (emscripten_get_now() - frame_started_ms_) - costs_.input_ms();
}

void session::sync_surface() {
    double css_w = 0.0;
    double css_h = 0.0;
    emscripten_get_element_css_size(canvas, &css_w, &css_h);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = static_cast<int>(std::lround(css_w * ratio));
    const int h = static_cast<int>(std::lround(css_h * ratio));
    if (w <= 0 || h <= 0 || (w == surface_w_ && h == surface_h_)) {
        return;
    }
    // A resized window or a turned phone is the surface made again at the new size, as on a
    // device (and as `surface W H` in the driver): the show-all mapping follows it.
    emscripten_set_canvas_element_size(canvas, w, h);
    surface_w_ = w;
    surface_h_ = h;
    if (game_->launched()) {
        if (drawer_) {
            drawer_->resize(w, h);
        }
        game_->native_init(w, h);
        ++surfaces_;
    }
}

session::held& session::finger(long identifier) {
    auto [it, added] = fingers_.try_emplace(identifier);
    if (added) {
        // The lowest id no finger holds now, so ids stay small and a finger keeps its own.
        int id = mouse_id + 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second.id == id; })) {
            ++id;
        }
        it->second.id = id;
    }
    return it->second;
}

void session::touch(engine::touch_phase phase, std::span<const engine::touch_input> set) { relay_.deliver(phase, set); }

void session::timed_input(const std::function<void()>& handle) {
    const bool pending = director().scene_change_pending();
    const double start = emscripten_get_now();
    handle();
    costs_.input(emscripten_get_now() - start, !pending && director().scene_change_pending());
}

bool session::touch_event(int type, const EmscriptenTouchEvent& e) {
    // Touches of one event may come after a resize not seen yet: the game maps each through the
    // surface as it is now.
    sync_surface();
    const float k = pixels_per_css();
    const auto phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? engine::touch_phase::began
                       : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? engine::touch_phase::moved
                       : type == EMSCRIPTEN_EVENT_TOUCHEND  ? engine::touch_phase::ended
                                                            : engine::touch_phase::cancelled;
    std::vector<engine::touch_input> set;
    const int count = std::clamp(e.numTouches, 0, 32);
    for (int i = 0; i < count; ++i) {
        const EmscriptenTouchPoint& p = e.touches[i];
        if (p.isChanged == 0) {
            continue;
        }
        // A move or an end of a finger the game never saw begin (it began over the gate) is not
        // passed on.
        if (phase != engine::touch_phase::began && !fingers_.contains(p.identifier)) {
            continue;
        }
        held& f = finger(p.identifier);
        f.x = static_cast<float>(p.clientX) * k;
        f.y = static_cast<float>(p.clientY) * k;
        set.push_back({f.id, f.x, f.y});
        if (phase == engine::touch_phase::ended || phase == engine::touch_phase::cancelled) {
            fingers_.erase(p.identifier);
        }
    }
    touch(phase, set);
    return true;  // the page neither scrolls, zooms nor makes mouse events of it
}

bool session::mouse_event(int type, const EmscriptenMouseEvent& e) {
    if (e.button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return false;
    }
    sync_surface();
    const float k = pixels_per_css();
    const engine::touch_input t{mouse_id, static_cast<float>(e.clientX) * k, static_cast<float>(e.clientY) * k};
    mouse_ = {mouse_id, t.x, t.y};
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !mouse_down_) {
        mouse_down_ = true;
        touch(engine::touch_phase::began, std::span(&t, 1));
        return true;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && mouse_down_) {
        touch(engine::touch_phase::moved, std::span(&t, 1));
        return false;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && mouse_down_) {
        mouse_down_ = false;
        touch(engine::touch_phase::ended, std::span(&t, 1));
        return false;
    }
    return false;
}

void session::cancel_touches() {
    std::vector<engine::touch_input> set;
    if (mouse_down_) {
        mouse_down_ = false;
        set.push_back({mouse_.id, mouse_.x, mouse_.y});
    }
    for (const auto& [identifier, f] : fingers_) {
        set.push_back({f.id, f.x, f.y});
    }
    fingers_.clear();
    // From here on the page hears nothing more of these touches; the game hears their cancel now,
    // or after the touch it is handling (the gate opened from the game's own touch handler).
    relay_.cancel(set);
}

bool session::redraw() {
    if (!drawer_ || !context_alive_ || game_->ended() || page_.terminated()) {
        return false;
    }
    // The canvas as it is now: a resize not seen yet comes with the next frame, as it would have.
    drawer_->draw(director());
    return true;
}

void session::back_key() {
    if (!game_->ended()) {
        timed_input([this] { game_->back_key(); });
    }
}

void session::set_hidden(bool hidden) {
    if (hidden) {
        cancel_touches();
        game_->on_pause();
    } else {
        game_->on_resume();
        // The time spent hidden is not owed.
        last_ms_ = -1.0;
    }
}

void session::context_lost() {
    // The browser dropped the context (memory pressure): nothing draws until it comes back, and
    // the renderer forgets its GL objects, which went with it.
    context_alive_ = false;
    if (drawer_) {
        drawer_->context_lost();
    }
}

void session::context_restored() {
    // The surface loss of a device: every texture comes back and the game goes on where it was.
    context_alive_ = true;
    emscripten_webgl_make_context_current(context_);
    game_->native_init(surface_w_, surface_h_);
    ++surfaces_;
}

}  // namespace salon::web
