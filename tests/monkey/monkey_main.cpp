// salon_monkey: the monkey for long runs, and the replay and shrinking of what it found.
//
//   salon_monkey [--events N] [--seed S] [--screen NAME]... [--out DIR] [--assets DIR]
//   salon_monkey --replay FILE [--assets DIR]
//   salon_monkey --shrink FILE [--assets DIR]
//
// Exit status: 0 when every rule held, 1 when one broke (its replay is written), 2 for bad usage.

#include "monkey.h"
#include "shrink.h"

#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace salon::monkey;

// Gives back the exit status for bad usage, so that callers can return its result directly.
int usage(const std::string& why) {
    std::cerr << "salon_monkey: " << why
              << "\nusage: salon_monkey [--events N] [--seed S] [--screen NAME]... [--out DIR] [--assets DIR]\n"
                 "       salon_monkey --replay FILE | --shrink FILE [--assets DIR]\n";
    return 2;
}

// Reports the reason itself and leaves `out` untouched on failure, so a caller needs only to
// return 2.
bool read_script(const std::string& file, std::vector<command>& out) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "salon_monkey: cannot read " << file << "\n";
        return false;
    }
    auto parsed = salon::driver::parse_script(in);
    if (parsed.error) {
        std::cerr << "salon_monkey: " << file << ":" << parsed.error->line << ": " << parsed.error->reason << "\n";
        return false;
    }
    out = std::move(parsed.commands);
    return true;
}

