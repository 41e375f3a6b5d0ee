#pragma once

#include <engine/geometry.h>

namespace salon {

// What the makeover and the makeup screens share of their layout, in design units: the More button
// on the left edge, the promo item that slides in beside it, and the panel strip along the bottom.
inline constexpr engine::point section_more_place{58, 600};
inline constexpr engine::point section_trailer_start{-58, 720};
inline constexpr engine::point section_trailer_end{58, 720};
inline constexpr engine::point bottom_strip_place{384, 63};

}  // namespace salon
