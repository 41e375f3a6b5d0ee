#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::contract {

// `text` as a JSON string literal, quotes included. The result is always valid UTF-8 JSON: quotes,
// backslashes and control characters (C0, DEL and C1) are escaped, and bytes that are not UTF-8
// (a stray continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF) each become
// U+FFFD, written as \ufffd.
std::string json_string(std::string_view text);
void append_json_string(std::string& out, std::string_view text);

// The text a JSON string literal stands for (quotes included in `literal`), as UTF-8; "" when it is
// no string literal.
std::string json_unescape(std::string_view literal);

// The shortest text that reads back as the same float or double; null for infinities and NaN.
std::string json_number(float value);
std::string json_number(double value);
void append_json_number(std::string& out, float value);
void append_json_number(std::string& out, double value);
// The same into a buffer with room for `max_number_length` characters; returns the end.
inline constexpr std::size_t max_number_length = 32;
char* write_json_number(char* first, float value);
char* write_json_number(char* first, double value);

}  // namespace engine::contract
