#pragma once

// Text between the game (UTF-8) and Java (UTF-16). JNI's own UTF-8 calls use a modified form that
// a plain UTF-8 string may break (a NUL, a character outside the basic plane, a stray byte), so the
// library converts itself and hands Java UTF-16. Bytes that are not UTF-8, and lone surrogates, each
// become U+FFFD, one per maximal bad subsequence, as Unicode recommends.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace salon::jni {

std::vector<std::uint16_t> utf16_from_utf8(std::string_view text);
std::string utf8_from_utf16(const std::uint16_t* units, std::size_t count);

}  // namespace salon::jni
