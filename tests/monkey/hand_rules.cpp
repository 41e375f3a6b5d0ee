/*
 * Watches a run of commands for tools and jets that end up in a state no hand could have caused.
 * input() follows each command and notes which touch armed which tool, by comparing the screen's
 * state with the one after the previous command; it therefore expects a director that has already
 * handled the command. frame() counts the frames with no finger down. check() holds the makeover
 * screen to three rules and returns the first violation, or nothing.
 */
#include "hand_rules.h"

#include <engine/node.h>
#include <engine/scene.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace salon::monkey {

namespace {

using verb = driver::command::verb;

bool is_tool_member(std::string_view name) { return name.ends_with("_armed") || name == "cucumber_state"; }

// A name the screen does not have reads as 0, the same as a tool that is not armed.
int value_of(const state_values& values, std::string_view name) {
    for (const auto& [n, v] : values) {
        if (n == name) {
            return v;
        }
    }
    return 0;
}

// Searches depth first, the node itself before its children, and returns the first match or null.
const engine::node* find_named(const engine::node& n, std::string_view name) {
    if (n.name() == name) {
        return &n;
    }
    for (const auto& c : n.children()) {
        if (const engine::node* found = find_named(*c, name)) {
            return found;
        }
    }
    return nullptr;
}

// A jet and the armed members of the tools it follows.
struct jet_row {
    // An empty name fills the second slot of a jet with a single tool, and check() skips it.
    std::string_view jet;
    std::array<std::string_view, 2> tools;
};
constexpr jet_row jets[] = {
    {"shower_particles", {"shower_armed", "green_shower_armed"}},
    {"steam_particles", {"steam_armed", ""}},
    {"lotion_sparkles", {"lotion_armed", ""}},
};

// The ids of the touches an input puts down (began) or lifts (ended, cancelled).
std::vector<int> ids_of(const driver::command& c) {
    std::vector<int> ids;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        // Points without an id of their own take their index: three points with the ids {7} give
        // 7, 1, 2.
        ids.push_back(i < c.ids.size() ? c.ids[i] : static_cast<int>(i));
    }
    return ids;
}

}  // namespace

// A new screen makes the recorded owners meaningless. Its current state becomes the baseline, so a
// tool already armed there is not credited to the next touch. The fingers down are kept, since
// they outlast a screen change.
void hand_watch::follow_screen(const engine::director& dir) {
    const engine::layer* l = running_layer(dir);
    if (l != layer_) {
        layer_ = l;
        owners_.clear();
        last_ = l != nullptr ? l->state() : state_values{};
    }
}

void hand_watch::input(const driver::command& c, const engine::director& dir) {
    follow_screen(dir);
    const engine::layer* l = running_layer(dir);
    const state_values now = l != nullptr ? l->state() : state_values{};
    bool began = c.what == verb::down;
    bool lifted = c.what == verb::up;
    if (c.what == verb::touch) {
        began = c.phase == engine::touch_phase::began;
        lifted = c.phase == engine::touch_phase::ended || c.phase == engine::touch_phase::cancelled;
    }
    const std::vector<int> ids = ids_of(c);
    if (began || lifted || c.what == verb::drag) {
        idle_frames_ = 0;  // a drag puts its finger down and lifts it within the command
    }
    if (began && !ids.empty()) {
        // A touch that begins under an id the monkey held down ends the earlier one of that id.
        std::erase_if(owners_, [&](const auto& o) { return std::find(ids.begin(), ids.end(), o.second) != ids.end(); });
        for (const auto& [name, v] : now) {
            // Only a change to 1 since the last command counts; a tool that was armed before keeps
            // the owner it had.
            if (is_tool_member(name) && v == 1 && value_of(last_, name) != 1) {
                owners_[std::string(name)] = ids.front();  // a tool button answers the first touch
            }
        }
        down_.insert(ids.begin(), ids.end());
    }
    if (lifted) {
        for (const int id : ids) {
            down_.erase(id);
            std::erase_if(owners_, [id](const auto& o) { return o.second == id; });
        }
    }
    // Updated after every command, drags included, so the next touch is compared with the state
    // just before it.
    last_ = now;
}

void hand_watch::frame(bool background) {
    // Background frames do not count, because the put-back cannot progress while the game is
    // paused.
    if (!background && down_.empty()) {
        ++idle_frames_;
    }
}

std::optional<violation> hand_watch::check(const engine::director& dir) {
    follow_screen(dir);
    const engine::layer* l = running_layer(dir);
    if (l == nullptr || l->class_name() != class_of(screen_id::makeover)) {
        return std::nullopt;
    }
    const state_values now = l->state();
    for (const auto& [name, v] : now) {
        // A tool may still be armed at exactly put_back_frames idle frames; the next one is a
        // violation.
        if (is_tool_member(name) && v == 1 && down_.empty() && idle_frames_ > put_back_frames) {
            return violation{
                "a tool is armed only while a touch holds it or during its put-back",
                std::string(name) + " is 1 " + std::to_string(idle_frames_) + " frames after the last finger lifted"};
        }
    }
    // Erasing returns the next entry, so the loop advances by hand only when the entry stays.
    for (auto it = owners_.begin(); it != owners_.end();) {
        const int v = value_of(now, it->first);
        if (v == 2) {  // the cucumber slices were laid on the eyes: the tool's use has ended
            it = owners_.erase(it);
            continue;
        }
        if (v != 1) {
            return violation{"a tool stays with the finger that took it while it is down",
                             it->first + " went back while touch " + std::to_string(it->second) + " is down"};
        }
        ++it;
    }
    for (const auto& row : jets) {
        const bool out = std::any_of(row.tools.begin(), row.tools.end(),
                                     [&](std::string_view t) { return !t.empty() && value_of(now, t) == 1; });
        const engine::node* jet = find_named(*l, row.jet);
        // An x of 20000 or more counts as parked, and a jet that is not in the tree breaks no
        // rule.
        if (!out && jet != nullptr && jet->position().x < 20000) {
            return violation{"a jet is parked while none of its tools is out",
                             std::string(row.jet) + " at x " + std::to_string(jet->position().x)};
        }
    }
    return std::nullopt;
}

}  // namespace salon::monkey
