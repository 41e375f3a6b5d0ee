// The engine's PNG decoder: every kind of PNG decodes to the pixels libpng gives, and files that are
// not PNGs, or not whole, or too large, are refused with the reason.

#include "support.h"

#include <engine/images/png_decoder.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using engine::asset_fault;
using engine_test::temp_dir;

struct png_kind {
    const char* what;
    int colour;  // PNG_COLOR_TYPE_...
    int depth;
    int interlace;
    int filters;  // PNG_FILTER_... the writer may choose from
    int entries;  // a palette image's colours (0: as many as its depth holds)
    int alphas;   // of those, how many the tRNS chunk gives an alpha
};

// Each filter alone on the fast paths (8-bit RGBA and RGB), the kinds libpng decodes for us, then
// palettes of every depth, with alphas or none and with indices past their colours (fast path but
// interlaced).
constexpr png_kind kinds[] = {
    {"rgba, no filter", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, PNG_FILTER_NONE, 0, 0},
    {"rgba, sub", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, PNG_FILTER_SUB, 0, 0},
    {"rgba, up", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, PNG_FILTER_UP, 0, 0},
    {"rgba, average", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, PNG_FILTER_AVG, 0, 0},
    {"rgba, paeth", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, PNG_FILTER_PAETH, 0, 0},
    {"rgba, any filter", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS, 0, 0},
    {"rgb, sub", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, PNG_FILTER_SUB, 0, 0},
    {"rgb, up", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, PNG_FILTER_UP, 0, 0},
    {"rgb, average", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, PNG_FILTER_AVG, 0, 0},
    {"rgb, paeth", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, PNG_FILTER_PAETH, 0, 0},
    {"rgba, interlaced", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7, PNG_ALL_FILTERS, 0, 0},
    {"rgba, 16-bit", PNG_COLOR_TYPE_RGBA, 16, PNG_INTERLACE_NONE, PNG_ALL_FILTERS, 0, 0},
    {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS, 0, 0},
    {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS, 0, 0},
    {"palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, PNG_FILTER_NONE, 0, 0},
    {"palette, any filter", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS, 0, 0},
    {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS, 0, 129},
    {"palette of 16, alphas", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, PNG_ALL_FILTERS, 0, 5},
    {"palette of 4", PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_NONE, PNG_ALL_FILTERS, 0, 1},
    {"palette of 2", PNG_COLOR_TYPE_PALETTE, 1, PNG_INTERLACE_NONE, PNG_ALL_FILTERS, 0, 0},
    {"palette of 3 at 4 bits", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, PNG_ALL_FILTERS, 3, 3},
    {"palette, interlaced", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_ADAM7, PNG_ALL_FILTERS, 0, 7},
};

// A picture with gradients, noise and flat runs, so that every filter has work to do.
std::uint8_t sample(int x, int y, int c) {
    const auto noise = static_cast<unsigned>(x * 7919 + y * 104729 + c * 31) * 2654435761U;
    if ((x / 5 + y / 3) % 3 == 0) {
        return static_cast<std::uint8_t>(noise >> 24U);
    }
    return static_cast<std::uint8_t>(x * (c + 1) + y * (3 - c) * 2);
}

// Writes `kind` with libpng at `w` x `h`; a palette image's colours are a ramp of its entries,
// their alphas another.
void write_kind(const std::filesystem::path& file, const png_kind& kind, int w, int h) {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), kind.depth, kind.colour,
                 kind.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(256);
    std::vector<png_byte> alphas(256);
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
        const int entries = kind.entries > 0 ? kind.entries : 1 << kind.depth;
        for (int i = 0; i < entries; ++i) {
            const int v = i * 255 / std::max(entries - 1, 1);
            palette[i] = {static_cast<png_byte>(v), static_cast<png_byte>(255 - v), static_cast<png_byte>(v / 2)};
            alphas[i] = static_cast<png_byte>((i * 37) & 0xFF);
        }
        png_set_PLTE(png, info, palette.data(), entries);
        if (kind.alphas > 0) {
            png_set_tRNS(png, info, alphas.data(), kind.alphas, nullptr);
        }
        png_set_packing(png);
        png_set_check_for_invalid_index(png, 0);  // indices past the colours are written on purpose
    }
    png_set_filter(png, 0, kind.filters);
    png_write_info(png, info);
    const int channels = kind.colour == PNG_COLOR_TYPE_RGBA         ? 4
                         : kind.colour == PNG_COLOR_TYPE_RGB        ? 3
                         : kind.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                    : 1;
    const int bytes = std::max(kind.depth / 8, 1);
    const int index_mask = (1 << kind.depth) - 1;  // a palette image's indices, whatever its colours
    std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(static_cast<std::size_t>(w * channels * bytes)));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < channels * bytes; ++c) {
                const std::uint8_t v = sample(x, y, c);
                rows[y][static_cast<std::size_t>((x * channels * bytes) + c)] =
                    kind.colour == PNG_COLOR_TYPE_PALETTE ? static_cast<std::uint8_t>(v & index_mask) : v;
            }
        }
        pointers.push_back(rows[y].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

std::vector<std::uint8_t> libpng_rgba(const std::filesystem::path& file) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_file(&img, file.c_str()), 0) << img.message;
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(img));
    EXPECT_NE(png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr), 0) << img.message;
    return pixels;
}

