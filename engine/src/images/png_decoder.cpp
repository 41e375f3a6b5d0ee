#include <engine/images/png_decoder.h>

#include "decode_scratch.h"
#include "helper_threads.h"

#include <libdeflate.h>
#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24U) | (std::uint32_t{p[1]} << 16U) | (std::uint32_t{p[2]} << 8U) | p[3];
}

bool is_chunk_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct png_header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t depth = 0;
    std::uint8_t colour = 0;
    std::uint8_t interlace = 0;
};

// Bytes of one stored row of `h`, its filter byte not counted.
std::size_t row_bytes(const png_header& h) {
    const std::size_t channels = h.colour == 6 ? 4 : h.colour == 2 ? 3 : h.colour == 4 ? 2 : 1;
    return (std::size_t{h.width} * channels * h.depth + 7) / 8;
}

// What the chunk walk found: the header and where the compressed image data lies.
struct png_layout {
    png_header header;
    std::vector<std::span<const std::uint8_t>> data;
    std::size_t data_bytes = 0;
    bool colour_key = false;                // a tRNS chunk
    std::span<const std::uint8_t> palette;  // PLTE's entries, three bytes each
    std::span<const std::uint8_t> alphas;   // tRNS's data: a palette image's alpha of its first entries
    image_trim trim;                        // from a trIM chunk; none when the image is stored whole
    // From a baND chunk: rows a band, and where each band after the first starts in the zlib stream.
    std::uint32_t band_rows = 0;
    std::vector<std::uint32_t> band_starts;
};

// The pack's own chunk: the picture a trimmed image was cut from. Four big-endian 32-bit numbers:
// the picture's width and height, then the stored box's left and top offsets in it.
constexpr char trim_chunk[] = "trIM";
constexpr std::uint32_t trim_chunk_bytes = 16;

