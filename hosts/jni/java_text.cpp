/*
 * Converts between UTF-8 and UTF-16 by decoding each character to a code point and encoding it in
 * the other form. Malformed input never stops a conversion: a replacement character goes out and
 * reading continues after the units used up. The append helpers check nothing, so their callers
 * pass only valid code points.
 */
#include "java_text.h"

namespace salon::jni {

namespace {

constexpr char32_t replacement = 0xFFFD;

void append_utf16(std::vector<std::uint16_t>& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<std::uint16_t>(cp));
        return;
    }
    // U+1F600 leaves 0xF600 here: its top ten bits, 0x3D, give 0xD83D, and its low ten, 0x200,
    // give 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
}

void append_utf8(std::string& out, char32_t cp) {
    auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(static_cast<unsigned char>(b))); };
    if (cp < 0x80) {
        byte(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        byte(0xC0 | (cp >> 6));
        byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        byte(0xE0 | (cp >> 12));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    } else {
        byte(0xF0 | (cp >> 18));
        byte(0x80 | ((cp >> 12) & 0x3F));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::vector<std::uint16_t> utf16_from_utf8(std::string_view text) {
    std::vector<std::uint16_t> out;
    // Enough for any input, since no sequence yields more units than it has bytes; four bytes make
    // two units.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length of the sequence and the range its second byte must lie in (this rules out
        // overlong forms, surrogates and code points above U+10FFFF); later bytes are 80..BF.
        std::size_t length = 0;
        char32_t cp = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1FU;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0FU;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07U;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            out.push_back(replacement);
            ++i;
            continue;
        }
        std::size_t taken = 1;
        while (taken < length && i + taken < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + taken]);
            // The offending byte is not consumed, so it is read again as a possible lead: E2 82 41
            // gives U+FFFD, then "A".
            if (next < low || next > high) {
                break;
            }
            cp = (cp << 6) | (next & 0x3FU);
            low = 0x80;
            high = 0xBF;
            ++taken;
        }
        // Also reached when the text ends in the middle of a sequence.
        if (taken < length) {
            out.push_back(replacement);
        } else {
            append_utf16(out, cp);
        }
        i += taken;
    }
    return out;
}

std::string utf8_from_utf16(const std::uint16_t* units, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00U));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Only the unpaired surrogate is replaced; the unit after it is read on its own.
            append_utf8(out, replacement);
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

}  // namespace salon::jni
