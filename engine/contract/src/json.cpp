#include <engine/contract/json.h>

#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdint>
#if defined(__EMSCRIPTEN__)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

// Written here rather than through a JSON library: the trace's bytes are a contract that outside
// tools read, and nlohmann's writer (the library the monkey reads the trace with) would change
// them. It writes DEL and the C1 controls raw where the trace escapes them, \b and \f short where
// the trace writes \u0008 and \u000c, a replaced byte as a raw U+FFFD where the trace writes
// \ufffd (or every non-ASCII character escaped), and numbers as doubles: a float's 0.1 as
// 0.10000000149011612 and 100000 as 100000.0, where the trace writes the shortest text that reads
// back as the same float (0.1, 1e+05).

namespace engine::contract {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

void append_u_escape(std::string& out, std::uint32_t code) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.push_back(hex_digits[(code >> shift) & 0xF]);
    }
}

bool in(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

// Length of the well-formed UTF-8 sequence at the start of `s` (2 to 4), or the length of its
// longest start that could begin one (0 means the first byte can start none): the bytes to replace
// by one U+FFFD, as Unicode recommends.
struct sequence {
    std::size_t length;
    bool valid;
};

sequence next_sequence(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t need = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (in(b0, 0xC2, 0xDF)) {
        need = 2;
    } else if (in(b0, 0xE0, 0xEF)) {
        need = 3;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;
        hi = b0 == 0xED ? 0x9F : 0xBF;
    } else if (in(b0, 0xF0, 0xF4)) {
        need = 4;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false};
    }
    for (std::size_t i = 1; i < need; ++i) {
        if (i >= s.size() || !in(static_cast<unsigned char>(s[i]), i == 1 ? lo : 0x80, i == 1 ? hi : 0xBF)) {
            return {i, false};
        }
    }
    return {need, true};
}

std::uint32_t code_point(std::string_view seq) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(seq[i])); };
    switch (seq.size()) {
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

#if defined(__EMSCRIPTEN__)
// The web build's C++ library has no std::to_chars for floating point. The same text: the fewest
// significant digits that read back as `value`, in plain or scientific notation, whichever is
// shorter (plain on a tie).
template <class T>
char* shortest_floating(char* p, T value) {
    constexpr int most_digits = sizeof(T) == sizeof(float) ? 9 : 17;
    char sci[40];
    int digits = 1;
    for (; digits < most_digits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (static_cast<T>(std::strtod(sci, nullptr)) == value) {
            break;
        }
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
    char plain[400];
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    const char* best = std::strlen(plain) <= std::strlen(sci) ? plain : sci;
    const std::size_t n = std::strlen(best);
    std::memcpy(p, best, n);
    return p + n;
}
#endif

template <class T>
char* write_shortest(char* p, T value) {
    if (!std::isfinite(value)) {
        // JSON has no infinity; nothing the game keeps should be one.
        for (const char c : std::string_view("null")) {
            *p++ = c;
        }
        return p;
    }
    if (value == 0) {
        *p = '0';  // also for -0
        return p + 1;
    }
    // Whole numbers below 100000 read the same in the shortest form as in plain digits (from 100000
    // on, 1e+05 is shorter), and most positions, sizes and scales are such numbers.
    if (value > -100000 && value < 100000) {
        const auto whole = static_cast<int>(value);
        if (static_cast<T>(whole) == value) {
            return std::to_chars(p, p + max_number_length, whole).ptr;
        }
    }
#if defined(__EMSCRIPTEN__)
    return shortest_floating(p, value);
#else
    return std::to_chars(p, p + max_number_length, value).ptr;
#endif
}

template <class T>
void append_shortest(std::string& out, T value) {
    char buf[max_number_length];
    out.append(buf, write_shortest(buf, value));
}

bool plain(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x7F && ch != '"' && ch != '\\';
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        // Printable ASCII goes in runs, the rest a character at a time.
        std::size_t run = i;
        while (run < text.size() && plain(text[run])) {
            ++run;
        }
        out.append(text.substr(i, run - i));
        i = run;
        if (i == text.size()) {
            break;
        }
        const char ch = text[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            const sequence seq = next_sequence(text.substr(i));
            if (!seq.valid) {
                append_u_escape(out, 0xFFFD);
            } else if (const std::uint32_t code = code_point(text.substr(i, seq.length)); code < 0xA0) {
                append_u_escape(out, code);  // C1 controls, such as the terminal's CSI
            } else {
                out.append(text.substr(i, seq.length));
            }
            i += seq.length;
            continue;
        }
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    append_u_escape(out, c);
                } else {
                    out.push_back(ch);
                }
        }
        ++i;
    }
    out.push_back('"');
}

