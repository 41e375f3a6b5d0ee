#include "director_internals.h"

#include <engine/director.h>
#include <engine/particles.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace engine {

namespace {
// Sums of 1/60 s steps, and durations given as floats, land a hair off: within a microsecond (or a
// millionth of a particle) the emission is due on this frame, as actions and timers are.
constexpr double epsilon = 1e-6;

// What a description file holds, as `create` reports it.
particle_reading read_description(const std::string& text) {
    particle_reading r;
    r.parsed = parse_particle_description(text, r.description, r.error, &r.notes);
    return r;
}

}  // namespace

std::unique_ptr<particle_system> particle_system::create(director& dir, std::string_view file) {
    const particle_reading* reading = nullptr;
    if (!is_bare_name(file)) {
        dir.warn("refused particle description name " + std::string(file));
    } else {
        particle_readings& known = director_internals::readings(dir);
        auto kept = known.by_file.find(file);
        if (kept == known.by_file.end()) {
            std::string text;
            const asset_status read = dir.textures().folder().read_text(file, text);
            if (read.fault == asset_fault::on_the_way) {
                // Not in yet: this system emits nothing, and the next one made from it reads it again.
            } else if (!read) {
                dir.warn(describe("particle description", file, read));
            } else {
                kept = known.by_file.emplace(std::string(file), read_description(text)).first;
            }
        }
        reading = kept != known.by_file.end() ? &kept->second : nullptr;
    }
    if (reading != nullptr && !reading->parsed) {
        dir.warn("bad particle description " + std::string(file) + ": " + reading->error);
    } else if (reading != nullptr) {
        for (const std::string& note : reading->notes) {
            dir.warn("particle description " + std::string(file) + ": " + note);
        }
        return std::make_unique<particle_system>(dir, std::string(file), reading->description);
    }
    // Emits nothing, and stays where it is put: a screen may keep it as a member and move it later,
    // so it must not remove itself as a finished burst would.
    particle_description description;
    description.emission_rate = 0.0F;
    description.duration = -1.0F;
    return std::make_unique<particle_system>(dir, std::string(file), description);
}

particle_system::particle_system(director& dir, std::string file, const particle_description& description)
    : node(dir),
      file_(std::move(file)),
      description_(description),
      duration_(description.duration),
      rng_(director_internals::next_seed(dir) | 1U) {
    set_anchor({0.5F, 0.5F});
    if (!description_.texture.empty()) {
        texture_ = dir.textures().add_image(description_.texture);
    }
    particles_.reserve(static_cast<std::size_t>(std::min(description_.max_particles, 1024)));
    director_internals::register_particles(dir, this);
}

particle_system::~particle_system() { director_internals::unregister_particles(dir(), this); }

void particle_system::set_duration(float seconds) {
    duration_ = seconds;
    elapsed_ = 0.0;
    active_ = true;
}

void particle_system::stop_system() { active_ = false; }

void particle_system::reset_system() {
    active_ = true;
    elapsed_ = 0.0;
    emit_counter_ = 0.0;
    particles_.clear();
}

// Inlined into emit_one, which draws many of them for each particle.
[[gnu::always_inline]] inline float particle_system::random_minus1_1() {
    // xorshift32: cheap, and the same sequence on every machine.
    rng_ ^= rng_ << 13U;
    rng_ ^= rng_ >> 17U;
    rng_ ^= rng_ << 5U;
    return static_cast<float>(rng_ & 0xFFFFFFU) / static_cast<float>(0x7FFFFF) - 1.0F;
}

