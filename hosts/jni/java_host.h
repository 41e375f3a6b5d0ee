#pragma once

#include "java_bridge.h"

#include <engine/host.h>

#include <string_view>

namespace salon::jni {

// The engine's host services, answered by the Java host class.
class java_host final : public engine::host {
public:
    explicit java_host(const java_bridge& java) : java_(java) {}

    void open_url(std::string_view text) override { java_.call(java_.open_url, text); }
    void log(std::string_view text) override { java_.call(java_.log, text); }
    void terminate() override { java_.call(java_.terminate); }
    void warning(std::string_view text) override {
        if (java_.bound()) {
            java_.call(java_.warning, text);
        } else {
            to_stderr(text);
        }
    }

private:
    const java_bridge& java_;
};

}  // namespace salon::jni
