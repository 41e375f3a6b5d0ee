// The PNG path on any bytes: the decoder either says why it refused them and gives no pixels, or
// gives exactly width x height RGBA pixels within the size limit; and the texture cache, given them
// as a file of the asset folder, comes back either empty with one warning or with the same image and
// no warning, also after a reload of the graphics context.

#include "fuzz_check.h"

#include <engine/png_decoder.h>
#include <engine/texture_cache.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "salon-fuzz-png-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        FUZZ_CHECK(made != nullptr);
        return std::filesystem::path(made);
    }();
    return dir;
}

void check(const engine::texture& t, const std::vector<std::string>& warnings) {
    if (t.pixels.empty()) {
        FUZZ_CHECK(warnings.size() == 1);
        FUZZ_CHECK(t.pixels.rgba.empty());
    } else {
        FUZZ_CHECK(warnings.empty());
        FUZZ_CHECK(t.width() > 0 && t.height() > 0);
        FUZZ_CHECK(t.pixels.rgba.size() == static_cast<std::size_t>(t.width()) * t.height() * 4);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::image decoded;
    const engine::asset_status status = engine::decode_png(std::span(data, size), decoded);
    if (status) {
        FUZZ_CHECK(decoded.width > 0 && decoded.width <= engine::max_image_side);
        FUZZ_CHECK(decoded.height > 0 && decoded.height <= engine::max_image_side);
        FUZZ_CHECK(decoded.rgba.size() == static_cast<std::size_t>(decoded.width) * decoded.height * 4);
    } else {
        FUZZ_CHECK(decoded.empty() && decoded.rgba.empty());
    }
    {
        std::ofstream out(folder() / "fuzz.png", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<std::string> warnings;
    engine::texture_cache cache(folder(), [&](std::string_view w) { warnings.emplace_back(w); });
    const engine::texture* t = cache.add_image("fuzz.png");
    FUZZ_CHECK(t != nullptr);
    check(*t, warnings);
    FUZZ_CHECK(t->pixels.empty() == !status);
    FUZZ_CHECK(t->pixels.empty() || t->pixels.rgba == decoded.rgba);
    FUZZ_CHECK(cache.add_image("fuzz.png") == t);
    FUZZ_CHECK(cache.reload_all() == 1);
    FUZZ_CHECK(t->pixels.rgba.size() == static_cast<std::size_t>(t->width()) * t->height() * 4);
    return 0;
}
