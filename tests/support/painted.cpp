/*
 * Answers size questions from a table built once out of the asset manifest, and fills a fixture
 * pack by looking up each name there and drawing a solid image of that size.
 */
#include "support/painted.h"

#include <assetgen/manifest.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace salon::testing {

namespace {

// The painter's images by file name: the base files of its table, every family expanded.
const std::map<std::string, pixel_size, std::less<>>& painted_sizes() {
    // Built on the first call and kept for the life of the process; the transparent std::less<>
    // lets a string_view be looked up without making a string.
    static const std::map<std::string, pixel_size, std::less<>> sizes = [] {
        std::map<std::string, pixel_size, std::less<>> out;
        for (const assetgen::asset_row& row : assetgen::manifest_rows()) {
            if (row.entry->kind == assetgen::asset_kind::image) {
                out.emplace(row.name, pixel_size{row.entry->width, row.entry->height});
            }
        }
        return out;
    }();
    return sizes;
}

}  // namespace

bool is_painted(std::string_view name) { return painted_sizes().contains(name); }

pixel_size painted_size(std::string_view name) {
    const auto& sizes = painted_sizes();
    if (const auto it = sizes.find(name); it != sizes.end()) {
        return it->second;
    }
    // ADD_FAILURE does not stop the test, so write_painted carries on and writes this name as a 1
    // x 1 image.
    ADD_FAILURE() << "the painter paints no image " << name;
    return {1, 1};
}

void write_painted(fixture_pack& pack, std::span<const std::string_view> names) {
    for (const std::string_view name : names) {
        const pixel_size s = painted_size(name);
        pack.image(name, s.width, s.height);
    }
}

}  // namespace salon::testing
