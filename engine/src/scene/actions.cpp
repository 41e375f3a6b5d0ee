/*
 * Changes a node over time, or runs a call-back, in steps driven by the frame's dt. Starting an
 * action binds it to its node and records the values it begins from, so start has to come before
 * step. Stepping spends dt and returns the time left over, which lets a sequence carry on with its
 * next action in the same frame. Timed actions turn elapsed time into a progress that reaches
 * exactly 1 at the end; wrappers own their inner actions and drive them. The classes are local,
 * and callers build them through the functions at the end.
 */
#include <engine/actions.h>
#include <engine/director.h>
#include <engine/easing.h>
#include <engine/node.h>
#include <engine/sprite.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Sums of 1/60 s frames land a hair off the duration: within a microsecond an action counts as ended
// on this frame, and what is left over is that error, not time to hand on.
constexpr double epsilon = 1e-6;

// Progress is not clamped: from 0 to 100, an eased t of 1.1 gives 110.
float lerp(float from, float to, double t) {
    if (t == 1.0) {
        return to;  // end exactly on the target; eased progress may pass 1 on the way
    }
    return static_cast<float>(from + (static_cast<double>(to) - from) * t);
}
}  // namespace

// Clearing done_ here lets a finished action run again, which repeat_forever_action depends on.
// The node is held by plain pointer and must outlive the run.
void action::start(node& target) {
    target_ = &target;
    done_ = false;
}

// A negative duration becomes 0, so the first step goes straight to the end and the division in
// step is not reached.
interval_action::interval_action(double duration) : duration_(std::max(0.0, duration)) {}

void interval_action::start(node& target) {
    action::start(target);
    elapsed_ = 0.0;
}

// With a duration of 0.5 and 0.49 already elapsed, a dt of 0.03 ends the action and returns about
// 0.02. An action already done spends nothing and gives dt back whole.
double interval_action::step(double dt) {
    if (done()) {
        return dt;
    }
    elapsed_ += dt;
    if (elapsed_ + epsilon >= duration_) {
        update(1.0);
        finish();
        const double left = elapsed_ - duration_;
        return left > epsilon ? left : 0.0;
    }
    update(elapsed_ / duration_);
    return 0.0;
}

namespace {

// The starting point is read in start, not on construction, so inside a sequence the move begins
// where the earlier steps left the node.
class move_to_action final : public interval_action {
public:
    move_to_action(double duration, point to) : interval_action(duration), to_(to) {}
    void start(node& t) override {
        interval_action::start(t);
        from_ = t.position();
    }
    void update(double t) override { target().set_position({lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)}); }

private:
    point from_;
    point to_;
};

class scale_to_action final : public interval_action {
public:
    scale_to_action(double duration, float sx, float sy) : interval_action(duration), to_x_(sx), to_y_(sy) {}
    void start(node& t) override {
        interval_action::start(t);
        from_x_ = t.scale_x();
        from_y_ = t.scale_y();
    }
    void update(double t) override { target().set_scale(lerp(from_x_, to_x_, t), lerp(from_y_, to_y_, t)); }

private:
    float from_x_ = 1.0F;
    float from_y_ = 1.0F;
    float to_x_;
    float to_y_;
};

class rotate_action final : public interval_action {
public:
    rotate_action(double duration, float degrees, bool relative)
        : interval_action(duration), amount_(degrees), relative_(relative) {}
    void start(node& t) override {
        interval_action::start(t);
        from_ = t.rotation();
        // A relative turn is measured anew at each start, so repeating 90 from 30 goes to 120,
        // then 210. An absolute one takes no shorter way round: 350 to 10 passes through 180.
        to_ = relative_ ? from_ + amount_ : amount_;
    }
    void update(double t) override { target().set_rotation(lerp(from_, to_, t)); }

private:
    float amount_;
    bool relative_;
    float from_ = 0.0F;
    float to_ = 0.0F;
};

class delay_action final : public interval_action {
public:
    using interval_action::interval_action;
    void update(double /*t*/) override {}
};

class ease_action final : public interval_action {
public:
    // The inner action must not be null: its duration is read here, before the pointer is moved
    // into the member.
    ease_action(std::unique_ptr<interval_action> inner, double (*curve)(double))
        : interval_action(inner->duration()), inner_(std::move(inner)), curve_(curve) {}
    void start(node& t) override {
        interval_action::start(t);
        inner_->start(t);
    }
    // The inner action is driven by progress alone and its step is not called, so its own clock
    // stays at 0. The end bypasses the curve so that lerp lands on the target.
    void update(double t) override { inner_->update(t >= 1.0 ? 1.0 : curve_(t)); }

private:
    std::unique_ptr<interval_action> inner_;
    double (*curve_)(double);
};

