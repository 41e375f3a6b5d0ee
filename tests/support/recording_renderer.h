#pragma once

// A renderer of no GPU for tests of the renderers' core and of the hosts' frames: its backend only
// writes down what it is asked, which slot holds which pixels and what each drawn quad showed.

#include <engine/render/draw_list.h>
#include <engine/render/renderer.h>
#include <engine/render/texture.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace salon::testing {

// Each slot holds the first byte of the pixels it was given (their colour).
class recording_renderer final : public engine::renderer {
public:
    recording_renderer() : engine::renderer([this](std::string_view text) { warnings.emplace_back(text); }) {}
    ~recording_renderer() override { reset(); }

    recording_renderer(const recording_renderer&) = delete;
    recording_renderer& operator=(const recording_renderer&) = delete;

    std::map<std::uint32_t, std::uint8_t> slots;  // what each copy holds
    std::vector<std::uint8_t> shown;              // what the quads of the last frame showed
    std::vector<std::string> warnings;
    int creates = 0;
    int updates = 0;
    int destroys = 0;
    // Heard at every copy made or updated (a test's clock may move by it).
    std::function<void(const engine::texture&)> on_upload;

private:
    bool begin_frame(const engine::draw_list& /*list*/) override {
        shown.clear();
        return true;
    }
    bool create_texture(std::uint32_t slot, const engine::texture& t) override {
        EXPECT_FALSE(slots.contains(slot)) << "slot " << slot << " made twice";
        ++creates;
        slots[slot] = t.pixels.rgba.at(0);
        if (on_upload) {
            on_upload(t);
        }
        return true;
    }
    bool update_texture(std::uint32_t slot, const engine::texture& t) override {
        EXPECT_TRUE(slots.contains(slot)) << "slot " << slot << " updated before it was made";
        ++updates;
        slots[slot] = t.pixels.rgba.at(0);
        if (on_upload) {
            on_upload(t);
        }
        return true;
    }
    void destroy_texture(std::uint32_t slot) override {
        EXPECT_TRUE(slots.contains(slot)) << "slot " << slot << " destroyed twice";
        ++destroys;
        slots.erase(slot);
    }
    void draw_quads(const engine::draw_list& list) override {
        for (const engine::draw_quad& q : list.quads) {
            const auto it = slots.find(q.slot);
            if (it != slots.end()) {
                shown.push_back(it->second);
            }
        }
    }
    void forget_textures() override { slots.clear(); }
};

}  // namespace salon::testing
