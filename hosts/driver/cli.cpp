/*
 * Turns the words after --headless into options for one headless_driver run, and the outcome into
 * an exit status with a message on `err`. Options are parsed first; then the script is opened and,
 * when it is a regular file, read through for errors and opened again to be played. The trace file
 * is opened only after that check, and the driver comes last because its constructor already
 * launches the game. Wrong options, files that cannot be opened and bad script lines give 2;
 * otherwise the driver's status is passed on.
 */
#include "driver/cli.h"

#include "driver/driver.h"
#include "driver/script.h"

#include <engine/languages.h>

#include <cerrno>
#include <csignal>
#include <charconv>
#include <cstring>
#include <system_error>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>

namespace salon::driver {

namespace {

// The text on each side of the first x must be a whole number from 1 to 16384: 1080x1920 gives w
// 1080 and h 1920, while 0x100, 1080x and 1x2x3 are refused. After a failure w may already hold a
// new value.
bool parse_frame(std::string_view text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    const auto parse = [](std::string_view s, int& out) {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && out > 0 && out <= 16384;
    };
    return parse(text.substr(0, x), w) && parse(text.substr(x + 1), h);
}

// The system's reason for the last failure, when it gave one.
std::string system_reason() {
    // Callers set errno to 0 just before they open a file; otherwise a value left by some earlier
    // call would be reported as the reason.
    const int why = errno;
    return why != 0 ? std::strerror(why) : "it cannot be opened";
}

}  // namespace

int run_headless(std::span<const std::string_view> args, const std::filesystem::path& default_assets,
                 std::istream& stdin_script, std::ostream& out, std::ostream& err) {
    std::string script_path;
    std::string trace_path;
    options opts;
    opts.asset_dir = default_assets;
    opts.language = engine::environment_locale();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool has_value = i + 1 < args.size();
        // Checked before the branches below so that their ++i stays inside `args`. The next word
        // is taken as the value whatever it looks like, and a repeated option keeps its last
        // value.
        if ((a == "--script" || a == "--trace" || a == "--frame" || a == "--assets" || a == "--language") &&
            !has_value) {
            err << "salon: option " << a << " needs a value\n";
            return 2;
        }
        if (a == "--script") {
            script_path = args[++i];
        } else if (a == "--trace") {
            trace_path = args[++i];
        } else if (a == "--frame") {
            if (!parse_frame(args[++i], opts.frame_width, opts.frame_height)) {
                err << "salon: --frame takes WIDTHxHEIGHT in pixels, such as 1080x1920, not " << quoted(args[i])
                    << "\n";
                return 2;
            }
        } else if (a == "--assets") {
            opts.asset_dir = std::filesystem::path(args[++i]);
        } else if (a == "--language") {
            opts.language = args[++i];
        } else {
            err << "salon: unknown option " << quoted(a) << "\n";
            return 2;
        }
    }
    if (script_path.empty()) {
        err << "salon: --headless needs --script FILE (or - for standard input)\n";
        return 2;
    }

    // A script file is checked whole before anything is played (reading it through keeps nothing
    // but the current line); standard input, or a pipe, is played as it comes.
    const bool from_stdin = script_path == "-";
    std::error_code ec;
    const bool checkable = !from_stdin && std::filesystem::is_regular_file(script_path, ec);
    std::ifstream script_file;
    const auto open_script = [&]() -> std::istream* {
        if (from_stdin) {
            return &stdin_script;
        }
        // The second call finds the file still open, and open() fails on an open stream; the first
        // finds nothing to close, which sets failbit, hence the clear().
        script_file.close();
        script_file.clear();
        errno = 0;
        script_file.open(script_path);
        return script_file ? &script_file : nullptr;
    };
    const auto bad_line = [&](const script_error& e) {
        err << "salon: " << script_path << ":" << e.line << ": " << e.reason << "\n";
        return 2;
    };
    // On POSIX systems opening a directory for reading can succeed and only the reads fail, so it
    // is refused by name here.
    if (!from_stdin && std::filesystem::is_directory(script_path, ec)) {
        err << "salon: cannot read script " << quoted(script_path, 4096) << ": " << std::strerror(EISDIR) << "\n";
        return 2;
    }
    std::istream* in = open_script();
    if (in == nullptr) {
        err << "salon: cannot read script " << quoted(script_path, 4096) << ": " << system_reason() << "\n";
        return 2;
    }
    if (checkable) {
        script_reader check(*in);
        while (check.next()) {
        }
        if (check.error()) {
            return bad_line(*check.error());
        }
        in = open_script();
        if (in == nullptr) {
            err << "salon: cannot read script " << quoted(script_path, 4096) << ": " << system_reason() << "\n";
            return 2;
        }
    }

    std::ofstream trace_file;
    // Opening truncates the file, so a regular script with a bad line has returned by now and
    // leaves an earlier trace untouched.
    if (!trace_path.empty() && trace_path != "-") {
        errno = 0;
        trace_file.open(trace_path);
        if (!trace_file) {
            err << "salon: cannot write trace " << quoted(trace_path, 4096) << ": " << system_reason() << "\n";
            return 2;
        }
        opts.trace_out = &trace_file;
        opts.trace_name = "trace " + trace_path;
    } else {
        opts.trace_out = &out;
        opts.trace_name = "the trace to standard output";
    }

    // A trace or dump on a pipe whose reader went away fails its write with EPIPE, which stops the
    // run with status 1 and the reason, instead of the signal ending the process without a word.
    std::signal(SIGPIPE, SIG_IGN);
    headless_driver driver(opts);
    script_reader script(*in);
    const int status = driver.run(script);
    // The driver returns 2 only when the reader holds an error, so the dereference is valid.
    // Commands before the bad line have been played by then.
    if (status == 2) {
        return bad_line(*script.error());
    }
    if (status != 0) {
        err << "salon: " << driver.error() << "\n";
    }
    return status;
}

}  // namespace salon::driver