class animate_action final : public interval_action {
public:
    // The base is initialised first, so frames.size() is read before the vector is moved away.
    animate_action(std::vector<std::string> frames, double delay)
        : interval_action(delay * static_cast<double>(frames.size())),
          frames_(std::move(frames)),
          delay_(std::max(0.0, delay)) {}
    void start(node& t) override {
        interval_action::start(t);
        // On a node that is not a sprite this is null: the time still runs, but nothing is drawn
        // anew.
        sprite_ = dynamic_cast<sprite*>(&t);
        textures_.clear();
        for (const auto& name : frames_) {
            textures_.push_back(t.dir().textures().add_image(name));
        }
        // An index no frame has, so the first update sets a texture even when it is frame 0.
        shown_ = frames_.size();
    }
    void update(double t) override {
        if (sprite_ == nullptr || textures_.empty()) {
            return;
        }
        const auto count = textures_.size();
        // Frame k is due at k delays; like the end of an action, within the clock's rounding of it.
        const double due = delay_ > 0.0 ? (t * duration() + epsilon) / delay_ : static_cast<double>(count);
        // With four frames at 0.1, t = 0.5 gives a due just above 2, so frame 2 shows. Eased
        // progress past 1 stays on the last frame.
        const auto index = t >= 1.0 ? count - 1 : std::min(count - 1, static_cast<std::size_t>(due));
        if (index != shown_) {
            sprite_->set_texture_whole(textures_[index]);
            shown_ = index;
        }
    }

private:
    std::vector<std::string> frames_;
    double delay_;
    std::vector<texture*> textures_;
    sprite* sprite_ = nullptr;
    std::size_t shown_ = 0;
};

class call_func_action final : public action {
public:
    explicit call_func_action(std::function<void()> fn) : fn_(std::move(fn)) {}
    double step(double dt) override {
        if (!done()) {
            // Marked done before the call, so stepping it again from inside the call-back would
            // not run it twice. No time is used, so the whole dt goes on.
            finish();
            if (fn_) {
                fn_();
            }
        }
        return dt;
    }
    double duration() const override { return 0.0; }

private:
    std::function<void()> fn_;
};

class sequence_action final : public action {
public:
    explicit sequence_action(std::vector<std::unique_ptr<action>> steps) : steps_(std::move(steps)) {
        // Null steps are dropped first, since everything after this dereferences them.
        std::erase(steps_, nullptr);
        for (const auto& s : steps_) {
            duration_ += s->duration();
        }
    }
    void start(node& t) override {
        action::start(t);
        current_ = 0;
        if (!steps_.empty()) {
            steps_[0]->start(t);
        }
    }
    // If a delay has 0.02 left and dt is 0.03, the remaining 0.01 goes to the next step at once.
    // Each later step is started when its turn comes, and an empty sequence finishes with dt
    // untouched.
    double step(double dt) override {
        double left = dt;
        while (current_ < steps_.size()) {
            action& s = *steps_[current_];
            left = s.step(left);
            // A call-back may have reached stop through action_manager::stop_all. The manager
            // erases nothing during its update, so this object is still alive here.
            if (done()) {
                return 0.0;  // stopped from inside that step
            }
            if (!s.done()) {
                return 0.0;
            }
            ++current_;
            if (current_ < steps_.size()) {
                steps_[current_]->start(target());
            }
        }
        finish();
        return left;
    }
    void stop() override {
        action::stop();
        // Earlier steps have ended and later ones have not started, so the current one alone needs
        // stopping.
        if (current_ < steps_.size()) {
            steps_[current_]->stop();
        }
    }
    double duration() const override { return duration_; }

private:
    std::vector<std::unique_ptr<action>> steps_;
    std::size_t current_ = 0;
    double duration_ = 0.0;
};

class repeat_forever_action final : public action {
public:
    explicit repeat_forever_action(std::unique_ptr<action> inner) : inner_(std::move(inner)) {}
    void start(node& t) override {
        action::start(t);
        inner_->start(t);
    }
    double step(double dt) override {
        double left = inner_->step(dt);
        // An inner action that takes no time would spin; it runs once a frame instead.
        for (int runs = 0; !done() && inner_->done() && runs < 16; ++runs) {
            inner_->start(target());
            if (left <= 0.0 || inner_->duration() <= 0.0) {
                break;
            }
            left = inner_->step(left);
        }
        return 0.0;
    }
    void stop() override {
        action::stop();
        inner_->stop();
    }
    // Infinity carries into the total of a sequence holding this action; steps placed after it are
    // not reached.
    double duration() const override { return std::numeric_limits<double>::infinity(); }

private:
    std::unique_ptr<action> inner_;
};

}  // namespace

std::unique_ptr<interval_action> move_to(double duration, point target) {
    return std::make_unique<move_to_action>(duration, target);
}
std::unique_ptr<interval_action> scale_to(double duration, float scale) {
    return std::make_unique<scale_to_action>(duration, scale, scale);
}
std::unique_ptr<interval_action> scale_to(double duration, float scale_x, float scale_y) {
    return std::make_unique<scale_to_action>(duration, scale_x, scale_y);
}
std::unique_ptr<interval_action> rotate_to(double duration, float degrees) {
    return std::make_unique<rotate_action>(duration, degrees, false);
}
std::unique_ptr<interval_action> rotate_by(double duration, float degrees) {
    return std::make_unique<rotate_action>(duration, degrees, true);
}
std::unique_ptr<interval_action> delay_time(double duration) { return std::make_unique<delay_action>(duration); }
std::unique_ptr<interval_action> ease_back_out(std::unique_ptr<interval_action> inner) {
    return std::make_unique<ease_action>(std::move(inner), &ease::back_out);
}
std::unique_ptr<interval_action> animate(std::vector<std::string> frames, double delay_per_frame) {
    return std::make_unique<animate_action>(std::move(frames), delay_per_frame);
}
std::unique_ptr<action> call_func(std::function<void()> fn) {
    return std::make_unique<call_func_action>(std::move(fn));
}
std::unique_ptr<action> sequence(std::vector<std::unique_ptr<action>> steps) {
    return std::make_unique<sequence_action>(std::move(steps));
}
std::unique_ptr<action> repeat_forever(std::unique_ptr<action> inner) {
    return std::make_unique<repeat_forever_action>(std::move(inner));
}

}  // namespace engine
