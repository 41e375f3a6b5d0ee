#pragma once

#include <engine/geometry.h>
#include <engine/touch.h>

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace salon::driver {

// One line of a driver script.
struct command {
    enum class verb { wait, frames, down, move, up, tap, drag, touch, back, pause, resume, surface, dump, screenshot };

    verb what = verb::wait;
    int line = 0;                       // line number in the script, from 1
    double seconds = 0.0;               // wait, drag
    long long count = 0;                // frames
    std::vector<engine::point> points;  // design points: down/move/up/tap one, drag two, touch one or more
    engine::touch_phase phase = engine::touch_phase::began;  // touch
    std::vector<int> ids;  // touch: the id of each point when the script gives them (empty: 0, 1, ...)
    int width = 0;         // surface
    int height = 0;
    std::string file;  // dump, screenshot
};

// A script that could not be read: the line and what is wrong with it.
struct script_error {
    int line = 0;
    std::string reason;
};

// Blanks, the one rule for trimming a line and splitting it into words: space, tab, carriage
// return, vertical tab and form feed.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Reads a script one line at a time, as it is played: nothing but the current line is held.
class script_reader {
public:
    explicit script_reader(std::istream& in) : in_(in) {}

    // The next command; nothing at the end of the script or at a bad line (then `error` says which
    // and why).
    std::optional<command> next();
    const std::optional<script_error>& error() const { return error_; }

    // Longer lines are refused; no command needs more.
    static constexpr std::size_t max_line_length = 65536;

private:
    bool read_line();

    std::istream& in_;
    std::string raw_;
    bool too_long_ = false;
    int number_ = 0;
    std::optional<script_error> error_;
};

struct parsed_script {
    std::vector<command> commands;
    std::optional<script_error> error;
};

// Reads a whole script into memory; stops at the first bad line. For tests and tools with short
// scripts: the salon program plays through a script_reader.
parsed_script parse_script(std::istream& in);

// `text` quoted for a message on a terminal: bytes other than printable ASCII as \xHH, quotes and
// backslashes escaped, and cut after `limit` bytes with the full length given.
std::string quoted(std::string_view text, std::size_t limit = 40);

}  // namespace salon::driver
