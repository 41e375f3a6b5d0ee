#pragma once

#include <engine/action_manager.h>
#include <engine/asset_arrivals.h>
#include <engine/actions.h>
#include <engine/geometry.h>
#include <engine/notifications.h>
#include <engine/scheduler.h>
#include <engine/texture_cache.h>
#include <engine/touch.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class application;
class layer;
class audio;
class host;
class node;
class particle_system;
struct particle_readings;
class scene;

// How the design resolution is fitted into the frame.
enum class resolution_policy {
    // Scale by the smaller of the two ratios, centre the picture, leave empty bands.
    show_all,
};

// One touch as a host reports it: an id and a location in view pixels (origin top left).
struct touch_input {
    int id = 0;
    float x = 0.0F;
    float y = 0.0F;
};

// Everything a director needs from the program around it.
struct director_config {
    audio* sound = nullptr;    // required
    host* services = nullptr;  // required
    asset_place asset_dir;     // where images, particle descriptions and sounds are read, in which language
    image_decoder decoder{};   // empty: the texture cache's own PNG decoder
    // The design size the scenes are laid out in (required, above zero); the frame has the same
    // size until the host gives its surface's.
    engine::size design{};
    image_settings images{};  // the texture cache's threads and pixel memory
};

// The engine instance: the view, the running scene, the frame step, and the services every node
// reaches through it. Each test and each host builds its own; nothing is global.
class director {
public:
    // Throws std::invalid_argument when `config` gives no design size.
    explicit director(director_config config);
    ~director();

    director(const director&) = delete;
    director& operator=(const director&) = delete;

    // --- view ---------------------------------------------------------------------------------
    // True once the host's view (surface) has been attached.
    bool has_view() const { return view_attached_; }
    void attach_view() { view_attached_ = true; }

    // Surface size in pixels. A size of zero or less is refused with a warning and the previous
    // size kept; returns whether it was taken.
    bool set_frame_size(float width, float height);
    engine::size frame_size() const { return frame_size_; }

    // The design size; show-all is the one policy there is.
    void set_design_resolution(engine::size design, resolution_policy policy);
    engine::size design_resolution() const { return design_size_; }

    // The design size, whatever the frame.
    engine::size win_size() const { return design_size_; }

    // Pixels per design unit, and where the picture sits in the frame (pixels, origin top left).
    float view_scale() const;
    rect viewport() const;

    // View pixels (origin top left, y down) to design units (origin bottom left, y up), and back.
    point convert_to_gl(point view) const;
    point convert_to_ui(point design) const;

    void set_display_stats(bool on) { display_stats_ = on; }
    bool display_stats() const { return display_stats_; }

    // Seconds between frames the host should aim for; default 1/60.
    void set_animation_interval(double seconds) { animation_interval_ = seconds; }
    double animation_interval() const { return animation_interval_; }

    // --- scenes -------------------------------------------------------------------------------
    // Runs the first scene at once.
    void run_with_scene(std::unique_ptr<scene> s);

    // Shows `s` from the next frame on. The running scene stays alive until then; of several
    // requests before that frame the last one wins (the others are kept alive until the next
    // frame, then destroyed unshown).
    void replace_scene(std::unique_ptr<scene> s);

    // Builds a scene with `build` once the current input event or frame step has returned, then
    // replaces the running scene with it as replace_scene does. Of several requests in one step
    // only the last is built: a scene that would never be shown never runs its initialisation.
    // With a `group` whose files are on their way (asset_arrivals), the running scene goes on and
    // the first frame that finds them in builds it; a later request of either kind replaces it.
    void request_scene(std::function<std::unique_ptr<scene>()> build, std::string_view group = {});

    // True while a requested scene waits for its files: the host may show a sign.
    bool waiting_for_files() const;

    // True from a replace_scene or request_scene until the frame that shows the new scene, one that
    // waits for its files included: the running scene is leaving.
    bool scene_change_pending() const { return pending_ != nullptr || requested_ != nullptr; }

    scene* running_scene() const { return running_.get(); }

