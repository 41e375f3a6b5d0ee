/*
 * Charges input time to the next frame, and times each screen's first visit from the call flagged
 * as building it to the frame that shows it.
 */
#include "frame_costs.h"

#include <algorithm>
#include <cstdio>

namespace salon::web {

void frame_costs::input(double ms, bool built) {
    input_ms_ += ms;
    // Below zero means no visit is being timed; zero is a running one.
    if (visit_ms_ >= 0) {
        visit_ms_ += ms;
    } else if (built) {
        visit_ms_ = ms;
    }
}

void frame_costs::frame(double ms, bool built, bool shown, const std::string& screen) {
    // After input(5, true), frame(7, false, true, "a") records 12 both here and as the visit.
    frames_.push_back(static_cast<float>(input_ms_ + ms));
    input_ms_ = 0;
    if (visit_ms_ >= 0) {
        visit_ms_ += ms;
    } else if (built || shown) {
        visit_ms_ = ms;
    }
    if (shown) {
        // A repeat visit is dropped, yet its timing still ends below.
        if (std::find(visited_.begin(), visited_.end(), screen) == visited_.end()) {
            visited_.push_back(screen);
            visits_.push_back({screen, visit_ms_});
        }
        visit_ms_ = built ? 0 : -1;  // a frame that shows one screen and builds the next
    }
}

// A visit not yet shown is left out.
std::string frame_costs::json() const {
    std::string out = "{\"frames\":[";
    char number[32];
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        std::snprintf(number, sizeof number, "%s%.3f", i == 0 ? "" : ",", static_cast<double>(frames_[i]));
        out += number;
    }
    out += "],\"visits\":[";
    for (std::size_t i = 0; i < visits_.size(); ++i) {
        std::snprintf(number, sizeof number, "%.3f", visits_[i].ms);
        out += (i == 0 ? "{\"screen\":\"" : ",{\"screen\":\"") + visits_[i].screen + "\",\"ms\":" + number + "}";
    }
    return out + "]}";
}

}  // namespace salon::web
