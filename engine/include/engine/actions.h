#pragma once

#include <engine/geometry.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class node;
struct texture;

// Something that changes a node over time. `start` binds it to its node and takes the start values;
// `step` advances it by the time given and hands back the part of that time it did not use once it is
// done, so the next step of a sequence starts exactly where this one ended.
class action {
public:
    virtual ~action() = default;

    virtual void start(node& target);

    // Advances by `dt` seconds; returns the unused time (0 while running).
    virtual double step(double dt) = 0;

    bool done() const { return done_; }

    // Ends the action where it stands (stop_all_actions). A sequence or repeat stops the part it is
    // running too, so none of the rest runs, even when the stop comes from one of its own call-backs.
    virtual void stop() { done_ = true; }

    // Seconds from start to end; infinite for repeat-forever.
    virtual double duration() const = 0;

protected:
    node& target() const { return *target_; }
    void finish() { done_ = true; }

private:
    node* target_ = nullptr;
    bool done_ = false;
};

// An action that runs for a fixed duration and applies eased progress through `update`.
class interval_action : public action {
public:
    explicit interval_action(double duration);

    void start(node& target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }

    // Applies progress t in [0, 1]; called with exactly 1 on the last step.
    virtual void update(double t) = 0;

private:
    double duration_;
    double elapsed_ = 0.0;
};

std::unique_ptr<interval_action> move_to(double duration, point target);
std::unique_ptr<interval_action> scale_to(double duration, float scale);
std::unique_ptr<interval_action> scale_to(double duration, float scale_x, float scale_y);
// Degrees, positive clockwise; interpolates straight from the start angle to `degrees`.
std::unique_ptr<interval_action> rotate_to(double duration, float degrees);
std::unique_ptr<interval_action> rotate_by(double duration, float degrees);
std::unique_ptr<interval_action> delay_time(double duration);
// Runs `inner` along the back-out curve: it overshoots its end and settles onto it.
std::unique_ptr<interval_action> ease_back_out(std::unique_ptr<interval_action> inner);
// Shows each image in turn for `delay_per_frame` seconds, by bare asset name.
std::unique_ptr<interval_action> animate(std::vector<std::string> frames, double delay_per_frame);

// Calls `fn` when reached; takes no time.
std::unique_ptr<action> call_func(std::function<void()> fn);

// Runs its steps one after the other.
std::unique_ptr<action> sequence(std::vector<std::unique_ptr<action>> steps);

// Runs `inner` again and again, each run starting where the last one ended.
std::unique_ptr<action> repeat_forever(std::unique_ptr<action> inner);

// sequence(a, b, c, ...) without building the vector by hand.
template <class... A>
std::unique_ptr<action> sequence(std::unique_ptr<A>... steps) {
    std::vector<std::unique_ptr<action>> list;
    list.reserve(sizeof...(steps));
    (list.push_back(std::move(steps)), ...);
    return sequence(std::move(list));
}

}  // namespace engine
