// The particle descriptions, written as the property lists the engine reads (docs/particles.md).
#include "particles.hpp"

#include <engine/particles.h>

#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

using effect = engine::particle_description;

effect golden_dots() {
    effect e;
    e.texture = "particle_dot.png";
    e.max_particles = 140;
    e.emission_rate = 32.0F;
    e.life = 4.0F;
    e.life_variance = 1.0F;
    e.angle_variance = 40.0F;
    e.speed = 22.0F;
    e.speed_variance = 10.0F;
    e.gravity_y = 4.0F;
    e.position_variance_x = 384.0F;
    e.position_variance_y = 512.0F;
    e.start_size = 16.0F;
    e.start_size_variance = 7.0F;
    e.end_size = 5.0F;
    e.start_color = {1.0F, 0.8F, 0.2F, 0.95F};
    e.start_color_variance = {0.0F, 0.08F, 0.1F, 0.0F};
    e.end_color = {1.0F, 0.9F, 0.45F, 0.0F};
    return e;
}

effect shower_jet() {
    effect e;
    e.texture = "particle_drop.png";
    e.max_particles = 320;
    e.emission_rate = 200.0F;
    e.life = 0.6F;
    e.life_variance = 0.1F;
    e.angle_variance = 9.0F;
    e.speed = 320.0F;
    e.speed_variance = 40.0F;
    e.gravity_y = -300.0F;
    e.position_variance_x = 12.0F;
    e.position_variance_y = 4.0F;
    e.start_size = 12.0F;
    e.start_size_variance = 4.0F;
    e.end_size = 8.0F;
    e.start_color = {0.75F, 0.9F, 1.0F, 0.95F};
    e.start_color_variance = {0.05F, 0.05F, 0.0F, 0.05F};
    e.end_color = {0.6F, 0.85F, 1.0F, 0.2F};
    return e;
}

effect steam() {
    effect e;
    e.texture = "particle_puff.png";
    e.max_particles = 90;
    e.emission_rate = 28.0F;
    e.life = 1.6F;
    e.life_variance = 0.4F;
    e.angle_variance = 16.0F;
    e.speed = 70.0F;
    e.speed_variance = 20.0F;
    e.gravity_y = 12.0F;
    e.position_variance_x = 8.0F;
    e.position_variance_y = 8.0F;
    e.start_size = 30.0F;
    e.start_size_variance = 10.0F;
    e.end_size = 96.0F;
    e.end_size_variance = 20.0F;
    e.start_spin_variance = 90.0F;
    e.end_spin_variance = 180.0F;
    e.start_color = {1.0F, 1.0F, 1.0F, 0.7F};
    e.end_color = {1.0F, 1.0F, 1.0F, 0.0F};
    return e;
}

effect shine_stars() {
    effect e;
    e.texture = "particle_sparkle.png";
    e.max_particles = 120;
    e.emission_rate = 60.0F;
    e.life = 0.8F;
    e.life_variance = 0.3F;
    e.angle_variance = 180.0F;
    e.speed = 60.0F;
    e.speed_variance = 30.0F;
    e.position_variance_x = 22.0F;
    e.position_variance_y = 22.0F;
    e.start_size = 28.0F;
    e.start_size_variance = 10.0F;
    e.end_size = 4.0F;
    e.end_spin = 180.0F;
    e.end_spin_variance = 90.0F;
    e.start_color = {0.7F, 0.7F, 0.7F, 1.0F};
    e.start_color_variance = {0.3F, 0.3F, 0.3F, 0.0F};
    e.end_color = {0.7F, 0.7F, 0.7F, 0.0F};
    e.end_color_variance = {0.3F, 0.3F, 0.3F, 0.0F};
    e.blend_additive = true;
    return e;
}

