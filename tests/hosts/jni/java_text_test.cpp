#include "java_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using salon::jni::utf16_from_utf8;
using salon::jni::utf8_from_utf16;

std::vector<std::uint16_t> units(std::u16string_view s) { return {s.begin(), s.end()}; }

struct utf8_case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

// Strings from the game on their way to Java. Valid UTF-8 arrives whole (NULs and characters
// beyond the basic plane too, which JNI's own modified UTF-8 would mangle); each maximal bad
// subsequence becomes one U+FFFD.
TEST(java_text, utf8_to_utf16) {
    const utf8_case cases[] = {
        {"ascii", "x==>1.000000,y==>2.000000", u"x==>1.000000,y==>2.000000"},
        {"empty", "", u""},
        {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
        {"three-byte", "\xE2\x82\xAC 5", u"\u20AC 5"},
        {"four-byte: a surrogate pair", "lip \xF0\x9F\x92\x84", u"lip \U0001F484"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "ok\xE2\x82", u"ok\uFFFD"},
        {"truncated before ascii", "\xF0\x9F\x92z", u"\uFFFDz"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const utf8_case& c : cases) {
        EXPECT_EQ(utf16_from_utf8(c.utf8), units(c.utf16)) << c.what;
    }
}

// Strings from Java (the asset folder) on their way to the game: valid text round-trips, lone
// surrogates become U+FFFD.
TEST(java_text, utf16_to_utf8) {
    const utf8_case cases[] = {
        {"ascii path", "/data/salon/assets", u"/data/salon/assets"},
        {"accents and a pair", "Sal\xC3\xB3n \xF0\x9F\x92\x84", u"Sal\u00F3n \U0001F484"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"lone high surrogate at the end", "a\xEF\xBF\xBD", std::u16string(u"a") + char16_t(0xD83D)},
        {"lone low surrogate", "\xEF\xBF\xBDz", std::u16string(1, char16_t(0xDC84)) + u"z"},
        {"pair in the wrong order", "\xEF\xBF\xBD\xEF\xBF\xBD", std::u16string{char16_t(0xDC84), char16_t(0xD83D)}},
    };
    for (const utf8_case& c : cases) {
        const std::vector<std::uint16_t> in = units(c.utf16);
        EXPECT_EQ(utf8_from_utf16(in.data(), in.size()), c.utf8) << c.what;
    }
}

}  // namespace