TEST(png_decoder, gives_the_pixels_libpng_gives_for_every_kind_of_png) {
    temp_dir dir;
    for (const png_kind& kind : kinds) {
        // 1 x 1, a width that is no multiple of anything, and a size large enough for many IDAT chunks.
        for (const auto& [w, h] : {std::pair{1, 1}, std::pair{37, 19}, std::pair{301, 240}}) {
            SCOPED_TRACE(::testing::Message() << kind.what << ", " << w << "x" << h);
            const auto file = dir.path() / "kind.png";
            write_kind(file, kind, w, h);
            engine::image out;
            const engine::asset_status s = engine::decode_png_file(file, out);
            ASSERT_TRUE(s) << s.detail;
            EXPECT_EQ(out.width, w);
            EXPECT_EQ(out.height, h);
            const std::vector<std::uint8_t> expected = libpng_rgba(file);
            ASSERT_EQ(out.rgba.size(), expected.size());
            EXPECT_EQ(std::memcmp(out.rgba.data(), expected.data(), expected.size()), 0);
        }
    }
}

// --- files that are no good ----------------------------------------------------------------

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> static_cast<unsigned>(shift)));
    }
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG of only a signature and a header declaring `w` x `h` RGBA, then `rest` chunks.
std::vector<std::uint8_t> header_only(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    return out;
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(png_decoder, refuses_what_is_no_whole_png_saying_why) {
    temp_dir dir;
    write_kind(dir.path() / "good.png", kinds[5], 64, 48);
    const std::vector<std::uint8_t> good = file_bytes(dir.path() / "good.png");
    ASSERT_GT(good.size(), 200U);

    std::vector<std::uint8_t> bad_crc = good;
    bad_crc[good.size() / 2] ^= 0x40U;  // inside the image data
    std::vector<std::uint8_t> no_end(good.begin(), good.end() - 12);
    std::vector<std::uint8_t> huge = header_only(16384, 16384);  // 1 GiB of pixels declared in 45 bytes
    std::vector<std::uint8_t> wide = header_only(4097, 1);
    std::vector<std::uint8_t> limit_no_data = header_only(4096, 4096);
    chunk(limit_no_data, "IEND", {});
    std::vector<std::uint8_t> short_data = header_only(64, 64);
    {
        // Valid zlib data, but for one row of the 64 declared.
        std::vector<std::uint8_t> row(1 + 64 * 4, 0);
        std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(row.size())));
        uLongf n = packed.size();
        ASSERT_EQ(compress(packed.data(), &n, row.data(), static_cast<uLong>(row.size())), Z_OK);
        packed.resize(n);
        chunk(short_data, "IDAT", packed);
        chunk(short_data, "IEND", {});
    }
    std::vector<std::uint8_t> garbage_data = header_only(8, 8);
    chunk(garbage_data, "IDAT", std::vector<std::uint8_t>(40, 0xAB));
    chunk(garbage_data, "IEND", {});
    std::vector<std::uint8_t> unknown_critical = header_only(8, 8);
    chunk(unknown_critical, "ABCD", {1, 2, 3});
    chunk(unknown_critical, "IEND", {});

    struct row {
        const char* what;
        std::vector<std::uint8_t> bytes;
        asset_fault fault;
        const char* detail;  // a part of the detail, or ""
    };
    const row rows[] = {
        {"zero bytes", {}, asset_fault::empty, ""},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, asset_fault::not_png, ""},
        {"half a signature", {0x89, 'P', 'N'}, asset_fault::truncated, ""},
        {"the signature alone", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), asset_fault::truncated, ""},
        {"half the file", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         asset_fault::truncated, "inside a chunk"},
        {"all but the end chunk", no_end, asset_fault::truncated, "before its end"},
        {"a flipped bit", bad_crc, asset_fault::corrupt, "checksum"},
        {"16384 x 16384 declared", huge, asset_fault::too_large, "16384x16384"},
        {"one pixel too wide", wide, asset_fault::too_large, "4097x1"},
        {"the largest size, no data", limit_no_data, asset_fault::corrupt, "no image data"},
        {"too little image data", short_data, asset_fault::corrupt, "less image data"},
        {"data that is no zlib stream", garbage_data, asset_fault::corrupt, "compressed"},
        {"an unknown critical chunk", unknown_critical, asset_fault::corrupt, "ABCD"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        engine::image out;
        out.width = 5;  // emptied on failure
        const engine::asset_status s = engine::decode_png(r.bytes, out);
        EXPECT_EQ(s.fault, r.fault) << s.detail;
        EXPECT_NE(s.detail.find(r.detail), std::string::npos) << s.detail;
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(out.rgba.empty());
    }
    engine::image fine;
    EXPECT_TRUE(engine::decode_png(good, fine));
    EXPECT_EQ(fine.width, 64);
}

