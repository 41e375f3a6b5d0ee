/*
 * Reads a script line by line into commands, and words the reason when a line is wrong.
 * script_reader::next() takes a raw line, cuts its comment, looks up the first word among the
 * verbs and hands the rest to parse_arguments, which fills the command or returns a reason. The
 * words are views into the reader's line buffer, so whatever a command or an error keeps is copied
 * before the next line is read. The first error is final: the reader returns nothing more, and
 * callers ask error() to tell it from the end of the input.
 */
#include "driver/script.h"

#include "app/frame_clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace salon::driver {

namespace {

constexpr double max_seconds = 24.0 * 3600.0;  // a day of frames at most per command
// The same day as max_seconds counted in frames, so wait and frames share one ceiling: 5184000 at
// 60 frames a second.
constexpr long long max_frames = 24LL * 3600 * salon::frames_per_second;
constexpr int max_surface_side = 16384;
constexpr double max_coordinate = 1.0e6;

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && is_blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Runs of blanks count as one separator and no empty words come out. The words point into `text`
// and live only as long as its storage.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

enum class number_read { ok, not_a_number, out_of_range };

// The whole word must be the number: 12x is not_a_number, and so is 5.5 when T is an integer,
// since reading stops at the point. from_chars ignores the locale and accepts neither a leading
// blank nor a plus sign. out_of_range is told apart so that coordinates can name their limits
// instead of calling a huge number no number.
template <class T>
number_read read_number(std::string_view word, T& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    const auto result = std::from_chars(begin, end, out);
    if (result.ec == std::errc::result_out_of_range && result.ptr == end) {
        return number_read::out_of_range;
    }
    if (result.ec != std::errc() || result.ptr != end) {
        return number_read::not_a_number;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts inf and nan for floating types. Refusing them here matters for the
        // range checks of callers, since every ordered comparison with nan is false and it would
        // pass as within range.
        if (!std::isfinite(out)) {
            return number_read::not_a_number;
        }
    }
    return number_read::ok;
}

struct verb_row {
    std::string_view name;
    command::verb what;
};

// next() looks verbs up here by exact, case-sensitive name. A new verb needs a row here, a case in
// parse_arguments and one in the driver's play().
constexpr verb_row verbs[] = {
    {"wait", command::verb::wait},     {"frames", command::verb::frames},
    {"down", command::verb::down},     {"move", command::verb::move},
    {"up", command::verb::up},         {"tap", command::verb::tap},
    {"drag", command::verb::drag},     {"touch", command::verb::touch},
    {"back", command::verb::back},     {"pause", command::verb::pause},
    {"resume", command::verb::resume}, {"surface", command::verb::surface},
    {"dump", command::verb::dump},     {"screenshot", command::verb::screenshot},
};

struct phase_row {
    std::string_view name;
    engine::touch_phase phase;
};

constexpr phase_row phases[] = {
    {"began", engine::touch_phase::began},
    {"moved", engine::touch_phase::moved},
    {"ended", engine::touch_phase::ended},
    {"cancelled", engine::touch_phase::cancelled},
};

std::string seconds_reason(std::string_view verb_name, std::string_view word) {
    return std::string(verb_name) + " takes seconds from 0 to 86400, not " + quoted(word);
}

// Parses one line's words after the verb into `c`; returns the reason when they are wrong.
std::optional<std::string> parse_arguments(command& c, std::string_view verb_name,
                                           const std::vector<std::string_view>& args, std::string_view rest) {
    auto expect = [&](std::size_t n) -> std::optional<std::string> {
        if (args.size() != n) {
            return std::string(verb_name) + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") +
                   ", got " + std::to_string(args.size());
        }
        return std::nullopt;
    };
    auto seconds = [&](std::string_view word) -> std::optional<std::string> {
        // The value is stored before it is checked; that does no harm because next() drops the
        // command when a reason comes back.
        if (read_number(word, c.seconds) != number_read::ok || c.seconds < 0 || c.seconds > max_seconds) {
            return seconds_reason(verb_name, word);
        }
        return std::nullopt;
    };
    // X and Y of one point after the other.
    auto points_from = [&](std::span<const std::string_view> words) -> std::optional<std::string> {
        // Steps over pairs, so a lone last word would be skipped in silence; callers pass an even
        // number of words.
        for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
            double xy[2] = {0, 0};
            for (std::size_t k = 0; k < 2; ++k) {
                const std::string_view word = words[i + k];
                const number_read r = read_number(word, xy[k]);
                if (r == number_read::not_a_number) {
                    return "coordinates must be finite numbers, not " + quoted(word);
                }
                if (r == number_read::out_of_range || std::abs(xy[k]) > max_coordinate) {
                    return "coordinates go from -1000000 to 1000000, not " + quoted(word);
                }
            }
            // Checked as double and only then narrowed to float, so the limit applies to the
            // number as written.
            c.points.push_back({static_cast<float>(xy[0]), static_cast<float>(xy[1])});
        }
        return std::nullopt;
    };
    switch (c.what) {
        case command::verb::wait:
            if (auto e = expect(1))
                return e;
            return seconds(args[0]);
        case command::verb::frames:
            if (auto e = expect(1))
                return e;
            if (read_number(args[0], c.count) != number_read::ok || c.count < 0 || c.count > max_frames) {
                return "frames takes a whole number from 0 to " + std::to_string(max_frames) + ", not " +
                       quoted(args[0]);
            }
            return std::nullopt;
        case command::verb::down:
        case command::verb::move:
        case command::verb::up:
        case command::verb::tap:
            if (auto e = expect(2))
                return e;
            return points_from(std::span(args).first(2));
        case command::verb::drag:
            if (auto e = expect(5))
                return e;
            if (auto e = points_from(std::span(args).first(4)))
                return e;
            return seconds(args[4]);
        case command::verb::touch: {
            // Either X Y pairs (ids 0, 1, ...) or ID:X,Y words, one a touch.
            const bool with_ids = args.size() >= 2 && args[1].find(':') != std::string_view::npos;
            // Plain pairs need the phase plus an even number of words, so an odd count of at least
            // 3: `touch began 10 20 30 40` has 5 and gives two touches. The first word after the
            // phase decides the form for the whole line.
            if (args.size() < 2 || (!with_ids && (args.size() < 3 || args.size() % 2 == 0))) {
                return "touch takes a phase and one or more X Y pairs, or ID:X,Y words";
            }
            bool known = false;
            for (const auto& row : phases) {
                if (row.name == args[0]) {
                    c.phase = row.phase;
                    known = true;
                }
            }
            if (!known) {
                return "unknown touch phase " + quoted(args[0]) + " (began, moved, ended, cancelled)";
            }
            // ids stays empty in this form, and the driver then numbers the touches by position.
            if (!with_ids) {
                return points_from(std::span(args).subspan(1));
            }
            std::vector<std::string_view> xy;
            for (std::size_t i = 1; i < args.size(); ++i) {
                const std::string_view word = args[i];
                const auto colon = word.find(':');
                const auto comma = word.find(',');
                int id = 0;
                // For 7:100,250 the colon is at 1 and the comma at 5, so the id is 7, x the 3
                // characters from 2 and y the rest. The order check comes first because a comma
                // before the colon would make the length of x wrap round. A plain word among
                // ID:X,Y words has no colon and is refused here too.
                if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon ||
                    read_number(word.substr(0, colon), id) != number_read::ok || id < 0) {
                    return "touch takes ID:X,Y words with a whole id of 0 or more, not " + quoted(word);
                }
                // A host's event never holds one finger twice: a repeated id is a mistake in the
                // script, not something to pass on to the game.
                if (std::find(c.ids.begin(), c.ids.end(), id) != c.ids.end()) {
                    return "touch gives id " + std::to_string(id) +
                           " twice; each touch of an event has an id of its own";
                }
                c.ids.push_back(id);
                // Each id adds one x and one y, so ids[i] belongs to points[i] once points_from
                // has read them. Whether they are numbers is checked there.
                xy.push_back(word.substr(colon + 1, comma - colon - 1));
                xy.push_back(word.substr(comma + 1));
            }
            return points_from(xy);
        }
        case command::verb::back:
        case command::verb::pause:
        case command::verb::resume: return expect(0);
        case command::verb::surface: {
            if (auto e = expect(2))
                return e;
            int side[2] = {0, 0};
            for (std::size_t k = 0; k < 2; ++k) {
                long long v = 0;
                // Zero and negative sizes are let through, so a script can hand them to
                // native_init. The range check also makes the cast to int below exact.
                if (read_number(args[k], v) != number_read::ok || v < -max_surface_side || v > max_surface_side) {
                    return "surface takes two whole numbers of pixels from -16384 to 16384, not " + quoted(args[k]);
                }
                side[k] = static_cast<int>(v);
            }
            c.width = side[0];
            c.height = side[1];
            return std::nullopt;
        }
        case command::verb::dump:
        case command::verb::screenshot:
            // The name is the rest of the line, not a word, so blanks inside it survive: `dump
            // out/my scene.txt` names one file. A # cannot be part of it, as the comment was cut
            // off earlier.
            if (rest.empty()) {
                return std::string(verb_name) + " takes a file name";
            }
            c.file = rest;
            return std::nullopt;
    }
    return "unknown command";
}

}  // namespace

