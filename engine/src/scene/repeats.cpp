/*
 * Counts repeated texts so that a message can be reported without flooding. The tally keeps counts
 * by key, and the counter uses it to let a text through at its 1st, 10th, 100th time and so on.
 */
#include <engine/repeats.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

unsigned long long repeat_tally::note(std::string_view key) {
    if (const auto found = counts_.find(key); found != counts_.end()) {
        return ++found->second.count;
    }
    // With the tally full, a new key is not stored: it returns 1 every time and never reaches
    // report.
    if (counts_.size() < capacity_) {
        counts_.emplace(std::string(key), seen{.order = next_order_++, .count = 1, .reported = 1});
    }
    return 1;
}

void repeat_tally::report(const std::function<void(std::string_view, unsigned long long)>& report) {
    std::vector<std::pair<std::size_t, std::string_view>> pending;
    for (const auto& [key, s] : counts_) {
        if (s.count > s.reported) {
            pending.emplace_back(s.order, key);
        }
    }
    std::sort(pending.begin(), pending.end());
    for (const auto& [order, key] : pending) {
        seen& s = counts_.find(key)->second;
        s.reported = s.count;
        report(key, s.count);
    }
}

std::optional<std::string> repeat_counter::note(std::string_view text) {
    if (tally_.size() >= remembered_ && !tally_.knows(text)) {
        tally_.clear();  // a new text with the memory full: start afresh
    }
    const unsigned long long n = tally_.note(text);
    if (n == 1) {
        return std::string(text);
    }
    // Dividing n keeps the product from overflowing. For n = 100 power climbs to 100 and matches;
    // for n = 25 it stays 10, so nothing is returned.
    unsigned long long power = 10;
    while (power < n && power <= n / 10) {
        power *= 10;
    }
    if (n != power) {
        return std::nullopt;
    }
    return std::string(text) + " (" + std::to_string(n) + " times so far)";
}

}  // namespace engine
