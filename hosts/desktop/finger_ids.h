#pragma once

// The ids the game sees for the fingers of a touch screen: each finger down gets the lowest id from
// 1 up that no other finger holds (0 is the mouse), and keeps it until it lifts.

#include <cstdint>
#include <map>

namespace salon::desktop {

class finger_ids {
public:
    // The id of the finger SDL calls `finger`, given it at its first event.
    int id_of(std::int64_t finger);
    // The finger lifted: its id is free again.
    void release(std::int64_t finger) { ids_.erase(finger); }

private:
    std::map<std::int64_t, int> ids_;
};

}  // namespace salon::desktop
