#pragma once

// The grouping of merge_draws done as the quads are added, so that building a draw list needs no
// second pass over its quads, and no copy of them when every quad lands in the latest run. The
// latest run's box takes in its quads only when another run's quad asks for it, and which run each
// quad is in is written down only once one has joined an earlier run.

#include <engine/render/draw_list.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class quad_runs {
public:
    // Takes `quads[n - 1]`, of `image` and `blend`, just put after the `n - 1` quads given before,
    // into the run it is drawn with.
    void add(const draw_quad* quads, std::size_t n, const texture* image, blend_mode blend) {
        if (!runs_.empty() && runs_.back().image == image && runs_.back().blend == blend) {
            ++runs_.back().count;  // the common case: the quad goes on with the latest run
            if (moved_) {
                run_of_.push_back(static_cast<std::uint32_t>(runs_.size() - 1));
            }
        } else {
            add_elsewhere(quads, n);
        }
    }

    // Puts `quads`, the ones given to `add` in that order, into the order of their runs.
    void order(std::vector<draw_quad>& quads);

private:
    // The axis-aligned box around quads' corners, grown by a pixel: filtering and the rules that
    // decide which pixel an edge covers never reach further.
    struct box {
        float min_x, min_y, max_x, max_y;
    };
    // Quads drawn one after the other with one texture and blend, and the box around them all.
    struct run {
        const texture* image;
        blend_mode blend;
        std::uint32_t count;
        box bounds;
    };

    static box box_of(const std::array<point, 4>& corners) {
        box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const point& p : corners) {
            b.min_x = std::min(b.min_x, p.x);
            b.min_y = std::min(b.min_y, p.y);
            b.max_x = std::max(b.max_x, p.x);
            b.max_y = std::max(b.max_y, p.y);
        }
        return {b.min_x - 1.0F, b.min_y - 1.0F, b.max_x + 1.0F, b.max_y + 1.0F};
    }

    static void take_in(box& bounds, const box& b) {
        bounds = {std::min(bounds.min_x, b.min_x), std::min(bounds.min_y, b.min_y), std::max(bounds.max_x, b.max_x),
                  std::max(bounds.max_y, b.max_y)};
    }

    // `add` for a quad of another state than the latest run's.
    void add_elsewhere(const draw_quad* quads, std::size_t n);

    std::vector<run> runs_;
    std::size_t boxed_ = 0;              // the quads before this one are in their run's box
    std::vector<std::uint32_t> run_of_;  // once moved_: each quad's run, then where it goes
    bool moved_ = false;                 // a quad joined a run before the latest one
};

}  // namespace engine
