#pragma once

// What the engine's own nodes use of the director, and no game: the nodes' arrival numbers, the
// particle systems' seeds, frame list and description files, and the release of a detached node at
// the next frame.

#include "particle_readings.h"

#include <engine/director.h>

#include <cstdint>
#include <memory>

namespace engine {

class director_internals {
public:
    // Keeps a detached node alive until the start of the next frame.
    static void release_later(director& d, std::unique_ptr<node> n) { d.released_.push_back(std::move(n)); }

    // A particle system joins (at its creation) and leaves (at its destruction) the list the frame
    // step advances.
    static void register_particles(director& d, particle_system* p) { d.particle_systems_.push_back(p); }
    static void unregister_particles(director& d, particle_system* p) { std::erase(d.particle_systems_, p); }
    // The description files the director's particle systems were made from.
    static particle_readings& readings(director& d) { return *d.particle_readings_; }

    // The next number in the order nodes were added: ties of draw order are drawn in it.
    static std::uint64_t next_arrival(director& d) { return ++d.arrival_; }

    // The next seed of the director's own generator (a linear congruential one): each particle
    // system draws its randomness from the seed it gets at its creation.
    static std::uint32_t next_seed(director& d) { return d.seed_ = (d.seed_ * 1664525U) + 1013904223U; }
};

}  // namespace engine
