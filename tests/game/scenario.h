#pragma once

// A small harness for scenario tests: a fresh driver per test, script lines played in place, and
// lookups of trace events and dumped nodes by name.

#include "common/design_space.h"
#include "common/shared_selections.h"
#include "driver/driver.h"
#include "driver/script.h"
#include "front_pack.h"

#include <engine/director.h>
#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace salon::testing {

// One line of a dump, split into its fields (JSON text, as written).
struct dumped_node {
    std::map<std::string, std::string> fields;

    std::string get(const std::string& key) const {
        const auto it = fields.find(key);
        return it == fields.end() ? "" : it->second;
    }
    double number(const std::string& key) const { return std::stod(get(key)); }
};

// Splits one flat JSON object of the dump into key -> raw value (arrays and objects kept whole).
inline std::map<std::string, std::string> split_json_object(const std::string& line) {
    std::map<std::string, std::string> out;
    std::size_t i = 1;
    while (i < line.size()) {
        const auto key_start = line.find('"', i);
        if (key_start == std::string::npos)
            break;
        const auto key_end = line.find('"', key_start + 1);
        const std::string key = line.substr(key_start + 1, key_end - key_start - 1);
        std::size_t v = line.find(':', key_end) + 1;
        while (line[v] == ' ') ++v;
        std::size_t e = v;
        int depth = 0;
        bool in_string = false;
        for (; e < line.size(); ++e) {
            const char c = line[e];
            if (in_string) {
                if (c == '\\')
                    ++e;
                else if (c == '"')
                    in_string = false;
                continue;
            }
            if (c == '"')
                in_string = true;
            else if (c == '[' || c == '{')
                ++depth;
            else if (c == ']' || c == '}') {
                if (depth == 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0)
                break;
        }
        out[key] = line.substr(v, e - v);
        i = e + 1;
    }
    return out;
}

// A surface of the design's size: one pixel a design unit.
inline constexpr int design_frame_width = static_cast<int>(design_width);
inline constexpr int design_frame_height = static_cast<int>(design_height);

class scenario {
public:
    // Launches the game on a surface of the given size, with the front screens' fixture pack;
    // `adjust` may change the pack before launch.
    explicit scenario(int frame_width = design_frame_width, int frame_height = design_frame_height,
                      const std::function<void(fixture_pack&)>& adjust = {}) {
        write_front_pack(pack_);
        if (adjust)
            adjust(pack_);
        driver::options opts;
        opts.asset_dir = pack_.dir();
        opts.frame_width = frame_width;
        opts.frame_height = frame_height;
        opts.keep_events = true;  // a test is short: the harness may keep its trace
        driver_ = std::make_unique<driver::headless_driver>(opts);
        // The fixture's images are stored whole (solid colours have nothing to trim), so a section
        // of full-canvas layers holds more than the cache's budget is made for: give it room.
        driver_->library().director().textures().set_budget(fixture_texture_budget);
    }

    // Room for the fixture packs' untrimmed images.
    static constexpr std::size_t fixture_texture_budget = std::size_t{256} << 20U;

    // The shared selections of this scenario's game.
    shared_selection_values& selections() { return selections_of(driver_->library().director()); }

    // Plays script lines, as the salon program would read them.
    void play(const std::string& lines) {
        std::istringstream in(lines);
        const auto script = driver::parse_script(in);
        ASSERT_FALSE(script.error.has_value()) << "line " << script.error->line << ": " << script.error->reason;
        for (const auto& c : script.commands) {
            driver_->play(c);
        }
    }

    // The dump of the running scene: the screen line, then the nodes by name.
    std::map<std::string, std::string> screen() const {
        std::ostringstream out;
        driver_->write_dump(out);
        std::istringstream in(out.str());
        std::string first;
        std::getline(in, first);
        return split_json_object(first);
    }

    dumped_node node(const std::string& name) const {
        std::ostringstream out;
        driver_->write_dump(out);
        std::istringstream in(out.str());
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            dumped_node n{split_json_object(line)};
            if (n.get("name") == "\"" + name + "\"") {
                return n;
            }
        }
        ADD_FAILURE() << "no node named " << name;
        return {};
    }

    std::string scene_name() const { return screen()["scene"]; }

    std::vector<engine::contract::trace_event> events(const std::string& ev) const { return driver_->events().of(ev); }

    // Kinds of every event from index `from` on, as "ev:file-or-text" strings, for order checks.
    std::vector<std::string> timeline(std::size_t from = 0) const {
        std::vector<std::string> out;
        const auto& all = driver_->events().events();
        for (std::size_t i = from; i < all.size(); ++i) {
            const auto& e = all[i];
            std::string label = e.ev;
            for (const char* key : {"name", "file", "text"}) {
                if (const std::string t = e.text(key); !t.empty())
                    label += ":" + t;
            }
            out.push_back(label);
        }
        return out;
    }

    std::size_t event_count() const { return driver_->events().events().size(); }
    double time() const { return driver_->time(); }
    driver::headless_driver& drv() { return *driver_; }

private:
    fixture_pack pack_;
    std::unique_ptr<driver::headless_driver> driver_;
};

}  // namespace salon::testing
