// The PNG files of screenshots and photos: read back by libpng (a decoder of its own) they give
// the very pixels written, every chunk's CRC and the zlib stream's Adler-32 hold (zlib checks it),
// the same pixels always give the same bytes however many threads coded their bands, and flat
// pictures pack small.

#include <engine/sdl/png.h>

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds RGBA pictures from per-byte functions, encodes them and judges each file in two separate
// ways. A row of the table goes through make to the encoder; read_back then turns the file into
// pixels again, while inflated_size walks the chunks by hand and counts the filtered bytes. The
// file from encode_png is also the reference for the piecewise and reused encoders, whose pieces
// pass through joined before the bytes are compared. A second test only bounds file sizes.
struct picture_row {
    const char* what;
    int width;
    int height;
    std::function<std::uint8_t(int x, int y, int channel)> byte;
};

// The loops run channel fastest, then x, then y, so i follows the top-down, tightly packed order
// that read_back returns and the two buffers compare byte for byte.
engine::image make(const picture_row& row) {
    engine::image img;
    img.width = row.width;
    img.height = row.height;
    img.rgba.resize(static_cast<std::size_t>(row.width) * row.height * 4);
    std::size_t i = 0;
    for (int y = 0; y < row.height; ++y) {
        for (int x = 0; x < row.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                img.rgba[i++] = row.byte(x, y, c);
            }
        }
    }
    return img;
}

// On failure the result is empty and width and height keep the caller's values, so a caller that
// presets them to 0 sees the size checks fail too.
std::vector<std::uint8_t> read_back(const std::vector<unsigned char>& file, int& width, int& height) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) {
        ADD_FAILURE() << "libpng does not read it: " << png.message;
        return {};
    }
    // Must come after the header is read, which sets the file's own format, and before
    // PNG_IMAGE_SIZE, which works out the buffer from this field.
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, out.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "libpng cannot decode it: " << png.message;
        return {};
    }
    width = static_cast<int>(png.width);
    height = static_cast<int>(png.height);
    return out;
}

// PNG stores its integers big-endian. Each byte is widened before the shift, as a top byte of 128
// or more would not fit a signed int; 00 00 01 F4 gives 500.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24U) | (std::uint32_t{p[1]} << 16U) | (std::uint32_t{p[2]} << 8U) | p[3];
}

// Walks the chunks, checks each one's CRC, and inflates the IDAT chunks' zlib stream with zlib,
// which checks its Adler-32: the filtered bytes' count, or 0 when anything is wrong.
std::size_t inflated_size(const std::vector<unsigned char>& file) {
    std::vector<unsigned char> stream;
    // Skips the 8-byte signature. From there each chunk takes 12 + length bytes: length, type and
    // CRC of 4 each, and the data.
    std::size_t at = 8;
    bool ended = false;
    while (at + 12 <= file.size() && !ended) {
        const std::uint32_t length = be32(&file[at]);
        if (at + 12 + length > file.size()) {
            ADD_FAILURE() << "a chunk runs past the file's end at " << at;
            return 0;
        }
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the 4 added bytes.
        const auto crc = static_cast<std::uint32_t>(crc32(0, &file[at + 4], length + 4));
        if (crc != be32(&file[at + 8 + length])) {
            ADD_FAILURE() << "the CRC of the " << type << " chunk at " << at << " is wrong";
            return 0;
        }
        if (type == "IDAT") {
            // The zlib stream may be split between IDAT chunks at any byte, so the pieces are
            // joined before inflating.
            stream.insert(stream.end(), &file[at + 8], &file[at + 8 + length]);
        }
        ended = type == "IEND";
        at += 12 + length;
    }
    EXPECT_TRUE(ended && at == file.size()) << "the file does not end with IEND";
    // Width and height sit at 16 and 20, after the signature and IHDR's length and type. The room
    // is 4 bytes a pixel, one filter byte a row and one spare, so a stream one byte too long shows
    // up as a wrong count: 1 x 1 expects 5 and has room for 6.
    std::vector<unsigned char> out(be32(&file[16]) * 4 * std::size_t{be32(&file[20])} + be32(&file[20]) + 1);
    uLongf size = out.size();
    const int status = uncompress(out.data(), &size, stream.data(), stream.size());
    EXPECT_EQ(status, Z_OK) << "zlib does not inflate the stream whole, its Adler-32 checked";
    return status == Z_OK ? size : 0;
}