// A trimmed image names the picture it was cut from in a trIM chunk: the picture's size and the
// stored box's offset. The pixels are the stored box's; a box that does not fit is refused.
TEST(png_decoder, reads_the_picture_a_trimmed_image_was_cut_from) {
    temp_dir dir;
    write_kind(dir.path() / "box.png", kinds[5], 64, 48);
    const std::vector<std::uint8_t> good = file_bytes(dir.path() / "box.png");
    constexpr std::size_t after_header = 8 + 25;
    const auto with_trim = [&good](std::vector<std::uint32_t> fields, bool break_checksum = false) {
        std::vector<std::uint8_t> data;
        for (std::uint32_t f : fields) {
            put32(data, f);
        }
        std::vector<std::uint8_t> out(good.begin(), good.begin() + after_header);
        chunk(out, "trIM", data);
        if (break_checksum) {
            out.back() ^= 1U;
        }
        out.insert(out.end(), good.begin() + after_header, good.end());
        return out;
    };
    struct row {
        const char* what;
        std::vector<std::uint8_t> bytes;
        asset_fault fault;  // none: decoded
        engine::image_trim trim;
    };
    const row rows[] = {
        {"a box inside its picture", with_trim({812, 870, 300, 700}), asset_fault::none, {812, 870, 300, 700}},
        {"a box at the picture's far corner", with_trim({100, 60, 36, 12}), asset_fault::none, {100, 60, 36, 12}},
        {"a box one pixel beyond", with_trim({100, 60, 37, 12}), asset_fault::corrupt, {}},
        {"an offset past any picture", with_trim({4096, 4096, 0xFFFFFFF0U, 0}), asset_fault::corrupt, {}},
        {"a picture beyond the largest", with_trim({4097, 60, 0, 0}), asset_fault::too_large, {}},
        {"three numbers", with_trim({100, 60, 0}), asset_fault::corrupt, {}},
        {"a wrong checksum", with_trim({100, 60, 0, 0}, true), asset_fault::corrupt, {}},
    };
    engine::image whole;
    ASSERT_TRUE(engine::decode_png(good, whole));
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        engine::image out;
        const engine::asset_status s = engine::decode_png(r.bytes, out);
        EXPECT_EQ(s.fault, r.fault) << s.detail;
        if (r.fault != asset_fault::none) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        EXPECT_EQ(out.trim, r.trim);
        EXPECT_EQ(out.width, 64);
        EXPECT_EQ(out.full_width(), static_cast<int>(r.trim.full_width));
        EXPECT_EQ(out.full_height(), static_cast<int>(r.trim.full_height));
        EXPECT_TRUE(out.rgba == whole.rgba);
    }
    EXPECT_EQ(whole.full_width(), 64) << "a PNG without the chunk is its own picture";
}