effect progress_done() {
    effect e;
    e.texture = "particle_star.png";
    e.max_particles = 220;
    e.duration = 0.6F;
    e.emission_rate = 340.0F;
    e.life = 1.2F;
    e.life_variance = 0.4F;
    e.angle_variance = 180.0F;
    e.speed = 300.0F;
    e.speed_variance = 100.0F;
    e.gravity_y = -200.0F;
    e.position_variance_x = 10.0F;
    e.position_variance_y = 10.0F;
    e.start_size = 38.0F;
    e.start_size_variance = 12.0F;
    e.end_size = 10.0F;
    e.start_spin_variance = 90.0F;
    e.end_spin = 360.0F;
    e.end_spin_variance = 180.0F;
    e.start_color = {0.8F, 0.6F, 0.6F, 1.0F};
    e.start_color_variance = {0.2F, 0.4F, 0.4F, 0.0F};
    e.end_color = {1.0F, 1.0F, 1.0F, 0.0F};
    e.blend_additive = true;
    return e;
}

effect star_burst() {
    effect e;
    e.texture = "particle_star.png";
    e.max_particles = 60;
    e.duration = 0.5F;
    e.emission_rate = 110.0F;
    e.life = 0.7F;
    e.life_variance = 0.2F;
    e.angle_variance = 180.0F;
    e.speed = 120.0F;
    e.speed_variance = 40.0F;
    e.position_variance_x = 12.0F;
    e.position_variance_y = 12.0F;
    e.start_size = 26.0F;
    e.start_size_variance = 8.0F;
    e.end_size = 6.0F;
    e.end_spin = 180.0F;
    e.end_spin_variance = 90.0F;
    e.start_color = {1.0F, 0.82F, 0.45F, 1.0F};
    e.start_color_variance = {0.0F, 0.15F, 0.35F, 0.0F};
    e.end_color = {1.0F, 0.7F, 0.9F, 0.0F};
    e.blend_additive = true;
    return e;
}

effect fullscreen_stars() {
    effect e;
    e.texture = "particle_star.png";
    e.max_particles = 500;
    e.duration = 1.0F;
    e.emission_rate = 320.0F;
    e.life = 3.0F;
    e.life_variance = 0.8F;
    e.angle = 270.0F;
    e.angle_variance = 30.0F;
    e.speed = 60.0F;
    e.speed_variance = 30.0F;
    e.gravity_y = -60.0F;
    e.position_variance_x = 384.0F;
    e.position_variance_y = 512.0F;
    e.start_size = 32.0F;
    e.start_size_variance = 14.0F;
    e.end_size = 14.0F;
    e.start_spin_variance = 180.0F;
    e.end_spin = 360.0F;
    e.end_spin_variance = 180.0F;
    e.start_color = {0.75F, 0.75F, 0.75F, 1.0F};
    e.start_color_variance = {0.25F, 0.25F, 0.25F, 0.0F};
    e.end_color = {1.0F, 1.0F, 1.0F, 0.0F};
    e.blend_additive = true;
    return e;
}

effect eyebrow_sparkle() {
    effect e;
    e.texture = "particle_sparkle.png";
    e.max_particles = 24;
    e.duration = 0.3F;
    e.emission_rate = 70.0F;
    e.life = 0.5F;
    e.life_variance = 0.15F;
    e.angle_variance = 180.0F;
    e.speed = 50.0F;
    e.speed_variance = 20.0F;
    e.start_size = 22.0F;
    e.start_size_variance = 6.0F;
    e.end_size = 2.0F;
    e.start_color = {1.0F, 0.9F, 1.0F, 1.0F};
    e.start_color_variance = {0.0F, 0.1F, 0.0F, 0.0F};
    e.end_color = {1.0F, 0.8F, 0.95F, 0.0F};
    e.blend_additive = true;
    return e;
}

}  // namespace

std::string particle_description(art routine) {
    switch (routine) {
        case art::fx_golden_dots: return engine::write_particle_description(golden_dots());
        case art::fx_shower_jet: return engine::write_particle_description(shower_jet());
        case art::fx_steam: return engine::write_particle_description(steam());
        case art::fx_shine_stars: return engine::write_particle_description(shine_stars());
        case art::fx_progress_done: return engine::write_particle_description(progress_done());
        case art::fx_star_burst: return engine::write_particle_description(star_burst());
        case art::fx_fullscreen_stars: return engine::write_particle_description(fullscreen_stars());
        case art::fx_eyebrow_sparkle: return engine::write_particle_description(eyebrow_sparkle());
        default: throw std::invalid_argument("not a particle effect");
    }
}

}  // namespace assetgen
