#pragma once

#include <cstdarg>
#include <string>

namespace engine {

// printf-style formatting into a string, as the game names its numbered images ("Dress_Use (%d).png").
// Numbers are written as in the "C" locale ("x==>657.000000"), whatever the process locale.
[[gnu::format(printf, 1, 2)]] std::string format(const char* fmt, ...);

// The same with the arguments already gathered.
[[gnu::format(printf, 1, 0)]] std::string vformat(const char* fmt, va_list args);

}  // namespace engine
