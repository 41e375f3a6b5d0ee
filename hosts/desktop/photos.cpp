/*
 * Finds an unused photo name by probing the current folder from 001 upward.
 */
#include "desktop/photos.h"

#include <cstdio>
#include <system_error>

namespace salon::desktop {

namespace {

constexpr int most_photos = 999;

}  // namespace

std::filesystem::path next_photo_path() {
    std::error_code ec;
    for (int n = 1; n <= most_photos; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "salon-photo-%03d.png", n);
        // With 001 and 003 present this picks 002. The name is not reserved: no file is created
        // here.
        if (!std::filesystem::exists(name, ec)) {
            return std::filesystem::absolute(name, ec);
        }
    }
    return {};
}

}  // namespace salon::desktop
