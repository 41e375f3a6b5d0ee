#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why an asset could not be used. Warnings name the reason in words (`describe`).
enum class asset_fault {
    none,
    missing,     // no such file
    unreadable,  // there, but cannot be read: no permission, a folder, not a regular file, a read error
    empty,       // zero bytes
    not_png,     // does not start with the PNG signature
    too_large,   // more pixels or bytes than the engine takes (see png_decoder.h)
    truncated,   // ends before its last chunk
    corrupt,     // a checksum, a chunk or the compressed data is wrong
    on_the_way,  // not there yet, but the host said it is coming (see asset_arrivals.h): never warned
};

// The outcome of reading or decoding one asset: `detail` adds the particulars (the system's error,
// the declared size, the chunk at fault).
struct asset_status {
    asset_fault fault = asset_fault::none;
    std::string detail;

    explicit operator bool() const { return fault == asset_fault::none; }
};

// "missing image X", "image X is truncated", ... : the warning line for asset `name` of `kind`
// ("image", "particle description").
std::string describe(std::string_view kind, std::string_view name, const asset_status& status);

// Reads the whole of `file`, at most `max_bytes` (a larger file is `too_large`, and nothing is
// read). Never blocks on a pipe or device: only regular files are read.
asset_status read_asset_file(const std::filesystem::path& file, std::size_t max_bytes, std::vector<std::uint8_t>& out);

// Whether `file` is there to be read, without reading it (a sound that another library will open):
// `missing`, `unreadable` (with the system's reason, "a folder", "not a regular file") or `empty`.
// Never blocks on a pipe or device.
asset_status check_asset_file(const std::filesystem::path& file);

}  // namespace engine
