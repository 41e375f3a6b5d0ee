#pragma once

// The particle description files a director has read, each parsed once: the bursts a screen makes
// from one file (every pluck, every reward) share its first reading, and each is warned of what that
// reading found, as if it had read the file itself. A file not read (missing, on its way) is not
// kept, so the next burst made from it looks again.

#include <engine/particles.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct particle_reading {
    bool parsed = false;               // false: `error` says what is wrong with the file
    particle_description description;  // when parsed
    std::string error;
    std::vector<std::string> notes;  // the values brought into range
};

struct particle_readings {
    std::map<std::string, particle_reading, std::less<>> by_file;
};

}  // namespace engine