bool valid_depth(std::uint8_t colour, std::uint8_t depth) {
    switch (colour) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

asset_status read_header(std::span<const std::uint8_t> d, png_header& h) {
    h.width = be32(d.data());
    h.height = be32(d.data() + 4);
    h.depth = d[8];
    h.colour = d[9];
    h.interlace = d[12];
    constexpr std::uint32_t png_max = 0x7FFFFFFFU;
    if (h.width == 0 || h.height == 0 || h.width > png_max || h.height > png_max) {
        return {asset_fault::corrupt, "a size of " + std::to_string(h.width) + "x" + std::to_string(h.height)};
    }
    constexpr auto side = static_cast<std::uint32_t>(max_image_side);
    if (h.width > side || h.height > side) {
        return {asset_fault::too_large, std::to_string(h.width) + "x" + std::to_string(h.height) + ", the most is " +
                                            std::to_string(side) + "x" + std::to_string(side)};
    }
    if (!valid_depth(h.colour, h.depth) || d[10] != 0 || d[11] != 0 || h.interlace > 1) {
        return {asset_fault::corrupt, "a header of an unknown kind"};
    }
    return {};
}

// Reads a trIM chunk (whose checksum is checked: the decoder uses it) once the header is known.
asset_status read_trim(std::span<const std::uint8_t> data, const std::uint8_t* chunk, png_layout& out) {
    if (data.size() != trim_chunk_bytes ||
        libdeflate_crc32(0, chunk + 4, std::size_t{trim_chunk_bytes} + 4) != be32(chunk + 8 + trim_chunk_bytes)) {
        return {asset_fault::corrupt, "a bad trIM chunk"};
    }
    const std::uint32_t full_w = be32(data.data());
    const std::uint32_t full_h = be32(data.data() + 4);
    const std::uint32_t left = be32(data.data() + 8);
    const std::uint32_t top = be32(data.data() + 12);
    constexpr auto side = static_cast<std::uint32_t>(max_image_side);
    if (full_w > side || full_h > side) {
        return {asset_fault::too_large, std::to_string(full_w) + "x" + std::to_string(full_h) + ", the most is " +
                                            std::to_string(side) + "x" + std::to_string(side)};
    }
    // Checked against the header's size, which is at most `side` a side: no sum below overflows.
    const png_header& h = out.header;
    if (left > side || top > side || left + h.width > full_w || top + h.height > full_h) {
        return {asset_fault::corrupt, "a trimmed box outside its picture"};
    }
    out.trim = {static_cast<int>(full_w), static_cast<int>(full_h), static_cast<int>(left), static_cast<int>(top)};
    return {};
}

// The pack's chunk for large images: the zlib stream is flushed whole (the window emptied, the
// bits aligned) at the start of every band of rows, and no band's first row looks at the row above
// it, so each band can be inflated and undone by itself. A big-endian 32-bit count of rows a band,
// then for each band after the first the offset of its first byte in the zlib stream.
constexpr char band_chunk[] = "baND";

// Reads a baND chunk (its checksum checked: the decoder uses it) once the header is known.
asset_status read_bands(std::span<const std::uint8_t> data, const std::uint8_t* chunk, png_layout& out) {
    const auto length = static_cast<std::uint32_t>(data.size());
    const std::uint32_t rows = data.size() >= 4 ? be32(data.data()) : 0;
    const std::uint32_t h = out.header.height;
    const bool sized = rows != 0 && length % 4 == 0 && (length - 4) / 4 == (h - 1) / rows;
    if (!sized || libdeflate_crc32(0, chunk + 4, std::size_t{length} + 4) != be32(chunk + 8 + length)) {
        return {asset_fault::corrupt, "a bad baND chunk"};
    }
    out.band_rows = rows;
    out.band_starts.clear();
    std::uint32_t last = 2;  // after the zlib header
    for (std::uint32_t at = 4; at < length; at += 4) {
        const std::uint32_t start = be32(data.data() + at);
        if (start <= last) {
            return {asset_fault::corrupt, "a bad baND chunk"};
        }
        out.band_starts.push_back(start);
        last = start;
    }
    return {};
}

// Reads a PLTE chunk: one to 256 entries of three bytes, once, before the image data. Grey and
// colour images may carry one as a suggestion, which the decoder does not use.
asset_status read_palette(std::span<const std::uint8_t> data, png_layout& out) {
    if (data.empty() || data.size() % 3 != 0 || data.size() > std::size_t{3} * 256 || !out.palette.empty() ||
        !out.data.empty() || out.header.colour == 0 || out.header.colour == 4) {
        return {asset_fault::corrupt, "a bad PLTE chunk"};
    }
    out.palette = data;
    return {};
}

// Reads a palette image's tRNS chunk (its checksum checked: the decoder uses it), before the image
// data. Other kinds' transparent colour goes to libpng, which checks it.
asset_status read_alphas(std::span<const std::uint8_t> data, const std::uint8_t* chunk, png_layout& out) {
    if (out.header.colour != 3) {
        return {};
    }
    const std::size_t length = data.size();
    if (length > 256 || !out.data.empty() || !out.alphas.empty() ||
        libdeflate_crc32(0, chunk + 4, length + 4) != be32(chunk + 8 + length)) {
        return {asset_fault::corrupt, "a bad tRNS chunk"};
    }
    out.alphas = data;
    return {};
}

// Walks the chunks from the signature to IEND: lengths within the file, known critical chunks in
// order, their checksums right. Ancillary chunks are skipped unread (their checksums unchecked),
// but for those the decoder reads: a palette image's tRNS and the pack's trIM and baND. Stops at
// the header when the size is refused.
asset_status walk_chunks(std::span<const std::uint8_t> bytes, png_layout& out) {
    if (bytes.size() < sizeof png_signature) {
        const bool prefix = std::memcmp(bytes.data(), png_signature, bytes.size()) == 0;
        return {prefix ? asset_fault::truncated : asset_fault::not_png, std::to_string(bytes.size()) + " bytes"};
    }
    if (std::memcmp(bytes.data(), png_signature, sizeof png_signature) != 0) {
        return {asset_fault::not_png, {}};
    }
    std::size_t pos = sizeof png_signature;
    bool have_header = false;
    for (;;) {
        if (bytes.size() - pos < 12) {
            return {asset_fault::truncated, "ends after " + std::to_string(bytes.size()) + " bytes, before its end"};
        }
        const std::uint8_t* at = bytes.data() + pos;
        const std::uint32_t length = be32(at);
        if (length > 0x7FFFFFFFU) {
            return {asset_fault::corrupt, "a chunk length of " + std::to_string(length)};
        }
        if (length > bytes.size() - pos - 12) {
            return {asset_fault::truncated, "ends after " + std::to_string(bytes.size()) + " bytes, inside a chunk"};
        }
        const std::uint8_t* type = at + 4;
        if (!std::all_of(type, type + 4, is_chunk_letter)) {
            return {asset_fault::corrupt, "a chunk without a name at byte " + std::to_string(pos)};
        }
        const std::string name(reinterpret_cast<const char*>(type), 4);
        const std::span<const std::uint8_t> data(at + 8, length);
        const bool critical = (type[0] & 0x20U) == 0;
        if (critical && libdeflate_crc32(0, type, std::size_t{length} + 4) != be32(at + 8 + length)) {
            return {asset_fault::corrupt, "a wrong checksum in chunk " + name};
        }
        if (!have_header && name != "IHDR") {
            return {asset_fault::corrupt, "no header chunk first"};
        }
        pos += std::size_t{length} + 12;
        if (name == "IHDR") {
            if (have_header || length != 13) {
                return {asset_fault::corrupt, "a bad header chunk"};
            }
            have_header = true;
            if (asset_status s = read_header(data, out.header); !s) {
                return s;
            }
        } else if (name == "IDAT") {
            out.data.push_back(data);
            out.data_bytes += length;
        } else if (name == "IEND") {
            break;
        } else if (name == "tRNS") {
            out.colour_key = true;
            if (asset_status s = read_alphas(data, at, out); !s) {
                return s;
            }
        } else if (name == "PLTE") {
            if (asset_status s = read_palette(data, out); !s) {
                return s;
            }
        } else if (name == trim_chunk) {
            if (asset_status s = read_trim(data, at, out); !s) {
                return s;
            }
        } else if (name == band_chunk) {
            if (asset_status s = read_bands(data, at, out); !s) {
                return s;
            }
        } else if (critical) {
            return {asset_fault::corrupt, "an unknown critical chunk " + name};
        }
    }
    if (out.data.empty()) {
        return {asset_fault::corrupt, "no image data"};
    }
    if (out.header.colour == 3 && out.palette.empty()) {
        return {asset_fault::corrupt, "a palette image without a palette"};
    }
    if (out.header.colour == 3 && out.alphas.size() > out.palette.size() / 3) {
        return {asset_fault::corrupt, "a bad tRNS chunk"};
    }
    return {};
}

std::uint32_t add_bytes(std::uint32_t x, std::uint32_t y) {
    // Four byte-wise additions modulo 256 in one register.
    return ((x & 0x7F7F7F7FU) + (y & 0x7F7F7F7FU)) ^ ((x ^ y) & 0x80808080U);
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = b - c;
    const int q = a - c;
    const int pa = std::abs(p);
    const int pb = std::abs(q);
    const int pc = std::abs(p + q);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

// Sixteen bytes added lane by lane modulo 256 (the compilers' vector extension: SSE2 on x86, NEON
// on arm, SIMD128 or scalar code on the web).
using bytes16 = std::uint8_t __attribute__((vector_size(16)));

bytes16 load16(const std::uint8_t* p) {
    bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store16(std::uint8_t* p, bytes16 v) { std::memcpy(p, &v, sizeof v); }

// A row above the first: zeros, as wide as the widest row.
constexpr std::size_t widest_row = std::size_t{max_image_side} * 4;
constexpr std::array<std::uint8_t, widest_row> zero_row{};

// Undoes one row's filter: `src` holds the filtered row of `n` bytes, `dst` receives it, `prev` is
// the row above, already undone (zero_row for the first). `dst` may lie up to a row before `src`
// in the same buffer: every byte of `src` is read before a byte at or after it in `dst` is written.
template <std::size_t bpp>
bool unfilter_row(std::uint8_t filter, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prev,
                  std::size_t n) {
    std::size_t i = 0;
    switch (filter) {
        case 0: std::memmove(dst, src, n); return true;
        case 1:
            if constexpr (bpp == 4) {
                // Four pixels at a time: a prefix sum of the pixels in two shifted additions, plus
                // the pixel on their left.
                const bytes16 zero{};
                bytes16 left{};
                for (; i + 16 <= n; i += 16) {
                    bytes16 x = load16(src + i);
                    x += __builtin_shufflevector(x, zero, 16, 16, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
                    x += __builtin_shufflevector(x, zero, 16, 16, 16, 16, 16, 16, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7);
                    x += left;
                    store16(dst + i, x);
                    left =
                        __builtin_shufflevector(x, x, 12, 13, 14, 15, 12, 13, 14, 15, 12, 13, 14, 15, 12, 13, 14, 15);
                }
                std::uint32_t last = 0;
                std::memcpy(&last, &left, 4);
                for (; i < n; i += 4) {
                    std::uint32_t x = 0;
                    std::memcpy(&x, src + i, 4);
                    last = add_bytes(x, last);
                    std::memcpy(dst + i, &last, 4);
                }
            } else {
                for (; i < bpp; ++i) {
                    dst[i] = src[i];
                }
                for (; i < n; ++i) {
                    dst[i] = static_cast<std::uint8_t>(src[i] + dst[i - bpp]);
                }
            }
            return true;
        case 2:
            for (; i + 16 <= n; i += 16) {
                store16(dst + i, load16(src + i) + load16(prev + i));
            }
            for (; i < n; ++i) {
                dst[i] = static_cast<std::uint8_t>(src[i] + prev[i]);
            }
            return true;
        case 3:
            for (; i < bpp; ++i) {
                dst[i] = static_cast<std::uint8_t>(src[i] + (prev[i] >> 1U));
            }
            for (; i < n; ++i) {
                dst[i] = static_cast<std::uint8_t>(src[i] + ((unsigned{dst[i - bpp]} + prev[i]) >> 1U));
            }
            return true;
        case 4:
            for (; i < bpp; ++i) {
                dst[i] = static_cast<std::uint8_t>(src[i] + prev[i]);
            }
            for (; i < n; ++i) {
                dst[i] = static_cast<std::uint8_t>(src[i] + paeth(dst[i - bpp], prev[i], prev[i - bpp]));
            }
            return true;
        default: return false;
    }
}

// Where a decode works: the calling thread's scratch, and the helpers of its decoder (none for a
// one-off decode, which does every band itself).
struct decode_context {
    decode_scratch& scratch;
    helper_threads* helpers = nullptr;
};

// Runs `work` for the bands [0, count): on the helpers too when there are any.
void run_bands(const decode_context& at, std::size_t count, const helper_threads::task& work) {
    if (at.helpers != nullptr) {
        at.helpers->run(count, work, at.scratch);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        work(i, at.scratch);
    }
}

// The image data in one piece: the single IDAT chunk's, or those of several joined in `joined`.
std::span<const std::uint8_t> image_data(const png_layout& layout, std::vector<std::uint8_t>& joined) {
    if (layout.data.size() == 1) {
        return layout.data.front();
    }
    joined.clear();
    joined.reserve(layout.data_bytes);
    for (const auto& part : layout.data) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Inflates the image data into exactly `size` bytes at `dest`, with the decompressor and the
// buffer that joins the data of several IDAT chunks that `scratch` keeps, so no image pays for them again.
asset_status inflate(const png_layout& layout, std::uint8_t* dest, std::size_t size, decode_scratch& scratch) {
    libdeflate_decompressor* decompressor = scratch.decompressor.get();
    if (decompressor == nullptr) {
        return {asset_fault::unreadable, "out of memory"};
    }
    const std::span<const std::uint8_t> in = image_data(layout, scratch.joined);
    const libdeflate_result r = libdeflate_zlib_decompress(decompressor, in.data(), in.size(), dest, size, nullptr);
    decode_scratch::trim(scratch.joined);
    switch (r) {
        case LIBDEFLATE_SUCCESS: return {};
        case LIBDEFLATE_SHORT_OUTPUT: return {asset_fault::corrupt, "less image data than its size"};
        case LIBDEFLATE_INSUFFICIENT_SPACE: return {asset_fault::corrupt, "more image data than its size"};
        default: return {asset_fault::corrupt, "bad compressed image data"};
    }
}

// 8-bit RGBA, not interlaced: inflated straight into the pixel buffer, each row undone from where
// it was inflated to its place a little further up (rows shed their filter bytes as they go).
asset_status decode_rgba8(const png_layout& layout, image& out, decode_scratch& scratch) {
    const std::size_t w = layout.header.width;
    const std::size_t h = layout.header.height;
    const std::size_t stride = w * 4;
    out.rgba.resize(h * (stride + 1));
    std::uint8_t* base = out.rgba.data();
    if (asset_status s = inflate(layout, base, out.rgba.size(), scratch); !s) {
        return s;
    }
    const std::uint8_t* prev = zero_row.data();
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = base + y * (stride + 1);
        std::uint8_t* dest = base + y * stride;
        if (!unfilter_row<4>(row[0], row + 1, dest, prev, stride)) {
            return {asset_fault::corrupt, "an unknown row filter"};
        }
        prev = dest;
    }
    out.rgba.resize(h * stride);
    return {};
}

// Adler-32 of two pieces one after the other, from each piece's own (`second_bytes` long).
std::uint32_t adler32_joined(std::uint32_t first, std::uint32_t second, std::size_t second_bytes) {
    constexpr std::uint32_t base = 65521;
    const auto rem = static_cast<std::uint32_t>(second_bytes % base);
    std::uint32_t sum1 = first & 0xFFFFU;
    std::uint32_t sum2 = static_cast<std::uint32_t>((std::uint64_t{rem} * sum1) % base);
    sum1 += (second & 0xFFFFU) + base - 1;
    sum2 += ((first >> 16U) & 0xFFFFU) + ((second >> 16U) & 0xFFFFU) + base - rem;
    sum1 -= sum1 >= base ? base : 0;
    sum1 -= sum1 >= base ? base : 0;
    sum2 -= sum2 >= 2 * base ? 2 * base : 0;
    sum2 -= sum2 >= base ? base : 0;
    return sum1 | (sum2 << 16U);
}

// A raw deflate stream's final block holding nothing (fixed codes, just the end code): closes a
// band's data, which ends at a full flush, so that it inflates as a stream by itself.
constexpr std::array<std::uint8_t, 2> final_empty_block = {0x03, 0x00};

// Inflates one band of an image to where the whole stream would inflate it in `base`
// (rows with their filter bytes), in `scratch`, and checks that it stands by itself. Its Adler-32
// goes to `adler`.
bool inflate_band(std::span<const std::uint8_t> in, const png_layout& layout, std::size_t band, std::uint8_t* raw,
                  std::uint32_t& adler, decode_scratch& scratch) {
    std::vector<std::uint8_t>& packed = scratch.packed;
    const std::size_t stride = row_bytes(layout.header);
    const std::size_t first_row = band * layout.band_rows;
    const std::size_t rows = std::min<std::size_t>(layout.band_rows, layout.header.height - first_row);
    const std::size_t from = band == 0 ? 2 : layout.band_starts[band - 1];
    const bool last = band == layout.band_starts.size();
    const std::size_t to = last ? in.size() - 4 : layout.band_starts[band];
    libdeflate_decompressor* decompressor = scratch.decompressor.get();
    if (decompressor == nullptr || to > in.size() - 4 || from >= to) {
        return false;
    }
    packed.assign(in.begin() + static_cast<std::ptrdiff_t>(from), in.begin() + static_cast<std::ptrdiff_t>(to));
    if (!last) {
        packed.insert(packed.end(), final_empty_block.begin(), final_empty_block.end());
    }
    const std::size_t raw_size = rows * (stride + 1);
    const bool fine = libdeflate_deflate_decompress(decompressor, packed.data(), packed.size(), raw, raw_size,
                                                    nullptr) == LIBDEFLATE_SUCCESS &&
                      raw[0] <= 1;  // none or sub: the row above is another band's
    if (fine) {
        adler = libdeflate_adler32(1, raw, raw_size);
    }
    decode_scratch::trim(packed);
    return fine;
}

// The zlib stream's two-byte header is one of deflate with no preset dictionary.
bool zlib_header_fine(std::span<const std::uint8_t> in) {
    return in.size() >= 6 && (in[0] & 0x0FU) == 8 && (in[0] >> 4U) <= 7 && (in[1] & 0x20U) == 0 &&
           ((unsigned{in[0]} << 8U) | in[1]) % 31 == 0;
}

// The bands' Adler-32 (`adlers`, one a band) together are the one stream's, which ends `in`.
bool bands_hold_stream(std::span<const std::uint8_t> in, const png_layout& layout,
                       const std::vector<std::uint32_t>& adlers) {
    const std::size_t stride = row_bytes(layout.header);
    std::uint32_t adler = adlers[0];
    for (std::size_t b = 1; b < adlers.size(); ++b) {
        const std::size_t rows = std::min<std::size_t>(layout.band_rows, layout.header.height - b * layout.band_rows);
        adler = adler32_joined(adler, adlers[b], rows * (stride + 1));
    }
    return adler == be32(in.data() + in.size() - 4);
}

// Where the bands of one image are. A band is undone once it is inflated and the band above is
// undone (its last row's bytes lie under this band's first row), by whichever thread makes the
// later of the two true: nobody waits for another band.
struct band_progress {
    explicit band_progress(std::size_t bands) : inflated(bands), undone(bands), taken(bands), fine(bands) {}
    std::vector<std::atomic<bool>> inflated;
    std::vector<std::atomic<bool>> undone;
    std::vector<std::atomic<bool>> taken;  // its undoing started
    std::vector<std::atomic<bool>> fine;   // inflated, and undone, rightly
};

// Undoes band `band` and those below it, as far as they are ready and nobody else has taken them.
void undo_bands_from(std::size_t band, const png_layout& layout, std::uint8_t* base, band_progress& p) {
    const std::size_t stride = std::size_t{layout.header.width} * 4;
    const std::size_t h = layout.header.height;
    for (; band < p.undone.size(); ++band) {
        if (!p.inflated[band] || (band > 0 && !p.undone[band - 1]) || p.taken[band].exchange(true)) {
            return;
        }
        bool ok = p.fine[band];
        const std::size_t first_row = band * layout.band_rows;
        const std::size_t last_row = std::min<std::size_t>(first_row + layout.band_rows, h);
        const std::uint8_t* prev = zero_row.data();
        for (std::size_t y = first_row; y < last_row && ok; ++y) {
            const std::uint8_t* row = base + y * (stride + 1);
            std::uint8_t* dest = base + y * stride;
            ok = unfilter_row<4>(row[0], row + 1, dest, prev, stride);
            prev = dest;
        }
        p.fine[band] = ok;
        p.undone[band] = true;
    }
}

// 8-bit RGBA in bands (a baND chunk): the bands inflated at once, on this thread and the helpers,
// into the pixel buffer as the whole stream would be, and each undone up into its rows in turn.
// False when the bands do not hold the image (the whole stream is decoded instead, which says
// what is wrong with it); the Adler-32 of the bands together must be the stream's.
bool decode_rgba8_bands(const png_layout& layout, image& out, const decode_context& at) {
    const std::span<const std::uint8_t> in = image_data(layout, at.scratch.joined);
    const std::size_t bands = layout.band_starts.size() + 1;
    const std::size_t stride = std::size_t{layout.header.width} * 4;
    const std::size_t h = layout.header.height;
    bool fine = zlib_header_fine(in);
    if (fine) {
        out.rgba.resize(h * (stride + 1));
        std::uint8_t* base = out.rgba.data();
        std::vector<std::uint32_t> adlers(bands, 0);
        band_progress progress(bands);
        run_bands(at, bands, [&](std::size_t band, decode_scratch& scratch) {
            bool ok = false;
            try {
                ok = inflate_band(in, layout, band, base + band * layout.band_rows * (stride + 1), adlers[band],
                                  scratch);
            } catch (...) {
                ok = false;  // out of memory for the band's data: the whole stream is tried instead
            }
            progress.fine[band] = ok;
            progress.inflated[band] = true;
            undo_bands_from(band, layout, base, progress);
        });
        const auto all = [](const std::vector<std::atomic<bool>>& v) {
            return std::all_of(v.begin(), v.end(), [](const std::atomic<bool>& b) { return b.load(); });
        };
        fine = all(progress.fine) && all(progress.undone);
        fine = fine && bands_hold_stream(in, layout, adlers);
        if (fine) {
            out.rgba.resize(h * stride);
        }
    }
    decode_scratch::trim(at.scratch.joined);
    return fine;
}

// 8-bit RGB, not interlaced: inflated into a scratch buffer, undone there, widened to RGBA.
asset_status decode_rgb8(const png_layout& layout, image& out, decode_scratch& scratch) {
    const std::size_t w = layout.header.width;
    const std::size_t h = layout.header.height;
    const std::size_t stride = w * 3;
    const std::size_t raw_size = h * (stride + 1);
    // Left unfilled: the inflate writes every byte (make_unique_for_overwrite, which the web
    // build's C++ library lacks).
    const std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[raw_size]);
    if (asset_status s = inflate(layout, raw.get(), raw_size, scratch); !s) {
        return s;
    }
    out.rgba.resize(w * h * 4);
    const std::uint8_t* prev = zero_row.data();
    for (std::size_t y = 0; y < h; ++y) {
        std::uint8_t* row = raw.get() + y * (stride + 1);
        if (!unfilter_row<3>(row[0], row + 1, row + 1, prev, stride)) {
            return {asset_fault::corrupt, "an unknown row filter"};
        }
        const std::uint8_t* src = row + 1;
        std::uint8_t* dest = out.rgba.data() + y * w * 4;
        for (std::size_t x = 0; x < w; ++x) {
            dest[4 * x] = src[3 * x];
            dest[4 * x + 1] = src[3 * x + 1];
            dest[4 * x + 2] = src[3 * x + 2];
            dest[4 * x + 3] = 0xFF;
        }
        prev = src;
    }
    return {};
}

// A palette image's colours as RGBA entries for every index a byte holds: the palette's colours
// with the tRNS alphas (opaque past them), and opaque black past the palette, as libpng gives an
// index the palette lacks.
using palette_table = std::array<std::uint32_t, 256>;

palette_table table_of(const png_layout& layout) {
    palette_table table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::array<std::uint8_t, 4> entry = {0, 0, 0, 0xFF};
        if (3 * i < layout.palette.size()) {
            std::memcpy(entry.data(), layout.palette.data() + 3 * i, 3);
        }
        if (i < layout.alphas.size()) {
            entry[3] = layout.alphas[i];
        }
        std::memcpy(&table[i], entry.data(), 4);
    }
    return table;
}

// Undoes `rows` rows of a palette image inflated at `raw` (rows with their filter bytes), there,
// and looks each index up into its RGBA pixel, rows from `rgba` on. The first row must not look at
// the row above it (the image's first row, or a band's). False at an unknown filter.
bool undo_palette_rows(const png_layout& layout, const palette_table& table, std::uint8_t* raw, std::size_t rows,
                       std::uint8_t* rgba) {
    const std::size_t w = layout.header.width;
    const unsigned bits = layout.header.depth;
    const std::size_t stride = row_bytes(layout.header);
    const std::uint8_t* prev = zero_row.data();
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* row = raw + y * (stride + 1);
        if (!unfilter_row<1>(row[0], row + 1, row + 1, prev, stride)) {
            return false;
        }
        const std::uint8_t* src = row + 1;
        std::uint8_t* dest = rgba + y * w * 4;
        if (bits == 8) {
            for (std::size_t x = 0; x < w; ++x) {
                std::memcpy(dest + 4 * x, &table[src[x]], 4);
            }
        } else {
            const unsigned per_byte = 8 / bits;
            const unsigned mask = (1U << bits) - 1;
            for (std::size_t x = 0; x < w; ++x) {
                const unsigned shift = 8 - bits * (1 + static_cast<unsigned>(x % per_byte));
                std::memcpy(dest + 4 * x, &table[(src[x / per_byte] >> shift) & mask], 4);
            }
        }
        prev = src;
    }
    return true;
}

// A palette image at 1, 2, 4 or 8 bits an index, not interlaced: inflated into `scratch`, each row
// undone there (filters work on whole bytes) and looked up, index by index.
asset_status decode_palette(const png_layout& layout, image& out, decode_scratch& scratch) {
    std::vector<std::uint8_t>& raw = scratch.raw;
    const std::size_t h = layout.header.height;
    raw.resize(h * (row_bytes(layout.header) + 1));
    asset_status s = inflate(layout, raw.data(), raw.size(), scratch);
    if (s) {
        out.rgba.resize(std::size_t{layout.header.width} * h * 4);
        if (!undo_palette_rows(layout, table_of(layout), raw.data(), h, out.rgba.data())) {
            s = {asset_fault::corrupt, "an unknown row filter"};
        }
    }
    decode_scratch::trim(raw);
    return s;
}

// A palette image in bands (a baND chunk): each band inflated into the scratch of the thread that
// takes it (a band's indices, not the image's: fewer fresh pages in a fresh process), undone and
// looked up by itself, on this thread and the helpers at once, so the pixel buffer's fresh pages
// fault in on all of them. False when the bands do not hold the image (the whole stream is
// decoded instead).
bool decode_palette_bands(const png_layout& layout, image& out, const decode_context& at) {
    const std::span<const std::uint8_t> in = image_data(layout, at.scratch.joined);
    const std::size_t bands = layout.band_starts.size() + 1;
    const std::size_t h = layout.header.height;
    const std::size_t w = layout.header.width;
    bool fine = zlib_header_fine(in);
    if (fine) {
        out.rgba.resize(w * h * 4);
        const palette_table table = table_of(layout);
        std::vector<std::uint32_t> adlers(bands, 0);
        std::vector<std::atomic<bool>> done(bands);
        run_bands(at, bands, [&](std::size_t band, decode_scratch& scratch) {
            std::vector<std::uint8_t>& raw = scratch.raw;
            const std::size_t first = band * layout.band_rows;
            const std::size_t rows = std::min<std::size_t>(layout.band_rows, h - first);
            bool ok = false;
            try {
                raw.resize(rows * (row_bytes(layout.header) + 1));
                ok = inflate_band(in, layout, band, raw.data(), adlers[band], scratch) &&
                     undo_palette_rows(layout, table, raw.data(), rows, out.rgba.data() + first * w * 4);
            } catch (...) {
                ok = false;  // out of memory for the band's data: the whole stream is tried instead
            }
            decode_scratch::trim(raw);
            done[band] = ok;
        });
        fine = std::all_of(done.begin(), done.end(), [](const std::atomic<bool>& b) { return b.load(); }) &&
               bands_hold_stream(in, layout, adlers);
    }
    decode_scratch::trim(at.scratch.joined);
    return fine;
}

// Every other kind of PNG, through libpng's simplified reader; the size was checked already.
asset_status decode_with_libpng(std::span<const std::uint8_t> bytes, image& out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()) == 0) {
        return {asset_fault::corrupt, img.message};
    }
    img.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        asset_status s{asset_fault::corrupt, img.message};
        png_image_free(&img);
        return s;
    }
    return {};
}

