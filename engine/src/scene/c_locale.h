#pragma once

// Numbers the engine reads and writes look the same whatever locale the process runs under: a JVM
// sets the process locale from the environment, and under de_DE or tr_TR strtod stops at a '.' and
// "%f" writes a ','. These read and write through the "C" locale instead.

#include <locale.h>

namespace engine {

// The "C" locale, made once and never changed.
locale_t c_locale();

// Makes this thread format and parse through the "C" locale for the scope's length.
class c_numbers {
public:
    c_numbers() : previous_(uselocale(c_locale())) {}
    ~c_numbers() { uselocale(previous_); }
    c_numbers(const c_numbers&) = delete;
    c_numbers& operator=(const c_numbers&) = delete;

private:
    locale_t previous_;
};

}  // namespace engine
