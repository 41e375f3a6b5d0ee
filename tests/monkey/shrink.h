#pragma once

// Delta debugging: cuts a failing list of steps down to a short one that still fails.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace salon::monkey {

// The shortest sublist (order kept) of `items` for which `fails` still holds that can be found
// with at most `budget` calls: removes chunks of halving size until no single chunk, down to one
// item, can go (1-minimal when the budget lasts). `items` itself must fail.
template <class T>
std::vector<T> ddmin(std::vector<T> items, const std::function<bool(const std::vector<T>&)>& fails, int budget) {
    std::size_t n = 2;
    const auto slice = [](const std::vector<T>& from, std::size_t begin, std::size_t end, bool keep) {
        std::vector<T> out;
        for (std::size_t i = 0; i < from.size(); ++i) {
            if ((i >= begin && i < end) == keep) {
                out.push_back(from[i]);
            }
        }
        return out;
    };
    while (items.size() >= 2 && budget > 0) {
        const std::size_t chunk = (items.size() + n - 1) / n;
        bool reduced = false;
        // Without one chunk.
        for (std::size_t begin = 0; begin < items.size() && budget > 0; begin += chunk) {
            auto candidate = slice(items, begin, std::min(items.size(), begin + chunk), false);
            --budget;
            if (fails(candidate)) {
                items = std::move(candidate);
                n = std::max<std::size_t>(n - 1, 2);
                reduced = true;
                break;
            }
        }
        // Only one chunk.
        for (std::size_t begin = 0; !reduced && n > 2 && begin < items.size() && budget > 0; begin += chunk) {
            auto candidate = slice(items, begin, std::min(items.size(), begin + chunk), true);
            --budget;
            if (fails(candidate)) {
                items = std::move(candidate);
                n = 2;
                reduced = true;
            }
        }
        if (!reduced) {
            if (n >= items.size()) {
                break;
            }
            n = std::min(items.size(), n * 2);
        }
    }
    // A lone item may still go.
    if (items.size() == 1 && budget > 0 && fails({})) {
        items.clear();
    }
    return items;
}

}  // namespace salon::monkey