// Empties `out`, its pixel memory given back to the pool it came from (which the next decode uses).
void clear_image(image& out) {
    out.width = 0;
    out.height = 0;
    out.trim = {};
    out.rgba = pixel_bytes(out.rgba.get_allocator());
}

asset_status decode_with(std::span<const std::uint8_t> bytes, image& out, const decode_context& at) {
    clear_image(out);
    if (bytes.empty()) {
        return {asset_fault::empty, "0 bytes"};
    }
    png_layout layout;
    if (asset_status s = walk_chunks(bytes, layout); !s) {
        return s;
    }
    const png_header& h = layout.header;
    asset_status s;
    const bool banded = layout.band_rows != 0;
    if (h.depth == 8 && h.interlace == 0 && h.colour == 6) {
        s = banded && decode_rgba8_bands(layout, out, at) ? asset_status{} : decode_rgba8(layout, out, at.scratch);
    } else if (h.interlace == 0 && h.colour == 3) {
        s = banded && decode_palette_bands(layout, out, at) ? asset_status{} : decode_palette(layout, out, at.scratch);
    } else if (h.depth == 8 && h.interlace == 0 && h.colour == 2 && !layout.colour_key) {
        s = decode_rgb8(layout, out, at.scratch);
    } else {
        s = decode_with_libpng(bytes, out);
    }
    if (!s) {
        clear_image(out);
        return s;
    }
    out.width = static_cast<int>(h.width);
    out.height = static_cast<int>(h.height);
    out.trim = layout.trim;
    return s;
}

