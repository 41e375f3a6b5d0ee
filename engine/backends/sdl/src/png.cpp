#include <engine/sdl/png.h>

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::sdl {

namespace {

constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char filter_up = 2;

void put32(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24U);
    at[1] = static_cast<unsigned char>(v >> 16U);
    at[2] = static_cast<unsigned char>(v >> 8U);
    at[3] = static_cast<unsigned char>(v);
}

// --- deflate: one block of the fixed Huffman codes, runs of a repeated byte as matches ---------
// The "up" filter turns the flat and gradient areas of the game's pictures into runs of zeros, so
// matches at distance 1 find nearly everything there is to find, at a few nanoseconds a byte: a
// 768 x 1024 frame is encoded in about a millisecond, to a file a little larger than zlib's.

// Writes bits least significant first, as deflate reads them, into room the caller made: whole
// 32-bit words at a time.
class bit_writer {
public:
    explicit bit_writer(unsigned char* at) : at_(at) {}

    // `count` at most 32.
    void put(std::uint32_t bits, unsigned count) {
        buffer_ |= static_cast<std::uint64_t>(bits) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            const auto word = static_cast<std::uint32_t>(buffer_);
            const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8U),
                                            static_cast<unsigned char>(word >> 16U),
                                            static_cast<unsigned char>(word >> 24U)};
            std::memcpy(at_, bytes, 4);
            at_ += 4;
            buffer_ >>= 32U;
            filled_ -= 32;
        }
    }
    // The whole bytes written since `from`.
    std::size_t written(const unsigned char* from) const { return static_cast<std::size_t>(at_ - from); }
    // Goes on writing at `at` (the bytes written so far were sent); the bits not yet whole stay.
    void restart(unsigned char* at) { at_ = at; }
    // Pads to a whole byte; returns where the stream ends.
    unsigned char* finish() {
        while (filled_ > 0) {
            *at_++ = static_cast<unsigned char>(buffer_);
            buffer_ >>= 8U;
            filled_ = filled_ > 8 ? filled_ - 8 : 0;
        }
        return at_;
    }

private:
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

// Chunk `type` of the `length` bytes at `data + 8`, whose first 8 bytes take its length and type
// and the 4 after it its CRC: one piece for the sink.
bool emit_chunk(unsigned char* data, const char (&type)[5], std::size_t length, const byte_sink& sink) {
    put32(data, static_cast<std::uint32_t>(length));
    std::copy_n(type, 4, data + 4);
    put32(data + 8 + length, static_cast<std::uint32_t>(libdeflate_crc32(0, data + 4, length + 4)));
    return sink(data, length + 12);
}

// The PNG of `pixels` to `sink`, a piece at a time: the signature with the header, IDAT chunks of
// about 64 KiB, the end. Each row after the first is filtered "up" (its difference from the row
// above) and the zlib stream is one final block of the fixed Huffman codes, runs of a repeated
// byte coded as matches at distance 1: the flat and gradient areas of the game's pictures become
// runs of zeros, so this finds nearly all there is to find at a few nanoseconds a byte.
bool stream_png(const engine::image& pixels, const byte_sink& sink) {
    const auto width = static_cast<std::size_t>(pixels.width);
    const auto height = static_cast<std::size_t>(pixels.height);
    const std::size_t row_bytes = width * 4;

    unsigned char head[sizeof signature + 25] = {};
    std::memcpy(head, signature, sizeof signature);
    unsigned char* header = head + sizeof signature + 8;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;   // bits a channel
    header[9] = 6;   // RGBA
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering
    header[12] = 0;  // no interlacing
    put32(head + sizeof signature, 13);
    const char ihdr[] = "IHDR";
    std::copy_n(ihdr, 4, head + sizeof signature + 4);
    put32(head + sizeof signature + 21,
          static_cast<std::uint32_t>(libdeflate_crc32(0, head + sizeof signature + 4, 17)));
    if (!sink(head, sizeof head)) {
        return false;
    }

    // A chunk is sent once it holds this much; a row codes to at most 9 bits a byte, and the
    // stream's end to a few bytes more.
    constexpr std::size_t chunk_bytes = 64U << 10U;
    const std::size_t most_row = (row_bytes + 1) / 8 * 9 + 16;
    std::vector<unsigned char> chunk(8 + chunk_bytes + most_row + 16 + 4);
    unsigned char* const data = chunk.data() + 8;
    data[0] = 0x78;  // deflate, a 32 KiB window
    data[1] = 0x01;  // the fastest compression; 0x7801 is a multiple of 31, as zlib wants
    bit_writer bits(data + 2);
    bits.put(1, 1);                            // the final block
    bits.put(1, 2);                            // of fixed codes
    constexpr unsigned distance_one_bits = 5;  // distance code 0, 00000: the byte before

    std::uint8_t last = 0;
    std::size_t run = 0;  // bytes equal to `last` after it, not coded yet
    const auto code_run = [&] {
        if (run >= shortest_match) {
            const length_code& c = length_codes[run];
            bits.put(c.bits, c.count);
            bits.put(0, distance_one_bits);
        } else {
            const huffman_code& c = fixed_codes[last];
            for (std::size_t k = 0; k < run; ++k) {
                bits.put(c.bits, c.count);
            }
        }
        run = 0;
    };
    std::vector<std::uint8_t> filtered(row_bytes + 1);
    std::uint32_t adler = 1;
    bool first = true;
    const std::uint8_t* rgba = pixels.rgba.data();
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + y * row_bytes;
        if (y == 0) {
            filtered[0] = 0;
            std::memcpy(filtered.data() + 1, row, row_bytes);
        } else {
            filtered[0] = filter_up;
            const std::uint8_t* above = row - row_bytes;
            for (std::size_t i = 0; i < row_bytes; ++i) {
                filtered[i + 1] = static_cast<std::uint8_t>(row[i] - above[i]);
            }
        }
        adler = static_cast<std::uint32_t>(libdeflate_adler32(adler, filtered.data(), filtered.size()));
        const std::uint8_t* f = filtered.data();
        const std::size_t count = filtered.size();
        std::size_t i = 0;
        while (i < count) {
            if (!first && f[i] == last) {
                // The run goes on: eight bytes at a time over it.
                const std::uint64_t repeated = 0x0101010101010101ULL * last;
                std::size_t j = i + 1;
                std::uint64_t word = 0;
                while (j + 8 <= count && (std::memcpy(&word, f + j, 8), word == repeated)) {
                    j += 8;
                }
                while (j < count && f[j] == last) {
                    ++j;
                }
                for (std::size_t left = j - i; left > 0;) {
                    const std::size_t take = std::min(left, longest_match - run);
                    run += take;
                    left -= take;
                    if (run == longest_match) {
                        code_run();
                    }
                }
                i = j;
                continue;
            }
            code_run();
            last = f[i++];
            const huffman_code& c = fixed_codes[last];
            bits.put(c.bits, c.count);
            first = false;
        }
        if (bits.written(data) >= chunk_bytes) {
            const std::size_t n = bits.written(data);
            if (!emit_chunk(chunk.data(), "IDAT", n, sink)) {
                return false;
            }
            bits.restart(data);
        }
    }
    code_run();
    const huffman_code& end = fixed_codes[256];
    bits.put(end.bits, end.count);
    unsigned char* at = bits.finish();
    put32(at, adler);
    if (!emit_chunk(chunk.data(), "IDAT", static_cast<std::size_t>(at + 4 - data), sink)) {
        return false;
    }
    unsigned char tail[12] = {};
    return emit_chunk(tail, "IEND", 0, sink);
}

