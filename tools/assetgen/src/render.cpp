// Turns a manifest row into file bytes: runs the row's drawing, particle description or sound
// routine and encodes the result as PNG, property list or MP3.
#include "render.hpp"

#include <cairo.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "assetgen/languages.hpp"
#include "audio.hpp"
#include "palette.hpp"
#include "particles.hpp"

namespace assetgen {
namespace {

// A rectangle of a picture, pixels from its top left.
struct trim_box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The box around every pixel of `rgba` that is not fully transparent, one pixel wider on each side
// where the picture goes on; its top-left pixel when all of it is transparent.
trim_box visible_box(const std::vector<unsigned char>& rgba, int w, int h) {
    int x0 = w;
    int y0 = h;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            if (row[4 * x + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        return {0, 0, 1, 1};
    }
    x0 = std::max(x0 - 1, 0);
    y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, w - 1);
    y1 = std::min(y1 + 1, h - 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void put_be32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(v >> static_cast<unsigned>(shift)));
    }
}

void put_chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Rows a band of a large image, and the smallest image (decoded bytes) stored in bands.
constexpr int band_rows = 128;
constexpr std::size_t banded_from = std::size_t{512} << 10U;

// Stores a large image in bands of rows that the engine inflates and undoes at once, several at a
// time: the zlib stream is flushed whole (the window emptied) at each band's first row, which is
// filtered with sub where it looked at the row above, and a baND chunk before the image data
// records the rows a band and where each later band starts in the stream. The pixels stay the same;
// any other decoder reads it as the one stream it is. A row is `stride` bytes of pixels of `bpp`
// bytes each (4 for RGBA, 1 for palette indices of 8 bits); `row(y)` is the y-th stored row's
// bytes, asked for only where a band's first row has to be filtered anew (never on a palette,
// whose rows are stored unfiltered).
template <class row_fn>
std::vector<unsigned char> store_in_bands(const std::vector<unsigned char>& png, int w, int h, std::size_t stride,
                                          std::size_t bpp, row_fn row) {
    if (h < 2 * band_rows || static_cast<std::size_t>(w) * 4 * static_cast<std::size_t>(h) < banded_from) {
        return png;
    }
    std::vector<unsigned char> out(png.begin(), png.begin() + 8);
    std::vector<unsigned char> packed;
    std::vector<unsigned char> tail;
    for (std::size_t pos = 8; pos + 12 <= png.size();) {
        const std::uint32_t length = (std::uint32_t{png[pos]} << 24U) | (std::uint32_t{png[pos + 1]} << 16U) |
                                     (std::uint32_t{png[pos + 2]} << 8U) | png[pos + 3];
        const std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
        const auto begin = png.begin() + static_cast<std::ptrdiff_t>(pos);
        const auto end = begin + static_cast<std::ptrdiff_t>(length) + 12;
        if (type == "IDAT") {
            packed.insert(packed.end(), begin + 8, end - 4);
        } else if (packed.empty()) {
            out.insert(out.end(), begin, end);
        } else {
            tail.insert(tail.end(), begin, end);
        }
        pos += std::size_t{length} + 12;
    }
    std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(h));
    uLongf raw_size = raw.size();
    if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        raw_size != raw.size()) {
        throw std::runtime_error("zlib: cannot read back an image");
    }
    for (int y = band_rows; y < h; y += band_rows) {
        unsigned char* filtered = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
        if (filtered[0] > 1) {
            const unsigned char* pixels = row(y);
            filtered[0] = 1;
            for (std::size_t i = 0; i < stride; ++i) {
                filtered[1 + i] = static_cast<unsigned char>(pixels[i] - (i >= bpp ? pixels[i - bpp] : 0));
            }
        }
    }
    z_stream z{};
    // the strategies libpng takes: filtered rows, or none (a palette's)
    if (deflateInit2(&z, 9, Z_DEFLATED, 15, 8, bpp == 1 ? Z_DEFAULT_STRATEGY : Z_FILTERED) != Z_OK) {
        throw std::runtime_error("zlib: cannot compress an image");
    }
    std::vector<unsigned char> stream(deflateBound(&z, static_cast<uLong>(raw.size())) + 512);  // and the flushes
    std::vector<unsigned char> bands;
    put_be32(bands, band_rows);
    z.next_out = stream.data();
    z.avail_out = static_cast<uInt>(stream.size());
    for (int y = 0; y < h; y += band_rows) {
        if (y > 0) {
            put_be32(bands, static_cast<std::uint32_t>(z.total_out));
        }
        const int rows = std::min(band_rows, h - y);
        z.next_in = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
        z.avail_in = static_cast<uInt>(static_cast<std::size_t>(rows) * (stride + 1));
        const int flush = y + rows < h ? Z_FULL_FLUSH : Z_FINISH;
        if (deflate(&z, flush) != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || z.avail_in != 0) {
            deflateEnd(&z);
            throw std::runtime_error("zlib: cannot compress an image");
        }
    }
    stream.resize(z.total_out);
    deflateEnd(&z);
    put_chunk(out, "baND", bands);
    put_chunk(out, "IDAT", stream);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// cairo's premultiplied native-endian ARGB as straight RGBA, rows top down.
