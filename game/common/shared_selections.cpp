#include "common/shared_selections.h"

// Start at the reset values; every reader runs after a reset anyway.
std::int32_t pass_blush_count = 11;
std::int32_t pass_eyeshadow_count = 11;
std::int32_t pass_eyelash_count = 11;
std::int32_t pass_eyelansh_count = 1;
std::int32_t pass_lipstic_count = 1;
std::int32_t pass_eyebrow_count = 10;

namespace salon {

void reset_shared_selections() {
    for (const auto& s : shared_selections) {
        *s.value = s.reset_value;
    }
}

}  // namespace salon
