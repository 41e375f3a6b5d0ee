#pragma once

#include <engine/images/asset_file.h>
#include <engine/render/texture.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

// The largest image the engine decodes, in pixels a side. A PNG that declares more is refused as
// too large from its header, before any pixel memory is taken (the pack's largest is a full-screen background).
inline constexpr int max_image_side = 4096;

// The largest PNG file read: more than a 4096 x 4096 RGBA image takes even stored uncompressed.
inline constexpr std::size_t max_png_file_bytes = std::size_t{80} << 20U;

// Decodes the PNG in `bytes` into RGBA `out` (emptied on failure). Every chunk the decoder uses is
// checked (length, checksum, order); the image data must inflate to exactly the size the header
// declares. 8-bit RGB and RGBA images and palette images (with their tRNS alphas) take a fast
// path; every other kind of PNG (grey, 16-bit, interlaced, transparent colour key) goes through
// libpng, with the same limits.
asset_status decode_png(std::span<const std::uint8_t> bytes, image& out);

// Reads and decodes one PNG file; the status says why it could not (missing, unreadable, ...).
asset_status decode_png_file(const std::filesystem::path& file, image& out);

// Starts the threads that help decode a large image ahead of the first one, each with its
// decompressor made, so that the first screen's build does not wait for them; the texture cache
// calls it as it starts. Later calls do nothing.
void start_png_helpers();

// The bytes an RGBA decode of the PNG `file` takes, from the size its header declares (a trimmed
// image's stored size); 0 when it is no regular file beginning with a PNG header of a size the
// decoder takes (the decoder then says why). Reads the first 24 bytes only, never waits on a pipe.
std::size_t png_file_rgba_bytes(const std::filesystem::path& file);

}  // namespace engine
