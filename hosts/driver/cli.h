#pragma once

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string_view>

namespace salon::driver {

// `salon --headless` with its options (the words after --headless): returns the exit status, 2 for
// a bad option or script line, with one line on `err` naming it. The trace goes to `out` unless
// --trace names a file; `default_assets` is used without --assets.
int run_headless(std::span<const std::string_view> args, const std::filesystem::path& default_assets,
                 std::istream& stdin_script, std::ostream& out, std::ostream& err);

}  // namespace salon::driver
