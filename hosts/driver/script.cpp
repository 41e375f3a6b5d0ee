#include "driver/script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace salon::driver {

namespace {

constexpr double max_seconds = 24.0 * 3600.0;  // a day of frames at most per command
constexpr long long max_frames = 24LL * 3600 * 60;
constexpr int max_surface_side = 16384;
constexpr double max_coordinate = 1.0e6;

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

bool to_number(const std::string& word, double& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    const auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool to_integer(const std::string& word, long long& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    const auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

struct verb_row {
    std::string_view name;
    command::verb what;
};

constexpr verb_row verbs[] = {
    {"wait", command::verb::wait},     {"frames", command::verb::frames},
    {"down", command::verb::down},     {"move", command::verb::move},
    {"up", command::verb::up},         {"tap", command::verb::tap},
    {"drag", command::verb::drag},     {"touch", command::verb::touch},
    {"back", command::verb::back},     {"pause", command::verb::pause},
    {"resume", command::verb::resume}, {"surface", command::verb::surface},
    {"dump", command::verb::dump},     {"screenshot", command::verb::screenshot},
};

// Parses one line's words after the verb into `c`; returns the reason when they are wrong.
std::optional<std::string> parse_arguments(command& c, const std::string& verb_name,
                                           const std::vector<std::string>& args, const std::string& rest) {
    auto expect = [&](std::size_t n) -> std::optional<std::string> {
        if (args.size() != n) {
            return verb_name + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
                   std::to_string(args.size());
        }
        return std::nullopt;
    };
    auto points_from = [&](std::size_t first, std::size_t n) -> std::optional<std::string> {
        for (std::size_t i = 0; i < n; ++i) {
            double x = 0;
            double y = 0;
            if (!to_number(args[first + 2 * i], x) || !to_number(args[first + 2 * i + 1], y)) {
                return "coordinates must be finite numbers";
            }
            if (std::abs(x) > max_coordinate || std::abs(y) > max_coordinate) {
                return "coordinates out of range";
            }
            c.points.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
        return std::nullopt;
    };
    switch (c.what) {
        case command::verb::wait: {
            if (auto e = expect(1))
                return e;
            if (!to_number(args[0], c.seconds) || c.seconds < 0 || c.seconds > max_seconds) {
                return "wait takes seconds from 0 to 86400";
            }
            return std::nullopt;
        }
        case command::verb::frames: {
            if (auto e = expect(1))
                return e;
            if (!to_integer(args[0], c.count) || c.count < 0 || c.count > max_frames) {
                return "frames takes a whole number from 0 to " + std::to_string(max_frames);
            }
            return std::nullopt;
        }
        case command::verb::down:
        case command::verb::move:
        case command::verb::up:
        case command::verb::tap:
            if (auto e = expect(2))
                return e;
            return points_from(0, 1);
        case command::verb::drag: {
            if (auto e = expect(5))
                return e;
            if (auto e = points_from(0, 2))
                return e;
            if (!to_number(args[4], c.seconds) || c.seconds < 0 || c.seconds > max_seconds) {
                return "drag takes seconds from 0 to 86400";
            }
            return std::nullopt;
        }
        case command::verb::touch: {
            if (args.size() < 3 || args.size() % 2 == 0) {
                return "touch takes a phase and one or more X Y pairs";
            }
            const std::string& p = args[0];
            if (p == "began") {
                c.phase = engine::touch_phase::began;
            } else if (p == "moved") {
                c.phase = engine::touch_phase::moved;
            } else if (p == "ended") {
                c.phase = engine::touch_phase::ended;
            } else if (p == "cancelled") {
                c.phase = engine::touch_phase::cancelled;
            } else {
                return "unknown touch phase " + p + " (began, moved, ended, cancelled)";
            }
            return points_from(1, (args.size() - 1) / 2);
        }
        case command::verb::back:
        case command::verb::pause:
        case command::verb::resume: return expect(0);
        case command::verb::surface: {
            if (auto e = expect(2))
                return e;
            long long w = 0;
            long long h = 0;
            if (!to_integer(args[0], w) || !to_integer(args[1], h) || w < -max_surface_side || w > max_surface_side ||
                h < -max_surface_side || h > max_surface_side) {
                return "surface takes two whole numbers of pixels";
            }
            c.width = static_cast<int>(w);
            c.height = static_cast<int>(h);
            return std::nullopt;
        }
        case command::verb::dump:
        case command::verb::screenshot:
            if (rest.empty()) {
                return verb_name + " takes a file name";
            }
            c.file = rest;
            return std::nullopt;
    }
    return "unknown command";
}

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

parsed_script parse_script(std::istream& in) {
    parsed_script out;
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        const std::string text = trim(std::string_view(raw).substr(0, raw.find('#')));
        if (text.empty()) {
            continue;
        }
        const auto words = split(text);
        const std::string& name = words.front();
        command c;
        c.line = number;
        bool known = false;
        for (const auto& row : verbs) {
            if (row.name == name) {
                c.what = row.what;
                known = true;
            }
        }
        if (!known) {
            out.error = script_error{number, "unknown command " + name};
            return out;
        }
        const std::vector<std::string> args(words.begin() + 1, words.end());
        const std::string rest = trim(std::string_view(text).substr(name.size()));
        if (auto reason = parse_arguments(c, name, args, rest)) {
            out.error = script_error{number, *reason};
            return out;
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

}  // namespace salon::driver
