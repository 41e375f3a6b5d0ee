#pragma once

#include <engine/render/texture.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdl {

// A file's bytes in pieces, in order.
using file_pieces = std::vector<std::vector<unsigned char>>;

// The most threads that encode one PNG, the caller's among them.
inline constexpr unsigned png_threads = 4;

namespace detail {
class band_helpers;
}

// Encodes pictures as PNG files, their rows coded in bands by up to `threads` threads at once (the
// caller's among them; the others started with the encoder and kept for its life): the same
// pixels give the same bytes, however many threads coded them. One call at a time.
class png_encoder {
public:
    explicit png_encoder(unsigned threads = png_threads);
    ~png_encoder();
    png_encoder(const png_encoder&) = delete;
    png_encoder& operator=(const png_encoder&) = delete;

    // The PNG file of `pixels` (RGBA, rows top to bottom) in pieces; empty when there are no
    // pixels or memory ran out.
    file_pieces encode(const engine::image& pixels);
    // Writes the PNG file of `pixels` as write_whole_file does; false, with `error` set, when it
    // cannot.
    bool write(const std::filesystem::path& file, const engine::image& pixels, std::string& error);

private:
    std::unique_ptr<detail::band_helpers> helpers_;
};

// The PNG file of `pixels` in pieces, by an encoder of `threads` threads made for the call.
file_pieces encode_png_pieces(const engine::image& pixels, unsigned threads = png_threads);

// The PNG file of `pixels` in one piece.
std::vector<unsigned char> encode_png(const engine::image& pixels);

// Writes `pixels` as a PNG file, by an encoder made for the call; false, with `error` set to the
// system's reason, when it cannot. What was at `file` is only ever replaced whole or written to,
// never removed.
bool write_png(const std::filesystem::path& file, const engine::image& pixels, std::string& error);

// Writes `pieces` to `file`: a regular file (or a new one) is replaced whole through a temporary
// file beside it, anything else (a device, a pipe) is written to as it is. False, with `error` set
// to the system's reason, when it cannot; nothing the call did not create is removed.
bool write_whole_file(const std::filesystem::path& file, const file_pieces& pieces, std::string& error);

}  // namespace engine::sdl
