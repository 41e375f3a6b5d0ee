#include <engine/png_decoder.h>

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// What the chunk walk found: the header and where the compressed image data lies.
struct png_layout {
    png_header header;
    std::vector<std::span<const std::uint8_t>> data;
    std::size_t data_bytes = 0;
    bool colour_key = false;  // a tRNS chunk
    image_trim trim;          // from a trIM chunk; none when the image is stored whole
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

// Walks the chunks from the signature to IEND: lengths within the file, known critical chunks in
// order, their checksums right. Ancillary chunks are skipped unread (their checksums unchecked: the
// decoder uses none of them but tRNS's presence). Stops at the header when the size is refused.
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
        } else if (name == trim_chunk) {
            if (asset_status s = read_trim(data, at, out); !s) {
                return s;
            }
        } else if (critical && name != "PLTE") {
            return {asset_fault::corrupt, "an unknown critical chunk " + name};
        }
    }
    if (out.data.empty()) {
        return {asset_fault::corrupt, "no image data"};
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

struct decompressor_deleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Scratch kept by a thread between images up to this size, bytes; a larger one is let go after use.
constexpr std::size_t kept_scratch_bytes = std::size_t{1} << 20U;

// Empties `v`, and lets its memory go when it grew beyond what a thread keeps.
void trim_scratch(std::vector<std::uint8_t>& v) {
    v.clear();
    if (v.capacity() > kept_scratch_bytes) {
        std::vector<std::uint8_t>().swap(v);
    }
}

// Inflates the image data into exactly `size` bytes at `dest`. Each thread keeps its decompressor
// and the buffer that joins the data of several IDAT chunks, so no image pays for them again.
asset_status inflate(const png_layout& layout, std::uint8_t* dest, std::size_t size) {
    thread_local const std::unique_ptr<libdeflate_decompressor, decompressor_deleter> decompressor(
        libdeflate_alloc_decompressor());
    thread_local std::vector<std::uint8_t> joined;
    if (!decompressor) {
        return {asset_fault::unreadable, "out of memory"};
    }
    std::span<const std::uint8_t> in = layout.data.front();
    if (layout.data.size() > 1) {
        joined.reserve(layout.data_bytes);
        for (const auto& part : layout.data) {
            joined.insert(joined.end(), part.begin(), part.end());
        }
        in = joined;
    }
    const libdeflate_result r =
        libdeflate_zlib_decompress(decompressor.get(), in.data(), in.size(), dest, size, nullptr);
    trim_scratch(joined);
    switch (r) {
        case LIBDEFLATE_SUCCESS: return {};
        case LIBDEFLATE_SHORT_OUTPUT: return {asset_fault::corrupt, "less image data than its size"};
        case LIBDEFLATE_INSUFFICIENT_SPACE: return {asset_fault::corrupt, "more image data than its size"};
        default: return {asset_fault::corrupt, "bad compressed image data"};
    }
}

// 8-bit RGBA, not interlaced: inflated straight into the pixel buffer, each row undone from where
// it was inflated to its place a little further up (rows shed their filter bytes as they go).
asset_status decode_rgba8(const png_layout& layout, image& out) {
    const std::size_t w = layout.header.width;
    const std::size_t h = layout.header.height;
    const std::size_t stride = w * 4;
    out.rgba.resize(h * (stride + 1));
    std::uint8_t* base = out.rgba.data();
    if (asset_status s = inflate(layout, base, out.rgba.size()); !s) {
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

// 8-bit RGB, not interlaced: inflated into a scratch buffer, undone there, widened to RGBA.
asset_status decode_rgb8(const png_layout& layout, image& out) {
    const std::size_t w = layout.header.width;
    const std::size_t h = layout.header.height;
    const std::size_t stride = w * 3;
    const std::size_t raw_size = h * (stride + 1);
    // Left unfilled: the inflate writes every byte (make_unique_for_overwrite, which the web
    // build's C++ library lacks).
    const std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[raw_size]);
    if (asset_status s = inflate(layout, raw.get(), raw_size); !s) {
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

}  // namespace

asset_status decode_png(std::span<const std::uint8_t> bytes, image& out) {
    out = image{};
    if (bytes.empty()) {
        return {asset_fault::empty, "0 bytes"};
    }
    png_layout layout;
    if (asset_status s = walk_chunks(bytes, layout); !s) {
        return s;
    }
    const png_header& h = layout.header;
    asset_status s;
    if (h.depth == 8 && h.interlace == 0 && h.colour == 6) {
        s = decode_rgba8(layout, out);
    } else if (h.depth == 8 && h.interlace == 0 && h.colour == 2 && !layout.colour_key) {
        s = decode_rgb8(layout, out);
    } else {
        s = decode_with_libpng(bytes, out);
    }
    if (!s) {
        out = image{};
        return s;
    }
    out.width = static_cast<int>(h.width);
    out.height = static_cast<int>(h.height);
    out.trim = layout.trim;
    return s;
}

asset_status decode_png_file(const std::filesystem::path& file, image& out) {
    out = image{};
    // Each thread reads its files into one buffer, so no file costs fresh pages of its own.
    thread_local std::vector<std::uint8_t> bytes;
    asset_status s = read_asset_file(file, max_png_file_bytes, bytes);
    if (s) {
        s = decode_png(bytes, out);
    }
    trim_scratch(bytes);
    return s;
}

}  // namespace engine
