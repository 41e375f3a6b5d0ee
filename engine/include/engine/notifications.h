#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named notifications posted by the engine or the game to whoever observes them.
class notification_center {
public:
    using observer = std::function<void(std::string_view name)>;

    // Calls `fn` for every later post of `name`; returns an id for `remove_observer`.
    int add_observer(std::string name, observer fn);
    void remove_observer(int id);

    // Calls the observers of `name` in the order they were added, then `on_post` if set.
    void post(std::string_view name);

    // Sees every post, whatever its name (the host's trace).
    void set_post_listener(observer fn) { on_post_ = std::move(fn); }

private:
    struct entry {
        int id;
        std::string name;
        observer fn;
    };
    std::vector<entry> observers_;
    observer on_post_;
    int next_id_ = 1;
};

}  // namespace engine