// Reads `file` into the scratch's buffer, so that no file costs fresh pages of its own, and decodes it.
asset_status decode_file_with(const std::filesystem::path& file, image& out, const decode_context& at) {
    clear_image(out);
    asset_status s = read_asset_file(file, max_png_file_bytes, at.scratch.file);
    if (s) {
        s = decode_with(at.scratch.file, out, at);
    }
    decode_scratch::trim(at.scratch.file);
    return s;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr int most_helpers = 0;
#else
// The most helper threads by default: a decode shares the machine with the game's own thread, a
// renderer's and the decode-ahead's.
constexpr int most_helpers = 3;
#endif

}  // namespace

decode_scratch::decode_scratch() : decompressor(libdeflate_alloc_decompressor()) {}

decode_scratch::~decode_scratch() = default;

void decode_scratch::decompressor_deleter::operator()(libdeflate_decompressor* d) const {
    libdeflate_free_decompressor(d);
}

void decode_scratch::trim(std::vector<std::uint8_t>& v) {
    if (v.capacity() > kept_bytes) {
        std::vector<std::uint8_t>().swap(v);
    }
}

asset_status decode_png(std::span<const std::uint8_t> bytes, image& out) {
    decode_scratch scratch;
    return decode_with(bytes, out, {scratch});
}

