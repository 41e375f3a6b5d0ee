// The PNG path on any bytes: the decoder either says why it refused them and gives no pixels, or
// gives exactly width x height RGBA pixels within the size limit; and the texture cache, given them
// as a file of the asset folder, comes back either empty with one warning or with the same image and
// no warning, also after a reload of the graphics context.

#include "fuzz_check.h"

#include <engine/images/png_decoder.h>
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

// A fresh folder for one input, removed with it; in memory where there is such a folder.
class scratch_folder {
public:
    scratch_folder() {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "salon-fuzz-png-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        FUZZ_CHECK(made != nullptr);
        dir_ = made;
    }
    ~scratch_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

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
    const scratch_folder folder;
    {
        std::ofstream out(folder.path() / "fuzz.png", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<std::string> warnings;
    engine::texture_cache cache(folder.path(), [&](std::string_view w) { warnings.emplace_back(w); });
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
