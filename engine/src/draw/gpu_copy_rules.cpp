#include <engine/render/gpu_copy_rules.h>

#include <engine/render/texture.h>
#include <engine/texture_cache.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Idle generations remembered at most between two upload_ahead calls (which forget those the cache
// let go of): a renderer never asked to upload ahead keeps no more.
constexpr std::size_t most_idle_generations = 4096;

}  // namespace

bool gpu_copy_rules::released(const texture& t, const gpu_copy_use& use, std::uint64_t frame,
                              std::uint64_t idle_frames) {
    const bool stale = t.generation != use.generation || t.pixels.empty();
    const bool idle = use.drawn && frame > use.last_drawn && frame - use.last_drawn > idle_frames;
    if (!stale && idle && idle_generations_.size() < most_idle_generations) {
        idle_generations_.insert(use.generation);  // not sent up ahead again
    }
    return stale || idle;
}

std::size_t gpu_copy_rules::upload_ahead(const texture_cache& cache, std::size_t byte_limit,
                                         const std::function<bool(const texture&)>& has_copy,
                                         const std::function<bool(const texture&)>& upload) {
    // Called after every frame: in the common case (nothing due, no idle copy let go of) one walk
    // over the cache's textures and nothing more.
    std::vector<const texture*> due;
    std::size_t idle_held = 0;
    cache.for_each_resident([&](const texture& t) {
        if (idle_generations_.contains(t.generation)) {
            ++idle_held;
        } else if (!has_copy(t)) {
            due.push_back(&t);
        }
    });
    if (idle_held < idle_generations_.size()) {
        // The cache let go of some of the idle ones since (two loads never share a generation).
        std::unordered_set<std::uint64_t> still_idle;
        cache.for_each_resident([&](const texture& t) {
            if (idle_generations_.contains(t.generation)) {
                still_idle.insert(t.generation);
            }
        });
        idle_generations_ = std::move(still_idle);
    }
    std::sort(due.begin(), due.end(), [](const texture* a, const texture* b) { return a->generation > b->generation; });
    std::size_t sent = 0;
    for (const texture* t : due) {
        const std::size_t bytes = t->pixels.byte_count();
        if (byte_limit == 0 || (sent > 0 && sent + bytes > byte_limit)) {
            break;
        }
        if (upload(*t)) {
            sent += bytes;
        }
    }
    return sent;
}

}  // namespace engine
