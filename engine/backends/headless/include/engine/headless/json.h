#pragma once

#include <string>
#include <string_view>

namespace engine::headless {

// `text` as a JSON string literal, quotes included.
std::string json_string(std::string_view text);

// The shortest text that reads back as the same float or double.
std::string json_number(float value);
std::string json_number(double value);

}  // namespace engine::headless