// --- images stored in bands ----------------------------------------------------------------

// The parts of a PNG stored in bands of rows: each band flushed whole in the zlib stream, its first
// row filtered with `band_filter`, later rows with up; `starts` are where bands after the first
// begin in the stream. A pixel is `channels` bytes: 4 of RGBA, or 1 palette index.
struct banded {
    std::vector<std::uint8_t> stream;
    std::vector<std::uint32_t> starts;
};

banded band_stream(int w, int h, int rows, std::uint8_t band_filter, int channels) {
    const auto bpp = static_cast<std::size_t>(channels);
    const auto stride = static_cast<std::size_t>(w) * bpp;
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t filter = y % rows == 0 ? band_filter : 2;
        raw.push_back(filter);
        for (std::size_t i = 0; i < stride; ++i) {
            const int x = static_cast<int>(i / bpp);
            const int c = static_cast<int>(i % bpp);
            const std::uint8_t left = i >= bpp ? sample(x - 1, y, c) : 0;
            const std::uint8_t up = y > 0 ? sample(x, y - 1, c) : 0;
            const std::uint8_t base = filter == 1 ? left : filter == 2 ? up : 0;
            raw.push_back(static_cast<std::uint8_t>(sample(x, y, c) - base));
        }
    }
    banded out;
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    out.stream.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 1024);
    z.next_out = out.stream.data();
    z.avail_out = static_cast<uInt>(out.stream.size());
    for (int y = 0; y < h; y += rows) {
        if (y > 0) {
            out.starts.push_back(static_cast<std::uint32_t>(z.total_out));
        }
        const int n = std::min(rows, h - y);
        z.next_in = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
        z.avail_in = static_cast<uInt>(static_cast<std::size_t>(n) * (stride + 1));
        deflate(&z, y + n < h ? Z_FULL_FLUSH : Z_FINISH);
    }
    out.stream.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The RGBA a banded palette image gives index `i`: its colour, and an alpha for the first 100.
std::array<std::uint8_t, 4> banded_entry(int i) {
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2),
            static_cast<std::uint8_t>(i < 100 ? (i * 37) & 0xFF : 0xFF)};
}

