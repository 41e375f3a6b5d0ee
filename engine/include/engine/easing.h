#pragma once

// Easing curves: pure functions from progress t in [0, 1] to eased progress, with f(0) = 0, f(1) = 1.

namespace engine::ease {

double linear(double t);

// Overshoots its target by about 10 % and settles back onto it.
double back_out(double t);

}  // namespace engine::ease