std::vector<unsigned char> joined(const engine::sdl::file_pieces& pieces) {
    std::vector<unsigned char> out;
    for (const auto& p : pieces) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Depends on nothing but its arguments, so every run encodes the same picture. The unsigned
// products wrap by definition, and the top byte is taken because multiplication carries the mixing
// upwards.
std::uint8_t noise(int x, int y, int c) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U ^
                      static_cast<std::uint32_t>(c) * 83492791U;
    h ^= h >> 13U;
    h *= 0x5bd1e995U;
    return static_cast<std::uint8_t>(h >> 24U);
}

TEST(png_file, reads_back_as_the_pixels_written) {
    const picture_row rows[] = {
        {"one pixel", 1, 1, [](int, int, int c) { return static_cast<std::uint8_t>(40 * c + 7); }},
        {"a flat colour, runs far longer than a match and across rows", 1000, 9,
         [](int, int, int c) { return static_cast<std::uint8_t>(c == 3 ? 255 : 90); }},
        {"noise, which no run shortens", 61, 47, noise},
        {"a gradient down and across", 256, 256,
         [](int x, int y, int c) {
             return static_cast<std::uint8_t>(c == 0 ? x : c == 1 ? y : c == 2 ? x ^ y : 255);
         }},
        {"runs of every length up to and past a match's longest", 300, 40,
         [](int x, int y, int c) { return static_cast<std::uint8_t>(x < y * 8 ? 0 : (c + x) % 5); }},
        {"transparent", 33, 5, [](int, int, int) { return std::uint8_t{0}; }},
        {"each pixel's difference from the one above repeated along the row, for every length near a "
         "match's longest",
         100, 100,
         [](int x, int y, int c) {
             // x * 4 + c is the byte's place in its row. The first 200 + y bytes exceed those
             // above by 0, 1, 2, 3 over and over, modulo 256, and noise ends the run; rows 0 to 99
             // give lengths 200 to 299, one byte apart around 258.
             return x * 4 + c < 200 + y ? static_cast<std::uint8_t>(c * 40 + y * c) : noise(x, y, c);
         }},
        // Bands of rows are coded apart: runs and noise across their edges, a row a band.
        {"a flat colour down many bands, its runs across their edges", 64, 3000,
         [](int, int y, int c) {
             return static_cast<std::uint8_t>(c == 3 ? 255 : y < 1500 ? 30 : 200);
         }},
        {"noise and gradients down many bands", 500, 900,
         [](int x, int y, int c) { return y % 7 == 0 ? noise(x, y, c) : static_cast<std::uint8_t>(x + c); }},
        {"rows so wide that a band holds one", 40000, 3, noise},
    };
    engine::sdl::png_encoder kept(4);  // one encoder for every picture, its helpers parked between them
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const engine::image img = make(row);
        const std::vector<unsigned char> file = engine::sdl::encode_png(img);
        int w = 0;
        int h = 0;
        const auto pixels = read_back(file, w, h);
        EXPECT_EQ(w, row.width);
        EXPECT_EQ(h, row.height);
        // The four-iterator form compares lengths as well, so the empty vector of a failed read
        // does not pass.
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), img.rgba.begin(), img.rgba.end()));
        // Each row carries one filter byte before its pixels: 61 x 47 makes 47 * 245 = 11515
        // bytes.
        EXPECT_EQ(inflated_size(file), static_cast<std::size_t>(row.height) * (row.width * 4 + 1));
        EXPECT_EQ(engine::sdl::encode_png(img), file) << "the same pixels, other bytes";
        // Some pictures have fewer rows than 16, down to a single one, so surplus threads must not
        // change the result either.
        for (const unsigned threads : {1U, 3U, 16U}) {
            EXPECT_EQ(joined(engine::sdl::encode_png_pieces(img, threads)), file) << threads << " threads, other bytes";
        }
        EXPECT_EQ(joined(kept.encode(img)), file) << "an encoder used before, other bytes";
    }
}

TEST(png_file, a_flat_picture_packs_small_and_noise_stays_near_its_size) {
    const engine::image flat = make({"flat", 768, 1024, [](int, int, int c) { return std::uint8_t(c * 60); }});
    // 3145728 bytes of pixels must pack into fewer than 62914.
    EXPECT_LT(engine::sdl::encode_png(flat).size(), flat.rgba.size() / 50);
    const engine::image rough = make({"noise", 256, 256, noise});
    // Noise may grow by an eighth plus 1024 bytes for the file's fixed parts: 262144 bytes of
    // pixels allow just under 295936.
    EXPECT_LT(engine::sdl::encode_png(rough).size(), rough.rgba.size() * 9 / 8 + 1024);
}

}  // namespace