std::string json_string(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    append_json_string(out, text);
    return out;
}

std::string json_unescape(std::string_view literal) {
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') {
        return {};
    }
    const std::string_view body = literal.substr(1, literal.size() - 2);
    std::string out;
    out.reserve(body.size());
    const auto hex4 = [&](std::size_t at, std::uint32_t& code) {
        if (at + 4 > body.size()) {
            return false;
        }
        const auto r = std::from_chars(body.data() + at, body.data() + at + 4, code, 16);
        return r.ec == std::errc() && r.ptr == body.data() + at + 4;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\' || i + 1 >= body.size()) {
            out.push_back(body[i]);
            continue;
        }
        const char e = body[++i];
        switch (e) {
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case 'r': out.push_back('\r'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'u': {
                std::uint32_t code = 0;
                if (!hex4(i + 1, code)) {
                    out.push_back('u');
                    break;
                }
                i += 4;
                std::uint32_t low = 0;
                if (code >= 0xD800 && code <= 0xDBFF && i + 2 < body.size() && body[i + 1] == '\\' &&
                    body[i + 2] == 'u' && hex4(i + 3, low) && low >= 0xDC00 && low <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                } else if (code >= 0xD800 && code <= 0xDFFF) {
                    code = 0xFFFD;
                }
                append_utf8(out, code);
                break;
            }
            default: out.push_back(e);
        }
    }
    return out;
}

std::string json_number(float value) {
    std::string out;
    append_shortest(out, value);
    return out;
}
std::string json_number(double value) {
    std::string out;
    append_shortest(out, value);
    return out;
}
void append_json_number(std::string& out, float value) { append_shortest(out, value); }
void append_json_number(std::string& out, double value) { append_shortest(out, value); }
char* write_json_number(char* first, float value) {
    // A scene's numbers change little from one frame to the next, and the shortest form of a float
    // that is not whole costs some tens of nanoseconds: the last ones written are remembered, by
    // their bits, on each thread (a dump every frame writes the same boxes again and again).
    struct remembered {
        std::uint32_t bits = 0;
        std::uint8_t length = 0;  // 0: nothing remembered
        std::array<char, 15> text{};
    };
    constexpr std::size_t slots = 1024;
    thread_local std::array<remembered, slots> memo{};
    if (value > -100000 && value < 100000) {
        // Whole numbers (most positions, sizes and scales) are their plain digits, as write_shortest
        // writes them; a zero of either sign is "0".
        const auto whole = static_cast<int>(value);
        if (static_cast<float>(whole) == value) {
            return std::to_chars(first, first + max_number_length, whole).ptr;
        }
    } else if (!std::isfinite(value)) {
        return write_shortest(first, value);
    }
    std::uint32_t bits = 0;  // the float's bits (std::bit_cast is missing from the web toolchain)
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    remembered& r = memo[(bits * 2654435761U) >> 22U];
    if (r.length != 0 && r.bits == bits) {
        std::memcpy(first, r.text.data(), r.length);
        return first + r.length;
    }
    char* end = write_shortest(first, value);
    const auto length = static_cast<std::size_t>(end - first);
    if (length <= r.text.size()) {
        r.bits = bits;
        r.length = static_cast<std::uint8_t>(length);
        std::memcpy(r.text.data(), first, length);
    }
    return end;
}
char* write_json_number(char* first, double value) { return write_shortest(first, value); }

}  // namespace engine::contract