std::vector<unsigned char> straight_rgba(cairo_surface_t* surface) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        unsigned char* out = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            const auto straight = [a](unsigned c) {
                return static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
            };
            out[4 * x + 0] = straight((p >> 16) & 0xffu);
            out[4 * x + 1] = straight((p >> 8) & 0xffu);
            out[4 * x + 2] = straight(p & 0xffu);
            out[4 * x + 3] = static_cast<unsigned char>(a);
        }
    }
    return rgba;
}

// The fewest bits a palette index of `colours` entries takes in a PNG: 1, 2, 4 or 8.
int index_bits(std::size_t colours) {
    int bits = 1;
    while ((std::size_t{1} << static_cast<unsigned>(bits)) < colours) {
        bits *= 2;
    }
    return bits;
}

// What libpng is to write: the header's kind, the palette, the trIM chunk and the stored rows.
struct png_plan {
    int width = 0;
    int height = 0;
    int depth = 8;
    int colour = PNG_COLOR_TYPE_RGBA;
    int filters = PNG_FILTER_NONE;
    std::vector<png_color> colours;  // a palette image's
    std::vector<png_byte> alphas;    // of its first entries, those with any transparency
    bool trimmed = false;
    std::array<png_byte, 16> trim{};  // the trIM chunk's data
    std::vector<const unsigned char*> rows;
};

// The PNG bytes of `plan`. libpng reports errors by a long jump: only `plan` and `png`, made
// before the jump point, are used after it.
std::vector<unsigned char> write_png(const png_plan& plan) {
    std::vector<unsigned char> png;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(writer)) != 0) {
        png_destroy_write_struct(&writer, &info);
        throw std::runtime_error("libpng: cannot encode an image");
    }
    png_set_write_fn(
        writer, &png,
        [](png_structp p, png_bytep bytes, png_size_t n) {
            auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            out->insert(out->end(), bytes, bytes + n);
        },
        nullptr);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(plan.width), static_cast<png_uint_32>(plan.height), plan.depth,
                 plan.colour, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, plan.filters);
    if (plan.colour == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(writer, info, plan.colours.data(), static_cast<int>(plan.colours.size()));
        if (!plan.alphas.empty()) {
            png_set_tRNS(writer, info, plan.alphas.data(), static_cast<int>(plan.alphas.size()), nullptr);
        }
        png_set_compression_level(writer, 9);
        png_set_packing(writer);  // one index a byte in, packed to the depth's bits
    }
    png_unknown_chunk trim_chunk{};
    if (plan.trimmed) {
        std::memcpy(trim_chunk.name, "trIM", 5);
        trim_chunk.data = const_cast<png_byte*>(plan.trim.data());  // only read
        trim_chunk.size = plan.trim.size();
        trim_chunk.location = PNG_HAVE_IHDR;
        // An unsafe-to-copy chunk (it names pixels) is written only when asked for by name.
        const png_byte name[] = "trIM";
        png_set_keep_unknown_chunks(writer, PNG_HANDLE_CHUNK_ALWAYS, name, 1);
        png_set_unknown_chunks(writer, info, &trim_chunk, 1);
    }
    png_write_info(writer, info);
    for (const unsigned char* row : plan.rows) {
        png_write_row(writer, row);
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return png;
}