// Plays `commands` in a child process: 0 when every rule held, 3 when one broke, anything else
// when the game died (a sanitizer report, a signal).
int replay_in_child(const std::vector<command>& commands, const run_options& opts) {
    // Written out before the fork, or the child would inherit the buffered text and could print it
    // a second time.
    std::cout.flush();
    const pid_t pid = fork();
    if (pid == 0) {
        // Silences the child's error output. Shrinking may run hundreds of children that die, each
        // with a report of its own.
        if (std::freopen("/dev/null", "w", stderr) == nullptr) {
            _exit(4);
        }
        const auto r = replay(commands, opts);
        // _exit skips the exit handlers and static destructors copied from the parent, which are
        // the parent's to run.
        _exit(r.fault ? 3 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal maps to 128 plus its number, as shells do: an abort, signal 6, gives 134. That
    // keeps it apart from the 0 and 3 of a finished replay.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int shrink_file(const std::string& file, const run_options& opts) {
    std::vector<command> commands;
    if (!read_script(file, commands)) {
        return 2;
    }
    // The first run is made in a child because it is not yet known whether the script breaks a
    // rule or kills the game.
    const int first = replay_in_child(commands, opts);
    std::vector<command> shortest;
    std::string what;
    if (first == 0) {
        std::cout << "salon_monkey: " << file << " breaks nothing\n";
        return 0;
    }
    if (first == 3) {
        // The game survives this script, so it is replayed in this process to learn which rule
        // breaks. Reading the fault without a test relies on the same commands giving the same
        // result as in the child.
        const auto r = replay(commands, opts);
        what = r.fault->check;
        shortest = shortest_replay(commands, what, opts);
    } else {
        what = "the game dies (status " + std::to_string(first) + ")";
        // Each trial needs a child of its own, since the death would take this process with it.
        // Any death counts, even with another status than the first, while a mere broken rule does
        // not.
        const std::function<bool(const std::vector<command>&)> dies = [&](const std::vector<command>& c) {
            const int s = replay_in_child(c, opts);
            return s != 0 && s != 3;
        };
        shortest = shortest_failing(commands, dies, 600);
    }
    // The source script is kept: run.txt gives run.txt.short.txt beside it.
    const std::string out_file = file + ".short.txt";
    std::ofstream out(out_file);
    out << "# shrunk from " << file << ": " << shortest.size() << " of " << commands.size() << " commands\n";
    out << "# breaks: " << what << "\n";
    for (const auto& c : shortest) out << script_line(c) << '\n';
    std::cout << "salon_monkey: " << what << "; " << shortest.size() << " commands in " << out_file << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    monkey_options opts;
    opts.assets = SALON_ASSET_DIR;
    opts.events = 20000;
    std::vector<std::string> screens;
    std::string out_dir = ".";
    std::string replay_file;
    std::string shrink_target;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Every option takes a value, so the loop reads arguments in pairs, and a last word
        // standing alone is refused before its name is looked at.
        if (i + 1 >= argc) {
            return usage("option " + std::string(a) + " needs a value");
        }
        const std::string value = argv[++i];
        // The whole value must be a number that fits the type of `out`: "12x" stops before the end
        // and is refused, as is an overflow. A minus sign is refused for the unsigned seed, but
        // parses for the events, hence the extra test there.
        const auto number = [&](auto& out) {
            const auto r = std::from_chars(value.data(), value.data() + value.size(), out);
            return r.ec == std::errc() && r.ptr == value.data() + value.size();
        };
        if (a == "--events") {
            if (!number(opts.events) || opts.events < 0)
                return usage("--events takes a whole number");
        } else if (a == "--seed") {
            if (!number(opts.seed))
                return usage("--seed takes a whole number");
        } else if (a == "--screen") {
            // The one option that adds up; for the others the last value given wins.
            screens.push_back(value);
        } else if (a == "--out") {
            out_dir = value;
        } else if (a == "--assets") {
            opts.assets = value;
        } else if (a == "--replay") {
            replay_file = value;
        } else if (a == "--shrink") {
            shrink_target = value;
        } else {
            return usage("unknown option " + std::string(a));
        }
    }
    // Shrinking comes first: with both --shrink and --replay given, the replay is not run.
    if (!shrink_target.empty()) {
        return shrink_file(shrink_target, opts);
    }
    if (!replay_file.empty()) {
        std::vector<command> commands;
        if (!read_script(replay_file, commands)) {
            return 2;
        }
        const auto r = replay(commands, opts);
        if (r.fault) {
            // The index counts commands from 0, so 1 is added. It is not a line of the file, which
            // may hold comment lines too.
            std::cout << "salon_monkey: " << replay_file << " command " << r.at + 1 << " breaks \"" << r.fault->check
                      << "\": " << r.fault->detail << "\n";
            return 1;
        }
        std::cout << "salon_monkey: " << replay_file << ": every rule held\n";
        return 0;
    }
    // With no screen named, all the known ones are played in the order of the table.
    if (screens.empty()) {
        screens.assign(std::begin(screen_classes), std::end(screen_classes));
    }
    int status = 0;
    for (const auto& screen : screens) {
        if (std::find(std::begin(screen_classes), std::end(screen_classes), screen) == std::end(screen_classes)) {
            return usage("no screen " + screen);
        }
        // The options are reused from screen to screen, seed included; run_monkey mixes the name
        // in to tell the runs apart.
        opts.screen = screen;
        const monkey_report report = run_monkey(opts);
        std::cout << "salon_monkey: " << screen << " seed " << opts.seed << ": " << report.events << " commands there, "
                  << report.all_events << " in all, " << report.frames << " frames, " << report.episodes << " games";
        if (report.fault) {
            const std::string file = out_dir + "/monkey-" + screen + "-" + std::to_string(opts.seed) + ".txt";
            // The temporary stream closes at the end of this statement, so the replay is written
            // before the message names it. The directory must exist already, as opening a file
            // does not create it.
            std::ofstream(file) << replay_script(report, opts);
            std::cout << ": BROKE \"" << report.fault->check << "\" (" << report.fault->detail << "); replay of "
                      << report.replay.size() << " commands in " << file << "\n";
            // Kept to the end while the remaining screens are still played, so one broken screen
            // does not hide the results of the others.
            status = 1;
        } else {
            std::cout << ": every rule held\n";
        }
        if (!report.seen.empty()) {
            std::cout << "  seen: " << seen_ranges(report) << "\n";
        }
        // Shows each screen's result as soon as it is done, which matters in long runs with the
        // output sent to a file.
        std::cout.flush();
    }
    return status;
}
