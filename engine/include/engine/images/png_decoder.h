#pragma once

#include <engine/images/asset_file.h>
#include <engine/render/texture.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace engine {

// The largest image the engine decodes, in pixels a side. A PNG that declares more is refused as
// too large from its header, before any pixel memory is taken (the pack's largest is a full-screen background).
inline constexpr int max_image_side = 4096;

// The largest PNG file read: more than a 4096 x 4096 RGBA image takes even stored uncompressed.
inline constexpr std::size_t max_png_file_bytes = std::size_t{80} << 20U;

// Decodes the PNG in `bytes` into RGBA `out` (emptied on failure; its pixels come from the pool
// `out.rgba` was made with). Every chunk the decoder uses is checked (length, checksum, order);
// the image data must inflate to exactly the size the header declares. 8-bit RGB and RGBA images
// and palette images (with their tRNS alphas) take a fast path; every other kind of PNG (grey,
// 16-bit, interlaced, transparent colour key) goes through libpng, with the same limits. All on
// the calling thread, with scratch of the call's own: a tool's one-off decode.
asset_status decode_png(std::span<const std::uint8_t> bytes, image& out);

// Reads and decodes one PNG file as decode_png does; the status says why it could not (missing,
// unreadable, ...).
asset_status decode_png_file(const std::filesystem::path& file, image& out);

// One engine's PNG decoder: decode_png with helper threads of its own for the bands of a large
// image, and scratch kept from image to image for each thread that decodes with it at once. Safe
// to call from several threads at once; two decoders share no thread and no scratch.
class png_decoder {
public:
    // min(3, hardware threads - 1); 0 where there are no threads.
    static int default_helper_threads();

    // Starts `helper_threads` helpers (0: every band is decoded on the calling thread).
    explicit png_decoder(int helper_threads = default_helper_threads());
    // Joins the helpers; no decode may be under way.
    ~png_decoder();
    png_decoder(const png_decoder&) = delete;
    png_decoder& operator=(const png_decoder&) = delete;

    // As decode_png, with this decoder's helpers and scratch.
    asset_status decode(std::span<const std::uint8_t> bytes, image& out);
    // As decode_png_file, with this decoder's helpers and scratch.
    asset_status decode_file(const std::filesystem::path& file, image& out);
    // The helper threads it started.
    int helper_threads() const;

private:
    struct state;
    std::unique_ptr<state> state_;
};

// The most pixel memory a decode of a `width` x `height` image takes at once, bytes: its RGBA rows,
// each with the filter byte it is inflated with.
constexpr std::size_t png_decoding_bytes(int width, int height) {
    return static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 4 + 1);
}

// The bytes an RGBA decode of the PNG `file` takes, from the size its header declares (a trimmed
// image's stored size); 0 when it is no regular file beginning with a PNG header of a size the
// decoder takes (the decoder then says why). Reads the first 24 bytes only, never waits on a pipe.
std::size_t png_file_rgba_bytes(const std::filesystem::path& file);

}  // namespace engine