asset_status decode_png_file(const std::filesystem::path& file, image& out) {
    decode_scratch scratch;
    return decode_file_with(file, out, {scratch});
}

// The scratch of the threads that decode with the decoder: one set a decode under way, handed out
// from those a decode before gave back (a thread that decodes again finds its pages made).
struct png_decoder::state {
    explicit state(int helper_count) : helpers(static_cast<unsigned>(std::max(helper_count, 0))) {}

    // A scratch set no other decode uses now.
    std::unique_ptr<decode_scratch> take() {
        {
            const std::lock_guard lock(mutex);
            if (!idle.empty()) {
                std::unique_ptr<decode_scratch> s = std::move(idle.back());
                idle.pop_back();
                return s;
            }
        }
        return std::make_unique<decode_scratch>();
    }

    // Gives back a set taken, for the next decode.
    void give_back(std::unique_ptr<decode_scratch> s) noexcept {
        const std::lock_guard lock(mutex);
        try {
            idle.push_back(std::move(s));
        } catch (...) {  // NOLINT(bugprone-empty-catch): no room to keep it: it goes
        }
    }

    // Runs `decode` with a scratch set of its own and the helpers.
    template <class F>
    asset_status with_scratch(F&& decode) {
        std::unique_ptr<decode_scratch> s = take();
        asset_status status = decode(decode_context{*s, helpers.count() > 0 ? &helpers : nullptr});
        give_back(std::move(s));
        return status;
    }