// A whole PNG of `w` x `h` RGBA, or of 8-bit palette indices when `channels` is 1 (a palette of 256
// banded_entry colours): the stream in one IDAT chunk, after a baND chunk of `fields` when there
// are any.
std::vector<std::uint8_t> banded_png(int w, int h, const std::vector<std::uint32_t>& fields,
                                     const std::vector<std::uint8_t>& stream, int channels) {
    std::vector<std::uint8_t> out = header_only(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    if (channels == 1) {
        out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<std::uint8_t> ihdr;
        put32(ihdr, static_cast<std::uint32_t>(w));
        put32(ihdr, static_cast<std::uint32_t>(h));
        ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
        chunk(out, "IHDR", ihdr);
        std::vector<std::uint8_t> colours;
        std::vector<std::uint8_t> alphas;
        for (int i = 0; i < 256; ++i) {
            const std::array<std::uint8_t, 4> e = banded_entry(i);
            colours.insert(colours.end(), e.begin(), e.begin() + 3);
            if (i < 100) {
                alphas.push_back(e[3]);
            }
        }
        chunk(out, "PLTE", colours);
        chunk(out, "tRNS", alphas);
    }
    if (!fields.empty()) {
        std::vector<std::uint8_t> data;
        for (std::uint32_t f : fields) {
            put32(data, f);
        }
        chunk(out, "baND", data);
    }
    chunk(out, "IDAT", stream);
    chunk(out, "IEND", {});
    return out;
}

// A baND chunk lets the decoder inflate bands by themselves; whatever it says, the pixels are the
// stream's, and a stream at fault is refused for the same reason as without the chunk. Only a chunk
// that cannot describe the image (a wrong count of bands, starts out of order) is refused as such.
TEST(png_decoder, decodes_images_in_bands_to_the_pixels_of_their_one_stream) {
    struct row {
        const char* what;
        int w, h, rows;
        std::uint8_t band_filter;  // of each band's first row
        int shift_start;           // moves the second band's start: a chunk that lies
        bool break_stream;         // a byte of the stream changed (the checksum kept right)
        int extra_starts;          // starts more or fewer than the bands
        int channels;              // 4: RGBA; 1: palette indices
    };
    static constexpr row rows[] = {
        {"bands of whole rows", 16, 12, 4, 1, 0, false, 0, 4},
        {"an odd width, a short last band", 37, 11, 3, 0, 0, false, 0, 4},
        {"one row a band", 5, 4, 1, 1, 0, false, 0, 4},
        {"bands whose first row looks up", 16, 12, 4, 2, 0, false, 0, 4},
        {"a start a byte late", 16, 12, 4, 1, 1, false, 0, 4},
        {"a start a byte early", 16, 12, 4, 1, -1, false, 0, 4},
        {"a broken stream", 16, 12, 4, 1, 0, true, 0, 4},
        {"a start too many", 16, 12, 4, 1, 0, false, 1, 4},
        {"a start too few", 16, 12, 4, 1, 0, false, -1, 4},
        {"palette bands", 16, 12, 4, 0, 0, false, 0, 1},
        {"palette bands, an odd width, a short last band", 37, 11, 3, 1, 0, false, 0, 1},
        {"palette bands whose first row looks up", 16, 12, 4, 2, 0, false, 0, 1},
        {"palette bands, a start a byte late", 16, 12, 4, 0, 1, false, 0, 1},
        {"palette bands, a broken stream", 16, 12, 4, 0, 0, true, 0, 1},
        {"palette bands, a start too many", 16, 12, 4, 0, 0, false, 1, 1},
    };
    // All on the caller (a one-off decode, or a decoder without helpers), or on the helpers too.
    engine::png_decoder alone(0);
    engine::png_decoder helped(3);
    struct decoder_row {
        const char* what;
        std::function<engine::asset_status(const std::vector<std::uint8_t>&, engine::image&)> decode;
    };
    const decoder_row decoders[] = {
        {"one-off", [](const auto& png, engine::image& out) { return engine::decode_png(png, out); }},
        {"no helpers", [&alone](const auto& png, engine::image& out) { return alone.decode(png, out); }},
        {"three helpers", [&helped](const auto& png, engine::image& out) { return helped.decode(png, out); }},
    };
    for (const decoder_row& d : decoders) {
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + ", " + d.what);
            banded b = band_stream(r.w, r.h, r.rows, r.band_filter, r.channels);
            if (r.break_stream) {
                b.stream[b.starts[0] + 3] ^= 0x55U;
            }
            std::vector<std::uint32_t> fields = {static_cast<std::uint32_t>(r.rows)};
            fields.insert(fields.end(), b.starts.begin(), b.starts.end());
            fields[1] = static_cast<std::uint32_t>(static_cast<int>(fields[1]) + r.shift_start);
            if (r.extra_starts > 0) {
                fields.push_back(fields.back() + 1);
            } else if (r.extra_starts < 0) {
                fields.pop_back();
            }
            engine::image plain;
            const engine::asset_status plain_status = d.decode(banded_png(r.w, r.h, {}, b.stream, r.channels), plain);
            engine::image out;
            const engine::asset_status s = d.decode(banded_png(r.w, r.h, fields, b.stream, r.channels), out);
            if (r.extra_starts != 0) {
                EXPECT_EQ(s.fault, asset_fault::corrupt);
                EXPECT_NE(s.detail.find("baND"), std::string::npos) << s.detail;
                EXPECT_TRUE(out.rgba.empty());
                continue;
            }
            EXPECT_EQ(s.fault, plain_status.fault) << s.detail;
            EXPECT_EQ(s.detail, plain_status.detail);
            EXPECT_TRUE(out.rgba == plain.rgba);
            if (!r.break_stream) {
                ASSERT_TRUE(s) << s.detail;
                ASSERT_EQ(out.rgba.size(), static_cast<std::size_t>(r.w * r.h * 4));
                for (int i = 0; i < r.w * r.h * 4; ++i) {
                    const int x = (i / 4) % r.w;
                    const int y = i / 4 / r.w;
                    const std::uint8_t want = r.channels == 4
                                                  ? sample(x, y, i % 4)
                                                  : banded_entry(sample(x, y, 0))[static_cast<std::size_t>(i % 4)];
                    ASSERT_EQ(out.rgba[static_cast<std::size_t>(i)], want) << i;
                }
            }
        }
    }
}

