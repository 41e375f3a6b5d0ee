// The particle description reader on any bytes: a description it takes has only finite values and
// reads back the same from what the engine writes for it; one it refuses says why.

#include "fuzz_check.h"

#include <engine/particles.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Looks for NaN and infinity only; a channel below 0 or above 1 passes.
bool finite(const engine::color4& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view straight onto the input, with no copy and no terminating zero, so the reader has to
    // stop at the given size.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::particle_description d;
    std::string error;
    if (!engine::parse_particle_description(text, d, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    // Listed by hand: a float field added to the description is not checked until it is added here
    // too.
    for (const float v : {d.duration,
                          d.emission_rate,
                          d.life,
                          d.life_variance,
                          d.angle,
                          d.angle_variance,
                          d.speed,
                          d.speed_variance,
                          d.gravity_x,
                          d.gravity_y,
                          d.position_variance_x,
                          d.position_variance_y,
                          d.start_size,
                          d.start_size_variance,
                          d.end_size,
                          d.end_size_variance,
                          d.start_spin,
                          d.start_spin_variance,
                          d.end_spin,
                          d.end_spin_variance}) {
        FUZZ_CHECK(std::isfinite(v));
    }
    FUZZ_CHECK(finite(d.start_color) && finite(d.start_color_variance) && finite(d.end_color) &&
               finite(d.end_color_variance));
    // Compares the two written texts, not the two descriptions. Rounding in the first write is
    // therefore allowed, as long as reading that text and writing it again gives the same bytes; a
    // field that is written but not read back shows up when its value differs from the default.
    const std::string written = engine::write_particle_description(d);
    engine::particle_description again;
    std::string again_error;
    FUZZ_CHECK(engine::parse_particle_description(written, again, again_error));
    FUZZ_CHECK(engine::write_particle_description(again) == written);
    return 0;
}
