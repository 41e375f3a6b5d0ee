#pragma once

#include "java_bridge.h"

#include <engine/host.h>
#include <engine/repeats.h>

#include <optional>
#include <string>
#include <string_view>

namespace salon::jni {

// The engine's host services, answered by the Java host class.
class java_host final : public engine::host {
public:
    explicit java_host(const java_bridge& java) : java_(java) {}

    void open_url(std::string_view text) override { java_.call(java_.open_url, text); }
    void log(std::string_view text) override { java_.call(java_.log, text); }
    void terminate() override { java_.call(java_.terminate); }
    // A warning that repeats (a flood of bad touches, a broken burst played again and again) is said
    // once, then counted.
    void warning(std::string_view text) override {
        const std::optional<std::string> line = repeats_.note(text);
        if (!line) {
            return;
        }
        if (java_.bound()) {
            java_.call(java_.warning, *line);
        } else {
            to_stderr(*line);
        }
    }

private:
    const java_bridge& java_;
    engine::repeat_counter repeats_;
};

}  // namespace salon::jni
