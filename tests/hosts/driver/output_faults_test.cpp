// The driver's screenshots and dumps where they cannot be written: what was at the path stays
// there (a device node, a FIFO, a file), and the run stops with status 1 and the system's reason.

#include "driver/cli.h"
#include "front_pack.h"
#include "support/fixture_pack.h"

#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace salon::testing {
namespace {

struct cli_result {
    int status;
    std::string err;
};

cli_result run_script(const std::string& script, const std::filesystem::path& assets) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string_view> args = {"--script", "-"};
    const int status = driver::run_headless(args, assets, in, out, err);
    return {status, err.str()};
}

// The loading screen's background as noise, which no encoder packs small: its screenshot is
// megabytes, far more than a pipe holds.
void write_noisy_background(fixture_pack& pack) {
    constexpr int w = 768;
    constexpr int h = 1024;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    std::uint32_t x = 2463534242U;
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        x ^= x << 13U;
        x ^= x >> 17U;
        x ^= x << 5U;
        rgba[i] = (i % 4 == 3) ? 0xFF : static_cast<std::uint8_t>(x);
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = PNG_FORMAT_RGBA;
    ASSERT_NE(png_image_write_to_file(&img, (pack.dir() / "Portrait_BG.png").c_str(), 0, rgba.data(), 0, nullptr), 0);
}

// A node at `path` of the kind a row names, and how to tell it is still that node.
struct target_row {
    const char* what;
    const char* verb;    // "screenshot" or "dump"
    const char* reason;  // the system's, as the message gives it
    // Makes the node; false when this machine does not allow it (a device needs root).
    std::function<bool(const std::filesystem::path&)> make;
    mode_t kind;
};

bool make_full_device(const std::filesystem::path& p) {
    // The same device as /dev/full, in the test's own folder: every write fails with ENOSPC.
    return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

bool make_fifo(const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }

TEST(headless_outputs, a_write_that_fails_leaves_what_was_at_its_path_and_gives_the_reason) {
    const target_row rows[] = {
        {"a full device", "screenshot", "No space left on device", make_full_device, S_IFCHR},
        {"a full device", "dump", "No space left on device", make_full_device, S_IFCHR},
        {"a FIFO whose reader leaves", "screenshot", "Broken pipe", make_fifo, S_IFIFO},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.what) + ", " + row.verb);
        fixture_pack pack;
        write_front_pack(pack);
        write_noisy_background(pack);
        const auto target = pack.dir() / "target";
        if (!row.make(target)) {
            std::cout << "skipped: " << row.what << " cannot be made here\n";
            continue;
        }
        // A FIFO's reader takes one byte and goes; the writer is still in the middle of the picture.
        std::thread reader;
        if (row.kind == S_IFIFO) {
            reader = std::thread([&target] {
                const int fd = ::open(target.c_str(), O_RDONLY);
                char c = 0;
                EXPECT_EQ(::read(fd, &c, 1), 1);
                ::close(fd);
            });
        }
        const auto r =
            run_script("wait 0.5\n" + std::string(row.verb) + " " + target.string() + "\nwait 1\n", pack.dir());
        if (reader.joinable()) {
            reader.join();
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "salon: line 2: cannot write " + target.string() + ": " + row.reason + "\n");
        struct stat st {};
        ASSERT_EQ(::lstat(target.c_str(), &st), 0) << "the node at the path was removed";
        EXPECT_EQ(st.st_mode & S_IFMT, row.kind) << "the node at the path was replaced";
    }
}

// A screenshot over a file replaces it whole; through a symbolic link it replaces the file the
// link names and keeps the link; either way no temporary file is left beside it.
TEST(headless_outputs, a_screenshot_replaces_a_file_whole_and_writes_through_a_link) {
    fixture_pack pack;
    write_front_pack(pack);
    const auto shots = pack.dir() / "shots";
    std::filesystem::create_directories(shots);
    const auto file = shots / "shot.png";
    std::ofstream(file) << std::string(10U << 20U, 'x');  // larger than any screenshot
    const auto link = shots / "link.png";
    const auto linked = shots / "linked.png";
    std::ofstream(linked) << "old";
    std::filesystem::create_symlink("linked.png", link);

    const auto r =
        run_script("wait 0.5\nscreenshot " + file.string() + "\nscreenshot " + link.string() + "\n", pack.dir());
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& png : {file, linked}) {
        engine::image decoded;
        EXPECT_TRUE(engine::decode_png_file(png, decoded)) << png;
        EXPECT_EQ(decoded.width, 768);
        EXPECT_LT(std::filesystem::file_size(png), 10U << 20U) << "what was there before is gone";
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(shots)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link.png", "linked.png", "shot.png"}));
}

}  // namespace
}  // namespace salon::testing
