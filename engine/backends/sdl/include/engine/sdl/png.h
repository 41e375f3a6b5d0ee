#pragma once

#include <engine/render/texture.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::sdl {

// The PNG file of `pixels` (RGBA, rows top to bottom): the same pixels give the same bytes.
std::vector<unsigned char> encode_png(const engine::image& pixels);

// Writes `pixels` as a PNG file; false, with `error` set to the system's reason, when it cannot.
// What was at `file` is only ever replaced whole or written to, never removed.
bool write_png(const std::filesystem::path& file, const engine::image& pixels, std::string& error);

// Takes bytes in order; false when they cannot be taken.
using byte_sink = std::function<bool(const unsigned char* bytes, std::size_t size)>;

// Writes to `file` what `produce` hands its sink (false from `produce` stops the write): a regular
// file (or a new one) is replaced whole through a temporary file beside it, anything else (a
// device, a pipe) is written to as it is. False, with `error` set to the system's reason, when it
// cannot; nothing the call did not create is removed.
bool write_whole_file(const std::filesystem::path& file, const std::function<bool(const byte_sink&)>& produce,
                      std::string& error);

}  // namespace engine::sdl
