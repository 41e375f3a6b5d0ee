#include "png_band.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace engine::sdl::detail {

namespace {

constexpr unsigned char filter_up = 2;

void put32(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24U);
    at[1] = static_cast<unsigned char>(v >> 16U);
    at[2] = static_cast<unsigned char>(v >> 8U);
    at[3] = static_cast<unsigned char>(v);
}

// --- deflate: a block of the fixed Huffman codes a band, runs of a repeated byte as matches -----
// The "up" filter turns the flat and gradient areas of the game's pictures into runs of zeros, so
// matches at distance 1 find nearly everything there is to find, at a few nanoseconds a byte.

// Writes bits least significant first, as deflate reads them, into room the caller made with 8
// bytes to spare at its end: every call stores a whole 64-bit word and moves on by the bytes it
// filled, so no call branches on how full the word is.
class bit_writer {
public:
    explicit bit_writer(unsigned char* at) : at_(at) {}

    // `count` at most 32.
    void put(std::uint32_t bits, unsigned count) {
        buffer_ |= static_cast<std::uint64_t>(bits) << filled_;
        filled_ += count;
        store(buffer_);
        at_ += filled_ >> 3U;
        buffer_ >>= filled_ & ~7U;
        filled_ &= 7U;
    }
    // Pads to a whole byte; returns where the stream ends.
    unsigned char* finish() {
        if (filled_ > 0) {
            *at_++ = static_cast<unsigned char>(buffer_);
        }
        buffer_ = 0;
        filled_ = 0;
        return at_;
    }

private:
    void store(std::uint64_t word) {
        if constexpr (std::endian::native == std::endian::big) {
            word = __builtin_bswap64(word);
        }
        std::memcpy(at_, &word, 8);
    }

    unsigned char* at_;
    std::uint64_t buffer_ = 0;
    unsigned filled_ = 0;
};

// A fixed Huffman code: its bits as they go into the stream (reversed) and how many.
struct huffman_code {
    std::uint16_t bits = 0;
    std::uint8_t count = 0;
};

constexpr std::uint16_t reversed(std::uint16_t code, unsigned count) {
    std::uint16_t out = 0;
    for (unsigned i = 0; i < count; ++i) {
        out = static_cast<std::uint16_t>((out << 1U) | ((code >> i) & 1U));
    }
    return out;
}

// The fixed literal/length codes (RFC 1951, 3.2.6).
constexpr std::array<huffman_code, 288> fixed_codes = [] {
    std::array<huffman_code, 288> codes{};
    for (unsigned s = 0; s < 288; ++s) {
        unsigned code = 0;
        unsigned count = 0;
        if (s < 144) {
            code = 0x30 + s;
            count = 8;
        } else if (s < 256) {
            code = 0x190 + (s - 144);
            count = 9;
        } else if (s < 280) {
            code = s - 256;
            count = 7;
        } else {
            code = 0xC0 + (s - 280);
            count = 8;
        }
        codes[s] = {reversed(static_cast<std::uint16_t>(code), count), static_cast<std::uint8_t>(count)};
    }
    return codes;
}();

constexpr unsigned longest_match = 258;
constexpr unsigned shortest_match = 3;

// For each match length 3..258: its symbol's code with the extra bits appended, and their count.
struct length_code {
    std::uint32_t bits = 0;
    std::uint8_t count = 0;
};
constexpr std::array<length_code, longest_match + 1> length_codes = [] {
    constexpr unsigned base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr unsigned extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<length_code, longest_match + 1> codes{};
    for (unsigned length = shortest_match; length <= longest_match; ++length) {
        unsigned i = 28;
        while (base[i] > length) {
            --i;
        }
        const huffman_code symbol = fixed_codes[257 + i];
        codes[length] = {symbol.bits | ((length - base[i]) << symbol.count),
                         static_cast<std::uint8_t>(symbol.count + extra[i])};
    }
    return codes;
}();

// The fixed distance codes are 5 bits: code 0 is the byte before, code 3 the fourth before (the
// same byte of the pixel before), their bits reversed as they go into the stream.
constexpr unsigned distance_code_bits = 5;
constexpr std::uint32_t distance_one_bits = reversed(0, distance_code_bits);
constexpr std::uint32_t distance_four_bits = reversed(3, distance_code_bits);
constexpr std::size_t pixel_distance = 4;

