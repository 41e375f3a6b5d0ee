/*
 * Keeps observers by name and, on a post, calls those with that name in the order they were added,
 * then the post listener.
 */
#include <engine/notifications.h>

namespace engine {

int notification_center::add_observer(std::string name, observer fn) {
    // Ids count up and removed ones are not handed out again, so a stale id does not remove a
    // later observer.
    const int id = next_id_++;
    observers_.push_back({id, std::move(name), std::move(fn)});
    return id;
}

void notification_center::remove_observer(int id) {
    std::erase_if(observers_, [id](const entry& e) { return e.id == id; });
}

void notification_center::post(std::string_view name) {
    // A copy: an observer may add or remove observers.
    const auto observers = observers_;
    for (const auto& e : observers) {
        if (e.name == name && e.fn) {
            e.fn(name);
        }
    }
    if (on_post_) {
        on_post_(name);
    }
}

}  // namespace engine
