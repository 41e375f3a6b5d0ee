#pragma once

#include <string_view>

namespace engine {

// What the engine hands to the program around it. Each backend implements it: the desktop window, the
// headless driver (which records every call in its trace) and the JVM bridge.
class host {
public:
    virtual ~host() = default;

    // Passes a command string to the host unchanged (more-games page, advertisement request).
    virtual void open_url(std::string_view text) = 0;

    // One formatted debug log line.
    virtual void log(std::string_view text) = 0;

    // The director has ended: the host should terminate the process.
    virtual void terminate() = 0;

    // A fault the engine survived: a missing or unreadable asset, bad input from the host.
    virtual void warning(std::string_view text) = 0;

    // Observations for tooling; the default is to ignore them.
    virtual void scene_changed(std::string_view /*layer_class*/) {}
    virtual void animation_changed(bool /*running*/) {}
    virtual void textures_reloaded(int /*count*/) {}
    virtual void notification_posted(std::string_view /*name*/) {}
};

}  // namespace engine