// Where the bytes from `i` on stop repeating those 4 before them, at most at `count`.
std::size_t repeat_end(const std::uint8_t* f, std::size_t i, std::size_t count) {
    std::size_t k = i;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    while (k + 8 <= count && (std::memcpy(&a, f + k, 8), std::memcpy(&b, f + k - pixel_distance, 8), a == b)) {
        k += 8;
    }
    while (k < count && f[k] == f[k - pixel_distance]) {
        ++k;
    }
    return k;
}

constexpr std::size_t filtered_bytes_a_band = std::size_t{128} << 10U;

// The byte the "up" filter makes of byte `i` of row `y` (its first byte after the filter's type).
std::uint8_t filtered_at(const engine::image& pixels, std::size_t y, std::size_t i) {
    const std::size_t row_bytes = static_cast<std::size_t>(pixels.width) * 4;
    const std::uint8_t* row = pixels.rgba.data() + y * row_bytes;
    return y == 0 ? row[i] : static_cast<std::uint8_t>(row[i] - row[i - row_bytes]);
}

}  // namespace

std::size_t rows_a_band(int width) {
    const std::size_t row = static_cast<std::size_t>(width) * 4 + 1;
    return std::max<std::size_t>(1, filtered_bytes_a_band / row);
}

void code_band(const engine::image& pixels, std::size_t first, std::size_t end, std::vector<unsigned char>& scratch,
               coded_band& out) {
    const std::size_t row_bytes = static_cast<std::size_t>(pixels.width) * 4;
    const bool first_band = first == 0;
    const bool last_band = end == static_cast<std::size_t>(pixels.height);
    const std::size_t filtered_count = (end - first) * (row_bytes + 1);
    // A byte codes to at most 9 bits; the zlib header, the block's header and end, the empty
    // stored block and the bit writer's whole words take a few bytes more.
    const std::size_t most_data = filtered_count / 8 * 9 + 32;
    const std::size_t room = 8 + most_data + 8 + filtered_count % 8 * 2;
    if (scratch.size() < room + row_bytes + 1) {
        scratch.resize(room + row_bytes + 1);
    }
    unsigned char* const data = scratch.data() + 8;
    unsigned char* const filtered = scratch.data() + room;
    unsigned char* start = data;
    if (first_band) {
        data[0] = 0x78;  // deflate, a 32 KiB window
        data[1] = 0x01;  // the fastest compression; 0x7801 is a multiple of 31, as zlib wants
        start += 2;
    }
    bit_writer bits(start);
    bits.put(last_band ? 1 : 0, 1);  // the final block or not
    bits.put(1, 2);                  // of fixed codes

    // A band after the first goes on from the byte before it: a run may reach back into the band
    // before (a match's distance may cross blocks).
    bool any = !first_band;
    std::uint8_t last = first_band ? 0 : filtered_at(pixels, first - 1, row_bytes - 1);
    std::size_t run = 0;  // bytes equal to `last` after it, not coded yet
    // `length` (at least 3) bytes as matches at the distance whose code is `distance_bits`.
    const auto code_match = [&](std::size_t length, std::uint32_t distance_bits) {
        while (length > 0) {
            // A piece never leaves fewer bytes than a match takes.
            const std::size_t take = length <= longest_match                   ? length
                                     : length - longest_match < shortest_match ? length - shortest_match
                                                                               : longest_match;
            const length_code& c = length_codes[take];
            bits.put(c.bits, c.count);
            bits.put(distance_bits, distance_code_bits);
            length -= take;
        }
    };
    const auto code_run = [&] {
        if (run >= shortest_match) {
            code_match(run, distance_one_bits);
        } else {
            const huffman_code& c = fixed_codes[last];
            for (std::size_t k = 0; k < run; ++k) {
                bits.put(c.bits, c.count);
            }
        }
        run = 0;
    };
    std::uint32_t adler = 1;
    const std::uint8_t* rgba = pixels.rgba.data();
    for (std::size_t y = first; y < end; ++y) {
        const std::uint8_t* row = rgba + y * row_bytes;
        if (y == 0) {
            filtered[0] = 0;
            std::memcpy(filtered + 1, row, row_bytes);
        } else {
            filtered[0] = filter_up;
            const std::uint8_t* above = row - row_bytes;
            for (std::size_t i = 0; i < row_bytes; ++i) {
                filtered[i + 1] = static_cast<std::uint8_t>(row[i] - above[i]);
            }
        }
        const std::size_t count = row_bytes + 1;
        adler = static_cast<std::uint32_t>(libdeflate_adler32(adler, filtered, count));
        const std::uint8_t* f = filtered;
        std::size_t i = 0;
        while (i < count) {
            std::size_t same = 0;  // bytes from i on equal to `last`
            if (any && f[i] == last) {
                // Eight bytes at a time over the run.
                const std::uint64_t repeated = 0x0101010101010101ULL * last;
                std::size_t j = i + 1;
                std::uint64_t word = 0;
                while (j + 8 <= count && (std::memcpy(&word, f + j, 8), word == repeated)) {
                    j += 8;
                }
                while (j < count && f[j] == last) {
                    ++j;
                }
                same = j - i;
            }
            // Where the run is too short to be a match, the bytes may repeat the pixel before
            // (a gradient down the picture leaves the same difference in every pixel of a row).
            if (same < shortest_match && i >= pixel_distance && i + shortest_match <= count &&
                f[i] == f[i - pixel_distance] && f[i + 1] == f[i + 1 - pixel_distance] &&
                f[i + 2] == f[i + 2 - pixel_distance]) {
                const std::size_t k = repeat_end(f, i, count);
                if (k - i >= shortest_match) {
                    code_run();
                    code_match(k - i, distance_four_bits);
                    last = f[k - 1];
                    any = true;
                    i = k;
                    continue;
                }
            }
            if (same > 0) {
                for (std::size_t left = same; left > 0;) {
                    const std::size_t take = std::min(left, longest_match - run);
                    run += take;
                    left -= take;
                    if (run == longest_match) {
                        code_run();
                    }
                }
                i += same;
                continue;
            }
            code_run();
            last = f[i++];
            const huffman_code& c = fixed_codes[last];
            bits.put(c.bits, c.count);
            any = true;
        }
    }
    code_run();
    const huffman_code& block_end = fixed_codes[256];
    bits.put(block_end.bits, block_end.count);
    if (!last_band) {
        bits.put(0, 3);  // an empty stored block, not the final one: its length on a whole byte
    }
    unsigned char* at = bits.finish();
    if (!last_band) {
        const unsigned char empty_stored[4] = {0x00, 0x00, 0xFF, 0xFF};
        std::memcpy(at, empty_stored, 4);
        at += 4;
    }
    const auto length = static_cast<std::size_t>(at - data);
    const std::size_t chunk_length = length + (last_band ? 4 : 0);  // the last one's Adler-32 to come
    put32(scratch.data(), static_cast<std::uint32_t>(chunk_length));
    std::memcpy(scratch.data() + 4, "IDAT", 4);
    out.partial_crc = static_cast<std::uint32_t>(libdeflate_crc32(0, scratch.data() + 4, length + 4));
    out.chunk.assign(scratch.data(), scratch.data() + 8 + chunk_length + 4);
    if (!last_band) {
        put32(out.chunk.data() + 8 + length, out.partial_crc);
    }
    out.adler = adler;
    out.filtered = filtered_count;
}

void finish_last_band(coded_band& last, std::uint32_t adler) {
    unsigned char* at = last.chunk.data() + last.chunk.size() - 8;
    put32(at, adler);
    put32(at + 4, static_cast<std::uint32_t>(libdeflate_crc32(last.partial_crc, at, 4)));
}

std::uint32_t adler32_combine(std::uint32_t a, std::uint32_t b, std::size_t b_length) {
    constexpr std::uint32_t base = 65521;
    const auto rem = static_cast<std::uint32_t>(b_length % base);
    std::uint32_t sum1 = a & 0xFFFFU;
    std::uint32_t sum2 = static_cast<std::uint32_t>((static_cast<std::uint64_t>(rem) * sum1) % base);
    sum1 += (b & 0xFFFFU) + base - 1;
    sum2 += (a >> 16U) + (b >> 16U) + base - rem;
    if (sum1 >= base) {
        sum1 -= base;
    }
    if (sum1 >= base) {
        sum1 -= base;
    }
    if (sum2 >= 2 * base) {
        sum2 -= 2 * base;
    }
    if (sum2 >= base) {
        sum2 -= base;
    }
    return sum1 | (sum2 << 16U);
}

}  // namespace engine::sdl::detail
