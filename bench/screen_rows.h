// The six screens by the names the benchmarks give them, for programs that pick or loop over them.
#pragma once

#include "common/screens.h"

namespace salon::bench {

struct screen_row {
    const char* name;  // as benchmark names and command lines write it
    salon::screen_id id;
};

inline constexpr screen_row screens[] = {
    {"loading", salon::screen_id::loading}, {"title", salon::screen_id::title},
    {"hub", salon::screen_id::hub},         {"makeover", salon::screen_id::makeover},
    {"makeup", salon::screen_id::makeup},   {"dressup", salon::screen_id::dressup}};

}  // namespace salon::bench
