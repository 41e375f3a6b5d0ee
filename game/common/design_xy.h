#pragma once

// A point of the design space (768 x 1024, origin bottom left, y up) in double precision, for the
// places the screens and the asset painter share. Engine-free, so the painter can include it.

namespace salon {

struct design_xy {
    double x;
    double y;
};

}  // namespace salon