    // --- time -----------------------------------------------------------------------------------
    // Stops advancing frames (the host is in the background); start resumes.
    void stop_animation();
    void start_animation();
    bool animating() const { return animating_; }

    // Ends the director: at the next frame the engine shuts down and asks the host to terminate.
    void end() { end_requested_ = true; }
    bool ended() const { return ended_; }

    // The longest frame: a host that passes more (a phone waking up, a debugger pause, a wild value)
    // gets a frame of this length; a negative or non-finite dt gives a frame of none.
    static constexpr double max_frame_dt = 0.25;

    // One frame of `dt` seconds (clamped as above): apply a pending scene change, step the actions
    // and particles, fire the due timers, remove finished bursts. True when the frame advanced a
    // running scene: the host draws it then (engine/renderer.h), and not otherwise.
    bool main_loop(double dt);

    // Frames run so far.
    std::uint64_t frame_count() const { return frames_; }

    // --- input ----------------------------------------------------------------------------------
    // Delivers one touch event in view pixels: to the menus first (began only), then to the running
    // layers that enabled touches. Touches with non-finite coordinates are dropped with a warning.
    void dispatch_touches(touch_phase phase, std::span<const touch_input> touches);

    // Calls the back handler of every running layer that enabled the back key.
    void dispatch_back_key();

    // --- lifecycle --------------------------------------------------------------------------------
    void set_application(application* app) { application_ = app; }
    application* shared_application() const { return application_; }
    void enter_background();
    void enter_foreground();

    // The graphics context was rebuilt: reload every texture from its source (their GPU copies are
    // made again as they are drawn).
    void reload_graphics();

    // The host's files on their way (none by default: everything is in); `a` must outlive the
    // director's use of it. Readers say nothing of such a file, and scenes wait for their groups.
    void set_arrivals(const asset_arrivals* a);
    const asset_arrivals* arrivals() const { return arrivals_; }

    // --- services -------------------------------------------------------------------------------
    texture_cache& textures() { return textures_; }
    const texture_cache& textures() const { return textures_; }
    // The soft round dot drawn for particles that name no image (see soft_dot.h).
    const texture& particle_dot() const { return particle_dot_; }
    audio& sound() const { return *audio_; }
    host& services() const { return *host_; }
    notification_center& notifications() { return notifications_; }
    scheduler& timers() { return scheduler_; }
    action_manager& actions() { return actions_; }

    // printf-style debug log line to the host.
    [[gnu::format(printf, 2, 3)]] void log(const char* fmt, ...);
    void warn(std::string_view text);

private:
    // The engine's nodes reach the director's bookkeeping through it (engine/src).
    friend class director_internals;

    void apply_pending_scene();
    // Builds the scene of the last request_scene, if any (the end of an input event or step).
    void build_requested_scene();
    void update_particles(double dt);
    void shut_down();
    // The running scene's first layer child, whose class names the scene; null when it has none.
    const layer* first_layer() const;
    void collect_layers(std::vector<layer*>& out) const;

    audio* audio_;
    host* host_;
    texture_cache textures_;
    texture particle_dot_;
    notification_center notifications_;
    scheduler scheduler_;
    action_manager actions_;
    application* application_ = nullptr;

    std::unique_ptr<scene> running_;
    std::unique_ptr<scene> pending_;
    const asset_arrivals* arrivals_ = nullptr;
    std::function<std::unique_ptr<scene>()> requested_;
    std::string requested_group_;  // the files the requested scene waits for, if on their way
    std::vector<std::unique_ptr<node>> released_;
    std::vector<particle_system*> particle_systems_;
    std::unique_ptr<particle_readings> particle_readings_;  // the description files read so far

    engine::size frame_size_;
    engine::size design_size_;
    double animation_interval_ = 1.0 / 60.0;
    bool view_attached_ = false;
    bool display_stats_ = false;
    bool animating_ = true;
    bool end_requested_ = false;
    bool ended_ = false;
    std::uint64_t frames_ = 0;
    std::uint64_t arrival_ = 0;
    std::uint32_t seed_ = 12345U;
};

}  // namespace engine
