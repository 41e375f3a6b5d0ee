// The particle descriptions, written as the property lists the engine reads (docs/particles.md).
#include "particles.hpp"

#include <engine/particles.h>

#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

// One row an effect; every key left out keeps the format's default.
struct effect_row {
    effect fx;
    engine::particle_description description;
};

const effect_row effects[] = {
    {effect::golden_dots,
     {.texture = "particle_dot.png",
      .max_particles = 140,
      .emission_rate = 32.0F,
      .life = 4.0F,
      .life_variance = 1.0F,
      .angle_variance = 40.0F,
      .speed = 22.0F,
      .speed_variance = 10.0F,
      .gravity_y = 4.0F,
      .position_variance_x = 384.0F,
      .position_variance_y = 512.0F,
      .start_size = 16.0F,
      .start_size_variance = 7.0F,
      .end_size = 5.0F,
      .start_color = {1.0F, 0.8F, 0.2F, 0.95F},
      .start_color_variance = {0.0F, 0.08F, 0.1F, 0.0F},
      .end_color = {1.0F, 0.9F, 0.45F, 0.0F}}},
    // The screen holds the emitter 20 left of and 20 below the shower head, turned 25 degrees
    // counter-clockwise (which turns the jet's angle and gravity with it), and wets what lies under
    // a probe 150 above the head (100 for the green mask's rinse), 10 right of it. So the drops
    // leave at 59 + 25 degrees on screen, are pulled straight down there (gravity -423, -906 here
    // is 0, -1000 on screen), and end, 0.4 to 0.6 s later, about the top of their rise: 125 to 165
    // above the emitter and 0 to 60 right of it, inside both probes' boxes.
    {effect::shower_jet,
     {.texture = "particle_drop.png",
      .max_particles = 320,
      .emission_rate = 200.0F,
      .life = 0.5F,
      .life_variance = 0.1F,
      .angle = 59.0F,
      .angle_variance = 6.0F,
      .speed = 553.0F,
      .speed_variance = 30.0F,
      .gravity_x = -423.0F,
      .gravity_y = -906.0F,
      .position_variance_x = 16.0F,
      .position_variance_y = 4.0F,
      .start_size = 17.0F,
      .start_size_variance = 4.0F,
      .end_size = 14.0F,
      .start_color = {0.62F, 0.84F, 1.0F, 1.0F},
      .start_color_variance = {0.05F, 0.05F, 0.0F, 0.0F},
      .end_color = {0.52F, 0.78F, 1.0F, 0.8F}}},
    // Clouds of steam: many big soft puffs that swell as they rise and thin out.
    {effect::steam,
     {.texture = "particle_puff.png",
      .max_particles = 220,
      .emission_rate = 80.0F,
      .life = 1.8F,
      .life_variance = 0.4F,
      .angle_variance = 20.0F,
      .speed = 80.0F,
      .speed_variance = 25.0F,
      .gravity_y = 12.0F,
      .position_variance_x = 12.0F,
      .position_variance_y = 12.0F,
      .start_size = 46.0F,
      .start_size_variance = 12.0F,
      .end_size = 160.0F,
      .end_size_variance = 30.0F,
      .start_spin_variance = 90.0F,
      .end_spin_variance = 180.0F,
      .start_color = {1.0F, 1.0F, 1.0F, 0.9F},
      .end_color = {1.0F, 1.0F, 1.0F, 0.0F}}},
    // The makeover's sparkles (the lotion brush, the nose strip coming off): soft glints, pearly
    // pink and white in a golden halo, that drift slowly and linger: the lotion leaves a glow.
    {effect::shine_stars,
     {.texture = "particle_glint.png",
      .max_particles = 200,
      .emission_rate = 80.0F,
      .life = 1.5F,
      .life_variance = 0.4F,
      .angle_variance = 180.0F,
      .speed = 24.0F,
      .speed_variance = 14.0F,
      .position_variance_x = 26.0F,
      .position_variance_y = 26.0F,
      .start_size = 38.0F,
      .start_size_variance = 12.0F,
      .end_size = 14.0F,
      .end_size_variance = 6.0F,
      .end_spin = 120.0F,
      .end_spin_variance = 60.0F,
      .start_color = {1.0F, 0.92F, 0.94F, 0.9F},
      .start_color_variance = {0.0F, 0.08F, 0.06F, 0.1F},
      .end_color = {1.0F, 0.95F, 0.85F, 0.0F},
      .end_color_variance = {0.0F, 0.05F, 0.15F, 0.0F}}},
    // A step of the makeover is done: soft gold and white twinkles burst at once from between the
    // eyes and open out round the face as a ring. Each is born small and faint and grows brighter
    // as it flies, so they show round the face rather than over it, and none darkens the skin.
    {effect::progress_done,
     {.texture = "particle_glint.png",
      .max_particles = 160,
      .duration = 0.1F,
      .emission_rate = 1200.0F,
      .life = 0.9F,
      .life_variance = 0.1F,
      .angle_variance = 180.0F,
      .speed = 560.0F,
      .speed_variance = 60.0F,
      .gravity_y = -120.0F,
      .position_variance_x = 10.0F,
      .position_variance_y = 10.0F,
      .start_size = 8.0F,
      .start_size_variance = 2.0F,
      .end_size = 56.0F,
      .end_size_variance = 12.0F,
      .start_spin_variance = 45.0F,
      .end_spin = 90.0F,
      .end_spin_variance = 45.0F,
      .start_color = {1.0F, 0.86F, 0.5F, 0.2F},
      .start_color_variance = {0.0F, 0.1F, 0.5F, 0.05F},
      .end_color = {1.0F, 0.86F, 0.5F, 1.0F},
      .end_color_variance = {0.0F, 0.1F, 0.5F, 0.0F}}},
    // The dress-up's two star effects share particle_star.png, white with a dark rim and halo,
    // alpha blended in saturated colours: red full, green up to 0.84 and blue up to 0.56, so one
    // channel always stays low (red, orange, gold, pink, hot pink), never a pastel. Each star
    // shrinks and turns as it lives, so the shower twinkles; it reads on the pale walls.
    {effect::star_burst,
     {.texture = "particle_star.png",
      .max_particles = 60,
      .duration = 0.5F,
      .emission_rate = 100.0F,
      .life = 0.9F,
      .life_variance = 0.2F,
      .angle_variance = 180.0F,
      .speed = 300.0F,
      .speed_variance = 70.0F,
      .position_variance_x = 12.0F,
      .position_variance_y = 12.0F,
      .start_size = 44.0F,
      .start_size_variance = 8.0F,
      .end_size = 16.0F,
      .end_size_variance = 4.0F,
      .end_spin = 180.0F,
      .end_spin_variance = 90.0F,
      .start_color = {1.0F, 0.42F, 0.28F, 1.0F},
      .start_color_variance = {0.0F, 0.42F, 0.28F, 0.0F},
      .end_color = {1.0F, 0.3F, 0.4F, 0.4F},
      .end_color_variance = {0.0F, 0.3F, 0.1F, 0.0F}}},
    {effect::fullscreen_stars,
     {.texture = "particle_star.png",
      .max_particles = 500,
      .duration = 1.0F,
      .emission_rate = 220.0F,
      .life = 3.0F,
      .life_variance = 0.8F,
      .angle = 270.0F,
      .angle_variance = 30.0F,
      .speed = 60.0F,
      .speed_variance = 30.0F,
      .gravity_y = -60.0F,
      .position_variance_x = 384.0F,
      .position_variance_y = 512.0F,
      .start_size = 48.0F,
      .start_size_variance = 12.0F,
      .end_size = 8.0F,
      .end_size_variance = 6.0F,
      .start_spin_variance = 180.0F,
      .end_spin = 360.0F,
      .end_spin_variance = 180.0F,
      .start_color = {1.0F, 0.42F, 0.28F, 1.0F},
      .start_color_variance = {0.0F, 0.42F, 0.28F, 0.0F},
      .end_color = {1.0F, 0.42F, 0.28F, 0.5F},
      .end_color_variance = {0.0F, 0.42F, 0.28F, 0.0F}}},
    {effect::eyebrow_sparkle,
     {.texture = "particle_sparkle.png",
      .max_particles = 24,
      .duration = 0.3F,
      .emission_rate = 70.0F,
      .life = 0.5F,
      .life_variance = 0.15F,
      .angle_variance = 180.0F,
      .speed = 50.0F,
      .speed_variance = 20.0F,
      .start_size = 22.0F,
      .start_size_variance = 6.0F,
      .end_size = 2.0F,
      .start_color = {1.0F, 0.9F, 1.0F, 1.0F},
      .start_color_variance = {0.0F, 0.1F, 0.0F, 0.0F},
      .end_color = {1.0F, 0.8F, 0.95F, 0.0F},
      .blend_additive = true}},
};

}  // namespace

std::string particle_description(effect fx) {
    for (const auto& row : effects) {
        if (row.fx == fx) {
            return engine::write_particle_description(row.description);
        }
    }
    throw std::invalid_argument("not a particle effect");
}

}  // namespace assetgen
