#pragma once

// What the engine tests share: a per-test asset folder that the test fills with the PNG images and
// text files it needs, and a fresh director wired to the headless recording host and audio.

#include "support/fixture_pack.h"
#include "test_design.h"

#include <engine/director.h>
#include <engine/contract/trace.h>
#include <engine/node.h>
#include <engine/scene.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine_test {

inline constexpr double frame_dt = 1.0 / 60.0;

// A folder of its own for the running test, removed again when the test ends.
class temp_dir {
public:
    temp_dir() {
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "test";
        for (char& ch : tag) {
            if (ch == '/' || ch == '\\') {
                ch = '_';
            }
        }
        path_ = std::filesystem::temp_directory_path() /
                ("engine-tests-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" + tag);
        std::filesystem::create_directories(path_);
    }
    ~temp_dir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // A solid-colour RGBA PNG of the given size, written with libpng.
    void image(std::string_view name, int width, int height, std::uint32_t rgba = 0x3080C0FFU) const {
        const std::filesystem::path file = path_ / std::string(name);
        ASSERT_TRUE(salon::testing::write_png(file, width, height, rgba)) << file;
    }

    void file(std::string_view name, std::string_view content) const {
        std::ofstream(path_ / std::string(name), std::ios::binary) << content;
    }

private:
    std::filesystem::path path_;
};

// A fresh director on the recording host and audio, with a running scene; without a decoder, the
// texture cache's own PNG decoder, built from `images`.
class harness {
public:
    explicit harness(engine::image_decoder decoder = {}, const engine::image_settings& images = {}) {
        engine::director_config config;
        config.sound = &audio_;
        config.services = &host_;
        config.asset_dir = assets.path();
        config.decoder = std::move(decoder);
        config.design = test_design;
        config.images = images;
        dir_ = std::make_unique<engine::director>(std::move(config));
    }

    harness(const harness&) = delete;
    harness& operator=(const harness&) = delete;

    engine::director& dir() { return *dir_; }

    // The running scene, made on first use.
    engine::scene& scene() {
        if (dir_->running_scene() == nullptr) {
            dir_->run_with_scene(engine::scene::create(*dir_));
        }
        return *dir_->running_scene();
    }

    // Adds `n` to the running scene and returns it.
    template <class T>
    T* add(std::unique_ptr<T> n, int z = 0) {
        return scene().add_child(std::move(n), z);
    }

    void frames(int count, double dt = frame_dt) {
        for (int i = 0; i < count; ++i) {
            dir_->main_loop(dt);
        }
    }

    const engine::contract::trace& events() const { return trace_; }
    engine::contract::recording_audio& audio() { return audio_; }

    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& e : trace_.of("warning")) {
            out.push_back(e.text("text"));
        }
        return out;
    }

    temp_dir assets;

private:
    engine::contract::trace trace_;
    engine::contract::recording_host host_{trace_};
    engine::contract::recording_audio audio_{trace_, host_, assets.path()};
    std::unique_ptr<engine::director> dir_;  // last: goes first, while the host is still there
};

// A node that counts its destruction and carries timers the tests can aim at.
class probe : public engine::node {
public:
    explicit probe(engine::director& d, bool* destroyed = nullptr) : node(d), destroyed_(destroyed) {}
    ~probe() override {
        if (destroyed_ != nullptr) {
            *destroyed_ = true;
        }
    }

    // Timer targets: each records the frame it fired on and then runs its hook, if any.
    void tick(float /*dt*/) { fire(ticks, on_tick); }
    void tock(float /*dt*/) { fire(tocks, on_tock); }

    std::vector<std::uint64_t> ticks;
    std::vector<std::uint64_t> tocks;
    std::function<void(probe&)> on_tick;
    std::function<void(probe&)> on_tock;

private:
    void fire(std::vector<std::uint64_t>& log, const std::function<void(probe&)>& hook) {
        log.push_back(dir().frame_count());
        if (hook) {
            const auto copy = hook;  // the hook may replace itself
            copy(*this);
        }
    }

    bool* destroyed_;
};

}  // namespace engine_test
