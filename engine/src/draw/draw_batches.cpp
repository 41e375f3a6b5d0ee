#include "quad_runs.h"

#include <engine/render/draw_list.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

namespace {

// How far back a quad looks for a run of its own texture and blend, in runs.
constexpr std::size_t max_runs_passed = 48;

bool same_state(const draw_quad& a, const draw_quad& b) { return a.image == b.image && a.blend == b.blend; }

}  // namespace

void quad_runs::clear(std::size_t expected) {
    runs_.clear();
    run_of_.clear();
    run_of_.reserve(expected);
    moved_ = false;
}

void quad_runs::add_elsewhere(const texture* image, blend_mode blend, const box& b) {
    // Back over the runs so far to the latest one of the same state, as long as the quad covers
    // nothing drawn after it: then drawing it earlier changes no pixel.
    std::size_t target = runs_.size();
    const std::size_t stop = runs_.size() > max_runs_passed ? runs_.size() - max_runs_passed : 0;
    for (std::size_t r = runs_.size(); r > stop; --r) {
        const run& candidate = runs_[r - 1];
        if (candidate.image == image && candidate.blend == blend) {
            target = r - 1;
            break;
        }
        const box& c = candidate.bounds;
        if (c.min_x < b.max_x && b.min_x < c.max_x && c.min_y < b.max_y && b.min_y < c.max_y) {
            break;
        }
    }
    if (target == runs_.size()) {
        runs_.push_back({image, blend, 1, b});
    } else {
        grow(runs_[target], b);
        moved_ = true;
    }
    run_of_.push_back(static_cast<std::uint32_t>(target));
}

void quad_runs::order(std::vector<draw_quad>& quads) {
    if (!moved_) {
        return;  // every quad joined the latest run or began one: the order is the runs' already
    }
    // Where each run begins, then where each quad goes, runs in order and each in drawing order.
    std::uint32_t next = 0;
    for (run& r : runs_) {
        next += std::exchange(r.count, next);
    }
    for (std::uint32_t& to : run_of_) {
        to = runs_[to].count++;
    }
    // Every swap puts one quad where it goes.
    for (std::uint32_t i = 0; i < run_of_.size(); ++i) {
        while (run_of_[i] != i) {
            const std::uint32_t to = run_of_[i];
            std::swap(quads[i], quads[to]);
            std::swap(run_of_[i], run_of_[to]);
        }
    }
}

void merge_draws(std::vector<draw_quad>& quads) {
    quad_runs runs;
    runs.clear(quads.size());
    for (const draw_quad& q : quads) {
        runs.add(q.image, q.blend, q.corners);
    }
    runs.order(quads);
}

std::size_t draw_runs(const std::vector<draw_quad>& quads) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        n += i == 0 || !same_state(quads[i - 1], quads[i]) ? 1 : 0;
    }
    return n;
}

}  // namespace engine
