#include <engine/asset_arrivals.h>

namespace engine {

void asset_arrivals::expect(std::string_view name) { files_.emplace(name); }

void asset_arrivals::arrived(std::string_view name) {
    if (const auto it = files_.find(name); it != files_.end()) {
        files_.erase(it);
    }
}

bool asset_arrivals::on_the_way(std::string_view name) const { return files_.contains(name); }

void asset_arrivals::expect_group(std::string_view group) { groups_.emplace(group); }

void asset_arrivals::group_arrived(std::string_view group) {
    if (const auto it = groups_.find(group); it != groups_.end()) {
        groups_.erase(it);
    }
}

bool asset_arrivals::group_in(std::string_view group) const { return !groups_.contains(group); }

}  // namespace engine
