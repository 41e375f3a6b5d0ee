#include "driver/cli.h"

#include "driver/driver.h"
#include "driver/script.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>

namespace salon::driver {

namespace {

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

}  // namespace

int run_headless(std::span<const std::string_view> args, const std::filesystem::path& default_assets,
                 std::istream& stdin_script, std::ostream& out, std::ostream& err) {
    std::string script_path;
    std::string trace_path;
    options opts;
    opts.asset_dir = default_assets;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool has_value = i + 1 < args.size();
        if ((a == "--script" || a == "--trace" || a == "--frame" || a == "--assets") && !has_value) {
            err << "salon: option " << a << " needs a value\n";
            return 2;
        }
        if (a == "--script") {
            script_path = args[++i];
        } else if (a == "--trace") {
            trace_path = args[++i];
        } else if (a == "--frame") {
            if (!parse_frame(args[++i], opts.frame_width, opts.frame_height)) {
                err << "salon: --frame takes WIDTHxHEIGHT in pixels, such as 1080x1920, not " << args[i] << "\n";
                return 2;
            }
        } else if (a == "--assets") {
            opts.asset_dir = std::filesystem::path(args[++i]);
        } else {
            err << "salon: unknown option " << a << "\n";
            return 2;
        }
    }
    if (script_path.empty()) {
        err << "salon: --headless needs --script FILE (or - for standard input)\n";
        return 2;
    }

    parsed_script script;
    if (script_path == "-") {
        script = parse_script(stdin_script);
    } else {
        std::ifstream in(script_path);
        if (!in) {
            err << "salon: cannot read script " << script_path << "\n";
            return 2;
        }
        script = parse_script(in);
    }
    if (script.error) {
        err << "salon: " << script_path << ":" << script.error->line << ": " << script.error->reason << "\n";
        return 2;
    }

    std::ofstream trace_file;
    if (!trace_path.empty() && trace_path != "-") {
        trace_file.open(trace_path);
        if (!trace_file) {
            err << "salon: cannot write trace " << trace_path << "\n";
            return 2;
        }
        opts.trace_out = &trace_file;
    } else {
        opts.trace_out = &out;
    }

    headless_driver driver(opts);
    const int status = driver.run(script.commands);
    if (status != 0) {
        err << "salon: " << driver.error() << "\n";
    }
    return status;
}

}  // namespace salon::driver