// PNG: on a palette when the picture keeps its quality there (about half the bytes of RGBA; see
// palette.hpp), else 8-bit RGBA (cairo itself would drop the alpha channel of opaque images).
std::vector<unsigned char> encode_png(cairo_surface_t* surface) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    std::vector<unsigned char> rgba = straight_rgba(surface);
    const std::optional<palette_image> quantised = quantise(rgba.data(), w, h, static_cast<std::size_t>(w) * 4);
    png_plan plan;
    if (quantised) {
        // The box below is taken round what the file will show.
        for (std::size_t i = 0; i < quantised->indices.size(); ++i) {
            std::memcpy(&rgba[4 * i], quantised->colours[quantised->indices[i]].data(), 4);
        }
        for (const auto& c : quantised->colours) {
            plan.colours.push_back({c[0], c[1], c[2]});
            if (c[3] < 255) {
                plan.alphas.push_back(c[3]);
            }
        }
        plan.colour = PNG_COLOR_TYPE_PALETTE;
        plan.depth = index_bits(plan.colours.size());
        // Palette rows compress best unfiltered, and the engine copies them at memory speed.
        plan.filters = PNG_FILTER_NONE;
    } else {
        // Rows filtered with none, sub or up only: the engine undoes those at memory speed, while a
        // paeth row costs it about a nanosecond a byte (decoding a 768 x 1024 background took 2.4 ms
        // with libpng's default choice of filters, 1.3 ms with these); the files grow by about 1 %.
        plan.filters = PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP;
    }
    // Only the box around what is not transparent is stored, a transparent pixel kept around it
    // where the picture has room (so a scaled quad filters its edge the same); the picture's size
    // and the box's offset go into a trIM chunk for the engine. An opaque background is stored whole.
    const trim_box box = visible_box(rgba, w, h);
    plan.width = box.w;
    plan.height = box.h;
    plan.trimmed = box.w != w || box.h != h;
    const std::array<int, 4> fields{w, h, box.x, box.y};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(fields[i]);
        plan.trim[4 * i] = static_cast<png_byte>(v >> 24U);
        plan.trim[4 * i + 1] = static_cast<png_byte>(v >> 16U);
        plan.trim[4 * i + 2] = static_cast<png_byte>(v >> 8U);
        plan.trim[4 * i + 3] = static_cast<png_byte>(v);
    }
    for (int y = box.y; y < box.y + box.h; ++y) {
        const std::size_t first =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(box.x);
        plan.rows.push_back(quantised ? quantised->indices.data() + first : rgba.data() + first * 4);
    }
    const std::vector<unsigned char> png = write_png(plan);
    const auto row = [&plan](int y) { return plan.rows[static_cast<std::size_t>(y)]; };
    if (!quantised) {
        return store_in_bands(png, box.w, box.h, static_cast<std::size_t>(box.w) * 4, 4, row);
    }
    // Packed indices are left whole: they are the few-colour pictures, none of them large.
    return plan.depth == 8 ? store_in_bands(png, box.w, box.h, static_cast<std::size_t>(box.w), 1, row) : png;
}

std::vector<unsigned char> render_image(const asset_row& row) {
    const asset_entry& e = *row.entry;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height), &cairo_surface_destroy);
    {
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
        if (e.draw != nullptr) {
            e.draw(cr.get(), row);
        }
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(cairo_status(cr.get())));
        }
    }
    cairo_surface_flush(surface.get());
    std::vector<unsigned char> png = encode_png(surface.get());
    return png;
}

}  // namespace

std::vector<unsigned char> render(const asset_row& row) {
    const asset_entry& e = *row.entry;
    switch (e.kind) {
        case asset_kind::image: return render_image(row);
        case asset_kind::particles: {
            const std::string text = particle_description(e.fx);
            return {text.begin(), text.end()};
        }
        case asset_kind::sound: {
            pcm sound = e.sound == sound_routine::voice
                            ? speak(translated(row.language, e.text), painted(row.language).voice)
                            : synthesise(e.sound, e.seconds);
            const bool music = e.sound == sound_routine::music_loop;
            set_loudness(sound, music ? music_loudness : foreground_loudness);
            return encode_mp3(sound, music ? music_kbps : foreground_kbps);
        }
    }
    throw std::runtime_error("unknown kind of asset");
}

}  // namespace assetgen
