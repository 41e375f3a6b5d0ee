// What the colours of a few pictures of the pack say to a child, measured on their drawn pixels:
// the spa's first face is a funny mess of mud and soft pink spots, not cuts and blood-red sores;
// the face mask is a pale mint cream; the reward's glint never darkens what it lies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/pack_picture.h"

namespace {

std::filesystem::path asset_dir() {
    const char* env = std::getenv("SALON_ASSET_DIR");
    return env != nullptr && *env != '\0' ? env : SALON_ASSET_DIR;
}

struct colour_counts {
    int drawn = 0;          // pixels of alpha 128 or more
    int deep_red = 0;       // of them, a wound's red: red 150 or more, green and blue low beside it
    int dark = 0;           // of them, luminance below 150
    double luminance = 0;   // mean
    double saturation = 0;  // mean, (max - min) / max
};

colour_counts count_colours(const std::string& name) {
    std::ifstream in(asset_dir() / name, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    salon::testing::pack_picture picture;
    std::string error;
    EXPECT_TRUE(salon::testing::read_pack_picture(bytes, picture, error)) << error;
    colour_counts c;
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const double r = picture.rgba[i];
        const double g = picture.rgba[i + 1];
        const double b = picture.rgba[i + 2];
        if (picture.rgba[i + 3] < 128)
            continue;
        ++c.drawn;
        c.deep_red += r >= 150 && g <= 0.45 * r && b <= 0.5 * r;
        const double lum = 0.299 * r + 0.587 * g + 0.114 * b;
        c.dark += lum < 150;
        c.luminance += lum;
        const double hi = std::max({r, g, b});
        c.saturation += hi > 0 ? (hi - std::min({r, g, b})) / hi : 0;
    }
    if (c.drawn > 0) {
        c.luminance /= c.drawn;
        c.saturation /= c.drawn;
    }
    return c;
}

struct colour_case {
    const char* name;
    double most_deep_red;  // share of the drawn pixels
    double most_dark;      // share of the drawn pixels
    double least_luminance;
    double most_saturation;
};

// The first three once held blood-red slashes and sores (79 to 100 % deep red), the mask a
// saturated green (mean saturation 0.48, luminance 171).
constexpr colour_case cases[] = {
    {"Pimpal.png", 0.01, 1.0, 160, 1.0},        {"Sretch_Mask.png", 0.01, 0.05, 150, 1.0},
    {"Dirty_Mask123.png", 0.01, 1.0, 0, 1.0},   {"Green_Mask.png", 0.01, 0.02, 205, 0.25},
    {"particle_glint.png", 0.0, 0.0, 200, 1.0},
};

TEST(art_colours, read_as_a_child_should_see_them) {
    for (const colour_case& k : cases) {
        SCOPED_TRACE(k.name);
        const colour_counts c = count_colours(k.name);
        ASSERT_GT(c.drawn, 100);
        EXPECT_LE(c.deep_red, k.most_deep_red * c.drawn);
        EXPECT_LE(c.dark, k.most_dark * c.drawn);
        EXPECT_GE(c.luminance, k.least_luminance);
        EXPECT_LE(c.saturation, k.most_saturation);
    }
}

}  // namespace