    std::mutex mutex;
    std::vector<std::unique_ptr<decode_scratch>> idle;
    engine::helper_threads helpers;  // last: joined first, while the scratch is still there
};

int png_decoder::default_helper_threads() {
    const auto cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, most_helpers);
}

png_decoder::png_decoder(int helper_threads) : state_(std::make_unique<state>(helper_threads)) {}

png_decoder::~png_decoder() = default;

asset_status png_decoder::decode(std::span<const std::uint8_t> bytes, image& out) {
    return state_->with_scratch([&](const decode_context& at) { return decode_with(bytes, out, at); });
}

asset_status png_decoder::decode_file(const std::filesystem::path& file, image& out) {
    return state_->with_scratch([&](const decode_context& at) { return decode_file_with(file, out, at); });
}

int png_decoder::helper_threads() const { return static_cast<int>(state_->helpers.count()); }

std::size_t png_file_rgba_bytes(const std::filesystem::path& file) {
    // The signature (8), then the header chunk's length (4), type (4), width (4) and height (4).
    constexpr std::size_t head_bytes = 24;
    std::array<std::uint8_t, head_bytes> head{};
    // Non-blocking, as read_asset_file opens: a pipe under an image's name does not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // NOLINT(*-vararg)
    if (fd < 0) {
        return 0;
    }
    struct stat info {};
    std::size_t got = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        while (got < head_bytes) {
            const ssize_t n = ::read(fd, head.data() + got, head_bytes - got);
            if (n > 0) {
                got += static_cast<std::size_t>(n);
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
    }
    ::close(fd);
    if (got < head_bytes || std::memcmp(head.data(), png_signature, sizeof png_signature) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
        return 0;
    }
    const std::uint32_t width = be32(head.data() + 16);
    const std::uint32_t height = be32(head.data() + 20);
    constexpr auto side = static_cast<std::uint32_t>(max_image_side);
    if (width == 0 || height == 0 || width > side || height > side) {
        return 0;
    }
    return std::size_t{width} * height * 4;
}

}  // namespace engine