void particle_system::emit_one(const affine& to_parent, point anchor_offset, float scale) {
    const auto& d = description_;
    auto vary = [this](float base, float variance) { return base + variance * random_minus1_1(); };
    auto vary_color = [&](const color4& c, const color4& v) {
        return color4{std::clamp(vary(c.r, v.r), 0.0F, 1.0F), std::clamp(vary(c.g, v.g), 0.0F, 1.0F),
                      std::clamp(vary(c.b, v.b), 0.0F, 1.0F), std::clamp(vary(c.a, v.a), 0.0F, 1.0F)};
    };
    const point local{anchor_offset.x + vary(0.0F, d.position_variance_x),
                      anchor_offset.y + vary(0.0F, d.position_variance_y)};
    const float angle = vary(d.angle, d.angle_variance) * std::numbers::pi_v<float> / 180.0F;
    const float speed = vary(d.speed, d.speed_variance);
    const point v_local{std::cos(angle) * speed, std::sin(angle) * speed};

    particle p;
    p.position = to_parent.apply(local);
    p.velocity = {static_cast<float>(to_parent.a * v_local.x + to_parent.c * v_local.y),
                  static_cast<float>(to_parent.b * v_local.x + to_parent.d * v_local.y)};
    p.life = std::max(0.01F, vary(d.life, d.life_variance));
    p.size_start = std::max(0.0F, vary(d.start_size, d.start_size_variance)) * scale;
    p.size_end = d.end_size < 0.0F ? p.size_start : std::max(0.0F, vary(d.end_size, d.end_size_variance)) * scale;
    p.spin_start = vary(d.start_spin, d.start_spin_variance);
    p.spin_end = vary(d.end_spin, d.end_spin_variance);
    p.color_start = vary_color(d.start_color, d.start_color_variance);
    p.color_end = vary_color(d.end_color, d.end_color_variance);
    particles_.push_back(p);
}

namespace {

// hypot(x, y), without its cost when one of them is zero (a transform without rotation): the other's
// size, which hypot gives exactly too.
double length_of(double x, double y) {
    if (y == 0.0) {
        return std::abs(x);
    }
    return x == 0.0 ? std::abs(y) : std::hypot(x, y);
}

}  // namespace

void particle_system::update(double dt) {
    // Bounded as the director bounds a frame, for callers that step a system themselves.
    dt = std::isfinite(dt) && dt > 0.0 ? std::min(dt, director::max_frame_dt) : 0.0;
    const auto step = static_cast<float>(dt);
    // The emitter's own scale and rotation shape what it emits; particles then live in the parent.
    const affine to_parent = node_to_parent_transform();
    if (active_ && description_.emission_rate > 0.0F) {
        // Whole particles due now; those that find no free place are dropped, as a full system
        // drops them. At most the free places are emitted, so a frame's work is bounded by
        // max_particles whatever the rate and dt.
        emit_counter_ += dt * static_cast<double>(description_.emission_rate);
        const double due = std::floor(emit_counter_ + epsilon);
        if (due >= 1.0) {
            emit_counter_ = std::isfinite(emit_counter_) ? emit_counter_ - due : 0.0;
            const auto room =
                static_cast<double>(std::max(0, description_.max_particles - static_cast<int>(particles_.size())));
            const auto count = static_cast<int>(std::min(due, room));
            const point anchor_offset{anchor().x * content_size().width, anchor().y * content_size().height};
            const float scale = (std::abs(scale_x()) + std::abs(scale_y())) * 0.5F;
            for (int i = 0; i < count; ++i) {
                emit_one(to_parent, anchor_offset, scale);
            }
        }
    }
    if (active_) {
        elapsed_ += dt;
        if (duration_ >= 0.0F && elapsed_ + epsilon >= duration_) {
            active_ = false;
        }
    }
    if (particles_.empty()) {
        return;
    }
    // The emitter's rotation turns gravity with it, as it turns the jet.
    const double len_x = length_of(to_parent.a, to_parent.b);
    const double len_y = length_of(to_parent.c, to_parent.d);
    const double ux = len_x > 0 ? 1.0 / len_x : 0.0;
    const double uy = len_y > 0 ? 1.0 / len_y : 0.0;
    const point gravity{
        static_cast<float>((to_parent.a * ux * description_.gravity_x + to_parent.c * uy * description_.gravity_y)),
        static_cast<float>((to_parent.b * ux * description_.gravity_x + to_parent.d * uy * description_.gravity_y))};
    for (particle& p : particles_) {
        p.age += step;
        p.velocity.x += gravity.x * step;
        p.velocity.y += gravity.y * step;
        p.position.x += p.velocity.x * step;
        p.position.y += p.velocity.y * step;
    }
    std::erase_if(particles_, [](const particle& p) { return p.age >= p.life; });
}

}  // namespace engine
