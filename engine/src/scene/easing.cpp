/*
 * Easing curves that take progress from 0 to 1 and return the eased progress.
 */
#include <engine/easing.h>

namespace engine::ease {

double linear(double t) { return t; }

// Runs past the end and settles back: 0.5 gives about 1.088, and 1 gives 1.
double back_out(double t) {
    constexpr double overshoot = 1.70158;
    const double u = t - 1.0;
    return u * u * ((overshoot + 1.0) * u + overshoot) + 1.0;
}

}  // namespace engine::ease
