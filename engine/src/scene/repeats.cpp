#include <engine/repeats.h>

namespace engine {

std::optional<std::string> repeat_counter::note(std::string_view text) {
    const auto found = counts_.find(text);
    if (found == counts_.end()) {
        if (counts_.size() >= remembered_) {
            counts_.clear();
        }
        counts_.emplace(std::string(text), 1);
        return std::string(text);
    }
    const unsigned long long n = ++found->second;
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