// Makes text from a script or the command line printable on one line: quotes and backslashes get a
// backslash, bytes outside printable ASCII become \x and two hex digits. `limit` counts bytes of
// the input, so the result can be longer.
std::string quoted(std::string_view text, std::size_t limit) {
    constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    const std::size_t shown = text.size() > limit ? limit : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        // Through unsigned char, since a negative char would index outside `hex`. Byte 0xC3 gives
        // digits 12 and 3, written \xc3.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    out.push_back('"');
    // The dots go before the closing quote and the full length after it: abcdef with a limit of 3
    // becomes "abc..." (6 bytes).
    if (shown < text.size()) {
        out.insert(out.size() - 1, "...");
        out += " (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

// Reads one line into raw_ without its newline; false only when there was nothing left to read. A
// last line with no newline still counts, and an empty line is true with raw_ empty. It works on
// the stream's buffer directly, so the stream's state flags are neither consulted nor set.
bool script_reader::read_line() {
    raw_.clear();
    too_long_ = false;
    std::streambuf* in = in_.rdbuf();
    if (in == nullptr) {
        return false;
    }
    bool any = false;
    for (int c = in->sbumpc(); c != std::char_traits<char>::eof(); c = in->sbumpc()) {
        any = true;
        if (c == '\n') {
            return true;
        }
        // Bytes past the limit are read and dropped, so memory stays bounded while the position
        // still moves on to the end of the line.
        if (raw_.size() < max_line_length) {
            raw_.push_back(static_cast<char>(c));
        } else {
            too_long_ = true;
        }
    }
    return any;
}

std::optional<command> script_reader::next() {
    while (!error_ && read_line()) {
        // Blank and comment lines are counted too, so the numbers match what an editor shows.
        ++number_;
        // Tested before the comment is cut, so an overlong line is an error even if the excess is
        // all comment.
        if (too_long_) {
            error_ = script_error{number_, "line longer than " + std::to_string(max_line_length) + " bytes"};
            break;
        }
        const std::string_view line = raw_;
        // Without a #, find gives npos and substr takes the whole line. `tap 100 200 # open`
        // leaves `tap 100 200`. A # starts a comment anywhere, even inside a word.
        const std::string_view text = trim(line.substr(0, line.find('#')));
        if (text.empty()) {
            continue;
        }
        const auto words = split(text);
        const std::string_view name = words.front();
        command c;
        c.line = number_;
        bool known = false;
        for (const auto& row : verbs) {
            if (row.name == name) {
                c.what = row.what;
                known = true;
            }
        }
        if (!known) {
            error_ = script_error{number_, "unknown command " + quoted(name)};
            break;
        }
        const std::vector<std::string_view> args(words.begin() + 1, words.end());
        // The text was trimmed, so it begins with the verb, and dropping that many characters
        // leaves the arguments with their inner blanks as written.
        if (auto reason = parse_arguments(c, name, args, trim(text.substr(name.size())))) {
            error_ = script_error{number_, *reason};
            break;
        }
        return c;
    }
    return std::nullopt;
}

// Reads to the end or the first bad line. Commands before that line are kept along with the error,
// so callers must look at `error` before playing them.
parsed_script parse_script(std::istream& in) {
    parsed_script out;
    script_reader reader(in);
    while (auto c = reader.next()) {
        out.commands.push_back(std::move(*c));
    }
    out.error = reader.error();
    return out;
}

}  // namespace salon::driver
