#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct libdeflate_decompressor;

namespace engine {

// What one thread's decode works in, kept from image to image by its owner (a PNG decoder, for the
// threads that decode with it; a helper thread, for itself), never shared by two threads at once.
struct decode_scratch {
    // Makes the decompressor (null when there was no memory for it).
    decode_scratch();
    ~decode_scratch();
    decode_scratch(const decode_scratch&) = delete;
    decode_scratch& operator=(const decode_scratch&) = delete;

    struct decompressor_deleter {
        void operator()(libdeflate_decompressor* d) const;
    };
    std::unique_ptr<libdeflate_decompressor, decompressor_deleter> decompressor;
    std::vector<std::uint8_t> file;    // the file's bytes
    std::vector<std::uint8_t> joined;  // the data of several IDAT chunks in one piece
    std::vector<std::uint8_t> packed;  // one band's data, closed as a stream of its own
    std::vector<std::uint8_t> raw;     // inflated rows before they become pixels

    // Scratch kept between images up to this size, bytes; a larger buffer is let go after use.
    static constexpr std::size_t kept_bytes = std::size_t{1} << 20U;
    // Lets the memory of `v` go when it grew beyond kept_bytes; else keeps it, contents and all.
    static void trim(std::vector<std::uint8_t>& v);
};

}  // namespace engine
