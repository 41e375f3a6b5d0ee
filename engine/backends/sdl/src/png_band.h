#pragma once

// The deflate coding of a PNG's rows, a band of them at a time: bands are coded apart (on several
// threads at once) into IDAT chunks that, one after the other, make the file's one zlib stream.

#include <engine/render/texture.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::sdl::detail {

// Rows a band holds: about 128 KiB of filtered bytes, at least one row. The image's width alone
// decides it, so the same pixels are always cut into the same bands.
std::size_t rows_a_band(int width);

// One band coded: a whole IDAT chunk (length, type, data, CRC). The last band's chunk ends with
// room for the stream's Adler-32 and the CRC, filled by finish_last_band.
struct coded_band {
    std::vector<unsigned char> chunk;
    std::uint32_t adler = 1;        // of the band's filtered bytes alone
    std::size_t filtered = 0;       // how many filtered bytes the band holds
    std::uint32_t partial_crc = 0;  // the chunk's CRC up to its data's end
};

// Codes rows [first, end) of `pixels` (RGBA, 8 bits a channel). The first band begins the zlib
// stream; the last one ends the deflate data; the others end on a whole byte (an empty stored
// block) so that the next band's bits start afresh. `scratch` is the calling thread's to reuse.
void code_band(const engine::image& pixels, std::size_t first, std::size_t end, std::vector<unsigned char>& scratch,
               coded_band& out);

// Puts the stream's Adler-32 (of every band's filtered bytes, in order) at the last band's end,
// and its CRC after it.
void finish_last_band(coded_band& last, std::uint32_t adler);

// The Adler-32 of bytes A then B from the Adler-32s of each and B's length.
std::uint32_t adler32_combine(std::uint32_t a, std::uint32_t b, std::size_t b_length);

}  // namespace engine::sdl::detail