std::string reason(int error) { return std::strerror(error); }

bool write_all(int fd, const unsigned char* bytes, std::size_t size, std::string& error) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? reason(errno) : "nothing could be written";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A sink writing to `fd`; its failure's reason goes to `error`.
byte_sink writer(int fd, std::string& error) {
    return [fd, &error](const unsigned char* bytes, std::size_t n) { return write_all(fd, bytes, n, error); };
}

bool close_checked(int fd, bool ok, std::string& error) {
    if (::close(fd) != 0 && ok) {
        error = reason(errno);
        return false;
    }
    return ok;
}

// The file a path names, its symbolic links followed: a link is written through, never replaced.
std::filesystem::path followed(std::filesystem::path p) {
    constexpr int most_links = 40;
    for (int i = 0; i < most_links; ++i) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(p, ec)) {
            break;
        }
        const std::filesystem::path to = std::filesystem::read_symlink(p, ec);
        if (ec) {
            break;
        }
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

// Writes over what `file` holds, from its start; a regular file is cut to the new length.
bool write_in_place(const std::filesystem::path& file, const std::function<bool(const byte_sink&)>& produce,
                    bool regular, std::string& error) {
    int fd = -1;
    do {
        fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    off_t size = 0;
    bool ok = produce([&](const unsigned char* bytes, std::size_t n) {
        size += static_cast<off_t>(n);
        return write_all(fd, bytes, n, error);
    });
    if (ok && regular && ::ftruncate(fd, size) != 0) {
        error = reason(errno);
        ok = false;
    }
    return close_checked(fd, ok, error);
}

// The permissions a new file gets from open(2): 0666 less the process's umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666U & ~static_cast<unsigned>(mask));
}

}  // namespace

std::vector<unsigned char> encode_png(const engine::image& pixels) {
    std::vector<unsigned char> out;
    stream_png(pixels, [&out](const unsigned char* bytes, std::size_t n) {
        out.insert(out.end(), bytes, bytes + n);
        return true;
    });
    return out;
}

bool write_png(const std::filesystem::path& file, const engine::image& pixels, std::string& error) {
    if (pixels.empty() || pixels.rgba.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 4U) {
        error = "no pixels to write";
        return false;
    }
    return write_whole_file(
        file, [&pixels](const byte_sink& sink) { return stream_png(pixels, sink); }, error);
}

bool write_whole_file(const std::filesystem::path& file, const std::function<bool(const byte_sink&)>& produce,
                      std::string& error) {
    struct stat st {};
    const bool exists = ::stat(file.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device, a pipe, a terminal (/dev/stdout among them): written to as it is, and left
        // where it is.
        return write_in_place(file, produce, false, error);
    }
    const std::filesystem::path target = followed(file);
    // A regular file is replaced whole, by a finished one: a write that fails leaves the old one.
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "." + name.
    std::string name(1, '.');
    name += target.filename().string();
    name += ".XXXXXX";
    std::string temporary = (dir / name).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        if (exists && (why == EACCES || why == EPERM)) {
            // No room for a new file in its folder, but the file itself may be writable.
            return write_in_place(target, produce, true, error);
        }
        error = reason(why);
        return false;
    }
    bool ok = produce(writer(fd, error));
    if (ok && ::fchmod(fd, exists ? static_cast<mode_t>(st.st_mode & 07777U) : new_file_mode()) != 0) {
        error = reason(errno);
        ok = false;
    }
    ok = close_checked(fd, ok, error);
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = reason(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());  // the run's own temporary file, nothing else
    }
    return ok;
}

}  // namespace engine::sdl
