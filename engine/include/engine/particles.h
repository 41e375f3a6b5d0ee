#pragma once

#include <engine/geometry.h>
#include <engine/node.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct texture;

// RGBA colour, each channel 0 to 1.
struct color4 {
    float r = 1.0F;
    float g = 1.0F;
    float b = 1.0F;
    float a = 1.0F;
};

// What a particle description file holds; the keys and defaults are documented in docs/particles.md.
struct particle_description {
    std::string texture;
    int max_particles = 100;
    float duration = -1.0F;
    float emission_rate = 10.0F;
    float life = 1.0F, life_variance = 0.0F;
    float angle = 90.0F, angle_variance = 0.0F;
    float speed = 0.0F, speed_variance = 0.0F;
    float gravity_x = 0.0F, gravity_y = 0.0F;
    float position_variance_x = 0.0F, position_variance_y = 0.0F;
    float start_size = 16.0F, start_size_variance = 0.0F;
    float end_size = -1.0F, end_size_variance = 0.0F;
    float start_spin = 0.0F, start_spin_variance = 0.0F;
    float end_spin = 0.0F, end_spin_variance = 0.0F;
    color4 start_color{1, 1, 1, 1}, start_color_variance{0, 0, 0, 0};
    color4 end_color{1, 1, 1, 0}, end_color_variance{0, 0, 0, 0};
    bool blend_additive = false;
};

// The XML property list of `d`, every key written, that `parse_particle_description` reads back.
std::string write_particle_description(const particle_description& d);

// Parses the XML property list in `text`; false, with `error` set, when it is not one or when a value
// is not of its key's type (a number must be the whole text: "22abc" is refused; a colour is exactly
// four numbers; max_particles is a whole number). A value out of its range is brought into it
// (max_particles to 1 to 10000, emission_rate and life to 0 or more) with one line in `notes`.
bool parse_particle_description(std::string_view text, particle_description& out, std::string& error,
                                std::vector<std::string>* notes = nullptr);

// One live particle, in the coordinates of the system's parent.
struct particle {
    point position;
    point velocity;
    float age = 0.0F;
    float life = 1.0F;
    float size_start = 0.0F, size_end = 0.0F;
    float spin_start = 0.0F, spin_end = 0.0F;
    color4 color_start, color_end;

    float progress() const { return life > 0.0F ? age / life : 1.0F; }
};

// Emits particles where it is placed, in the direction of its rotation. A system with a finite
// duration that has stopped emitting and whose particles have all died removes itself.
class particle_system : public node {
public:
    // From a description file by bare asset name; a missing or bad file gives a system that emits
    // nothing and never removes itself (a screen may keep it as a member), and one warning.
    static std::unique_ptr<particle_system> create(director& dir, std::string_view file);

    particle_system(director& dir, std::string file, const particle_description& description);
    ~particle_system() override;

    node_kind kind() const override { return node_kind::particles; }

    const std::string& file() const { return file_; }
    const particle_description& description() const { return description_; }
    texture* get_texture() const { return texture_; }

    // Seconds to emit from now on; -1 emits forever.
    float duration() const { return duration_; }
    void set_duration(float seconds);

    bool active() const { return active_; }
    void stop_system();
    void reset_system();

    const std::vector<particle>& particles() const { return particles_; }

    // True once emission has ended and the last particle died.
    bool finished() const { return !active_ && particles_.empty(); }

    // Emits, moves and ages the particles by `dt` seconds (at most director::max_frame_dt; none when
    // negative or not finite). Emits at most the free places, whatever the rate: the work is bounded
    // by max_particles.
    void update(double dt);

private:
    float random_minus1_1();
    // One particle, from the emitter's transform to its parent, its anchor point and its mean scale.
    void emit_one(const affine& to_parent, point anchor_offset, float scale);

    std::string file_;
    particle_description description_;
    texture* texture_ = nullptr;
    std::vector<particle> particles_;
    float duration_;
    double elapsed_ = 0.0;
    double emit_counter_ = 0.0;
    bool active_ = true;
    std::uint32_t rng_;
};

}  // namespace engine
