#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class director;
}

namespace engine::contract {

using named_values = std::vector<std::pair<std::string_view, int>>;

// The running scene as JSON lines: one for the screen (time, layer class, its integer state, the
// given globals), then one per node, depth first in draw order. `append_dump` adds them to `out`.
void append_dump(std::string& out, double t, const director& dir, const named_values& globals);
void write_dump(std::ostream& out, double t, const director& dir, const named_values& globals);

// Writes dumps as append_dump does, the same text, remembering each node's line from one dump to the
// next: a line whose node shows the same values is copied instead of written again (a dump every
// frame finds most of the scene as it was). What a dump no longer shows is forgotten.
class dump_writer {
public:
    dump_writer();
    ~dump_writer();
    dump_writer(const dump_writer&) = delete;
    dump_writer& operator=(const dump_writer&) = delete;

    void append(std::string& out, double t, const director& dir, const named_values& globals);

private:
    struct lines;
    std::unique_ptr<lines> lines_;
};

}  // namespace engine::contract
