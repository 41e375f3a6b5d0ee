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

void quad_runs::add_elsewhere(const draw_quad* quads, std::size_t n) {
    const std::size_t at = n - 1;
    if (!runs_.empty()) {
        for (; boxed_ < at; ++boxed_) {  // those added since, all of the latest run
            take_in(runs_.back().bounds, box_of(quads[boxed_].corners));
        }
    }
    boxed_ = n;
    const texture* image = quads[at].image;
    const blend_mode blend = quads[at].blend;
    const box b = box_of(quads[at].corners);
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
        if (!moved_) {
            // The first quad to join an earlier run: until now every run held the quads in a row.
            run_of_.reserve(at * 2);
            for (std::uint32_t r = 0; r < runs_.size(); ++r) {
                run_of_.insert(run_of_.end(), runs_[r].count, r);
            }
            moved_ = true;
        }
        ++runs_[target].count;
        take_in(runs_[target].bounds, b);
    }
    if (moved_) {
        run_of_.push_back(static_cast<std::uint32_t>(target));
    }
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
    for (std::size_t n = 1; n <= quads.size(); ++n) {
        runs.add(quads.data(), n, quads[n - 1].image, quads[n - 1].blend);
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