TEST(png_decoder, reads_only_regular_files_and_names_the_reason) {
    temp_dir dir;
    std::filesystem::create_directories(dir.path() / "folder.png");
    const auto fifo = dir.path() / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // opening it for reading must not wait for a writer
    struct row {
        const char* name;
        asset_fault fault;
        const char* detail;
    };
    static constexpr row rows[] = {{"nowhere.png", asset_fault::missing, ""},
                                   {"folder.png", asset_fault::unreadable, "a folder"},
                                   {"pipe.png", asset_fault::unreadable, "not a regular file"},
                                   {"no_folder/x.png", asset_fault::missing, ""}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        engine::image out;
        const engine::asset_status s = engine::decode_png_file(dir.path() / r.name, out);
        EXPECT_EQ(s.fault, r.fault);
        EXPECT_NE(s.detail.find(r.detail), std::string::npos) << s.detail;
        EXPECT_EQ(engine::png_file_rgba_bytes(dir.path() / r.name), 0U) << "nor is a header read from it";
    }
}

TEST(png_decoder, tells_the_bytes_an_image_decodes_to_from_its_header_alone) {
    temp_dir dir;
    const auto file = [&dir](const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(dir.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir.path() / name;
    };
    std::vector<std::uint8_t> not_png = header_only(5, 3);
    not_png[1] = 'Q';
    std::vector<std::uint8_t> no_header = header_only(5, 3);
    no_header[12] = 'J';
    std::vector<std::uint8_t> cut = header_only(5, 3);
    cut.resize(23);
    struct row {
        const char* what;
        std::filesystem::path file;
        std::size_t bytes;
    };
    const row rows[] = {
        {"a header alone", file("a.png", header_only(5, 3)), 5U * 3U * 4U},
        {"the largest side", file("b.png", header_only(4096, 1)), 4096U * 4U},
        {"a side too many", file("c.png", header_only(4097, 1)), 0},
        {"no size", file("d.png", header_only(0, 3)), 0},
        {"cut inside the header", file("e.png", cut), 0},
        {"not a PNG", file("f.png", not_png), 0},
        {"no header chunk first", file("g.png", no_header), 0},
    };
    for (const row& r : rows) {
        EXPECT_EQ(engine::png_file_rgba_bytes(r.file), r.bytes) << r.what;
    }
}

// A large block freed is kept for the next image: whatever the path an image is decoded on, none of
// the block's old bytes may show in it, transparent parts included.
TEST(png_decoder, an_image_decoded_into_a_reused_block_shows_none_of_its_old_bytes) {
    temp_dir dir;
    struct source {
        std::string what;
        std::vector<std::uint8_t> png;
        std::vector<std::uint8_t> expected;
    };
    std::vector<source> sources;
    for (const png_kind& kind : kinds) {
        const auto file = dir.path() / "kind.png";
        write_kind(file, kind, 301, 240);
        sources.push_back({kind.what, file_bytes(file), libpng_rgba(file)});
    }
    constexpr int w = 160;
    constexpr int h = 128;
    for (const int channels : {4, 1}) {
        const banded b = band_stream(w, h, 32, 1, channels);
        std::vector<std::uint32_t> fields = {32};
        fields.insert(fields.end(), b.starts.begin(), b.starts.end());
        std::vector<std::uint8_t> bands_expected;
        for (int i = 0; i < w * h * 4; ++i) {
            const int x = i / 4 % w;
            const int y = i / 4 / w;
            bands_expected.push_back(channels == 4 ? sample(x, y, i % 4)
                                                   : banded_entry(sample(x, y, 0))[static_cast<std::size_t>(i % 4)]);
        }
        sources.push_back({channels == 4 ? "rgba in bands" : "palette in bands",
                           banded_png(w, h, fields, b.stream, channels), bands_expected});
    }
    // Half clear (every byte 0), half a picture, as 8-bit RGBA: the fast path.
    std::vector<std::uint8_t> half(static_cast<std::size_t>(w) * h * 4, 0);
    for (std::size_t i = half.size() / 2; i < half.size(); ++i) {
        half[i] = static_cast<std::uint8_t>(i * 7 % 251);
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = PNG_FORMAT_RGBA;
    const auto half_file = dir.path() / "half.png";
    ASSERT_NE(png_image_write_to_file(&img, half_file.c_str(), 0, half.data(), 0, nullptr), 0) << img.message;
    sources.push_back({"half clear", file_bytes(half_file), half});

    constexpr std::size_t poisoned = std::size_t{1} << 20U;
    const auto pool = std::make_shared<engine::pixel_pool>();
    engine::png_decoder decoder(2);
    for (const source& src : sources) {
        SCOPED_TRACE(src.what);
        pool->release();
        void* old = pool->allocate(poisoned);
        std::memset(old, 0xAB, poisoned);
        pool->free(old, poisoned);
        ASSERT_EQ(pool->figures().pooled, poisoned);
        engine::image out;
        out.rgba = engine::pixel_bytes(engine::uninitialized_allocator<std::uint8_t>(pool));
        const engine::asset_status s = decoder.decode(src.png, out);
        ASSERT_TRUE(s) << s.detail;
        EXPECT_LT(pool->figures().pooled, poisoned) << "the image took a piece of the old block";
        ASSERT_EQ(out.rgba.size(), src.expected.size());
        EXPECT_EQ(std::memcmp(out.rgba.data(), src.expected.data(), src.expected.size()), 0);
    }
}

// The threads of this process, from the kernel's list.
int threads_now() {
    std::error_code ec;
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task", ec);
    return ec ? -1 : static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// A decoder's helpers are its own: as many as asked for (none: every band on the caller), started
// with it and joined when it goes, while another decoder goes on decoding on other threads with its
// own helpers and scratch, pixel for pixel what a one-off decode gives.
TEST(png_decoder, two_decoders_share_no_helper_thread_and_no_scratch) {
    constexpr int w = 192;
    constexpr int h = 160;
    std::vector<std::vector<std::uint8_t>> pngs;
    for (const int channels : {4, 1}) {
        const banded b = band_stream(w, h, 8, 1, channels);
        std::vector<std::uint32_t> fields = {8};
        fields.insert(fields.end(), b.starts.begin(), b.starts.end());
        pngs.push_back(banded_png(w, h, fields, b.stream, channels));
    }
    std::vector<engine::image> expected(pngs.size());
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        ASSERT_TRUE(engine::decode_png(pngs[i], expected[i]));
    }

    for (const int helpers : {0, 1, 3}) {
        SCOPED_TRACE(::testing::Message() << helpers << " helpers");
        const int before = threads_now();
        auto decoder = std::make_unique<engine::png_decoder>(helpers);
        EXPECT_EQ(decoder->helper_threads(), helpers);
        EXPECT_EQ(threads_now(), before + helpers);
        decoder.reset();
        EXPECT_EQ(threads_now(), before) << "joined with their decoder";
    }

    // One decoder on two threads at once, while others are made, decode and go on this one.
    engine::png_decoder kept(3);
    std::atomic<int> wrong{0};
    std::vector<std::thread> users;
    for (std::size_t t = 0; t < 2; ++t) {
        users.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const std::size_t i = (t + static_cast<std::size_t>(round)) % pngs.size();
                engine::image out;
                if (!kept.decode(pngs[i], out) || !(out.rgba == expected[i].rgba)) {
                    ++wrong;
                }
            }
        });
    }
    for (int round = 0; round < 20; ++round) {
        engine::png_decoder passing(3);
        engine::image out;
        const std::size_t i = static_cast<std::size_t>(round) % pngs.size();
        ASSERT_TRUE(passing.decode(pngs[i], out));
        EXPECT_TRUE(out.rgba == expected[i].rgba);
    }
    for (std::thread& t : users) {
        t.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
