// The salon program: the game in a desktop window, or headless from a script with --headless.

#include "driver/cli.h"

#if SALON_HAVE_DESKTOP
#include "desktop/desktop.h"
#endif

#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The generated asset pack lives next to the program.
std::filesystem::path default_asset_dir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) {
        exe = std::filesystem::absolute(argv0, ec);
    }
    return exe.parent_path() / "assets";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto assets = default_asset_dir(argv[0]);
    if (!args.empty() && args.front() == "--headless") {
        const std::vector<std::string_view> rest(args.begin() + 1, args.end());
        return salon::driver::run_headless(rest, assets, std::cin, std::cout, std::cerr);
    }
#if SALON_HAVE_DESKTOP
    return salon::desktop::run_desktop_main(args, assets);
#else
    std::cerr << "salon: this build has no desktop window; run it with --headless --script FILE\n";
    return 1;
#endif
}
