#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class action;
class node;

// Every running action of the director, stepped in the order they were started. Actions started
// during a frame step begin with the next frame.
class action_manager {
public:
    action* run(node& target, std::unique_ptr<action> a);
    void stop_all(node& target);

    // Marks the actions that exist now as the ones the next `update` steps.
    void begin_frame();
    void update(double dt);

    int count() const;

private:
    struct entry {
        node* target;
        std::unique_ptr<action> act;
        std::uint64_t born;
        bool dead = false;
    };

    void retire(entry& e);
    void compact();

    std::vector<entry> entries_;
    std::uint64_t frame_ = 0;
    bool updating_ = false;
};

}  // namespace engine
