#include <engine/render/draw_list.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

namespace {

// How far back a quad looks for a run of its own texture and blend, in runs.
constexpr std::size_t max_runs_passed = 48;

// The axis-aligned box around a quad's corners, grown by a pixel: filtering and the rules that
// decide which pixel an edge covers never reach further.
struct box {
    float min_x, min_y, max_x, max_y;

    bool overlaps(const box& o) const {
        return min_x < o.max_x && o.min_x < max_x && min_y < o.max_y && o.min_y < max_y;
    }
    void add(const box& o) {
        min_x = std::min(min_x, o.min_x);
        min_y = std::min(min_y, o.min_y);
        max_x = std::max(max_x, o.max_x);
        max_y = std::max(max_y, o.max_y);
    }
};

box box_of(const draw_quad& q) {
    box b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const point& p : q.corners) {
        b.min_x = std::min(b.min_x, p.x);
        b.min_y = std::min(b.min_y, p.y);
        b.max_x = std::max(b.max_x, p.x);
        b.max_y = std::max(b.max_y, p.y);
    }
    return {b.min_x - 1.0F, b.min_y - 1.0F, b.max_x + 1.0F, b.max_y + 1.0F};
}

bool same_state(const draw_quad& a, const draw_quad& b) { return a.image == b.image && a.blend == b.blend; }

// Quads drawn one after the other with one texture and blend, and the box around them all.
struct run {
    std::vector<std::size_t> members;  // indices into the quads, in drawing order
    box bounds;
};

}  // namespace

void merge_draws(std::vector<draw_quad>& quads) {
    if (quads.size() < 3) {
        return;
    }
    std::vector<run> runs;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const box b = box_of(quads[i]);
        // Back over the runs so far to the latest one of the same state, as long as the quad covers
        // nothing drawn after it: then drawing it earlier changes no pixel.
        std::size_t target = runs.size();
        const std::size_t stop = runs.size() > max_runs_passed ? runs.size() - max_runs_passed : 0;
        for (std::size_t r = runs.size(); r > stop; --r) {
            run& candidate = runs[r - 1];
            if (same_state(quads[candidate.members.front()], quads[i])) {
                target = r - 1;
                break;
            }
            if (candidate.bounds.overlaps(b)) {
                break;
            }
        }
        if (target == runs.size()) {
            runs.push_back({{i}, b});
        } else {
            runs[target].members.push_back(i);
            runs[target].bounds.add(b);
        }
    }
    if (runs.size() == quads.size()) {
        return;  // nothing moved
    }
    std::vector<draw_quad> merged;
    merged.reserve(quads.size());
    for (const run& r : runs) {
        for (const std::size_t i : r.members) {
            merged.push_back(quads[i]);
        }
    }
    quads.swap(merged);
}

std::size_t draw_runs(const std::vector<draw_quad>& quads) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        n += i == 0 || !same_state(quads[i - 1], quads[i]) ? 1 : 0;
    }
    return n;
}

}  // namespace engine
