// The desktop window playing every screen (playthrough.txt) in real time, in a fresh process each
// run: how long each screen's first drawn frame takes (its work, texture uploads included, and
// showing it, as the window's frame log times them), against the frames after it, and the
// program's peak resident memory. A run takes the script's length, about 42 s.
//
// The window draws with the render driver it would pick on a desktop (OpenGL) on an X display: the
// one in DISPLAY, else a private Xvfb started here, where Mesa's llvmpipe is the OpenGL. There the
// uploads and the drawing are the CPU's work and the copies of textures count in the resident
// memory, as a GPU's copies would count on it. Of the peak, the OpenGL libraries' mapped pages
// (llvmpipe brings LLVM) are about 70 MiB: the private memory is reported beside it, and so is the
// peak of a run that opens the window, starts the game and closes before its first frame (its
// script is empty): the floor the textures and the play come on top of. The live images' bytes
// (the frame log's image_bytes, at their most) are what the textures take, in memory or as GPU
// copies; `beyond_images_MiB` is what the peak holds beyond the floor and them.

#include "spawn.h"

#include "common/screens.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Frames after a screen's first one that its steady frame time is the median of.
constexpr std::size_t steady_frames = 30;

// An X display for the length of the program: DISPLAY's, or a private Xvfb's.
class display {
public:
    display() {
        if (const char* d = std::getenv("DISPLAY"); d != nullptr && *d != '\0') {
            ok_ = true;
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        pid_ = salon::bench::spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                                   {.close_fd = fds[0], .search_path = true});
        ::close(fds[1]);
        if (pid_ == 0) {
            ::close(fds[0]);
            return;
        }
        // Xvfb writes the number of the display it took once it is ready.
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) {
            ::setenv("DISPLAY", (":" + number).c_str(), 1);
            ok_ = true;
        }
    }
    ~display() {
        if (pid_ != 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    display(const display&) = delete;
    display& operator=(const display&) = delete;

    bool ok() const { return ok_; }

private:
    pid_t pid_ = 0;
    bool ok_ = false;
};

// What a run of the program held at its peak.
struct peaks {
    bool ok = false;
    double resident_mib = 0;  // all of it, the libraries' mapped pages included
    double private_mib = 0;   // its own memory alone (anonymous pages), sampled as it runs
};

// The anonymous resident memory of process `pid` now, in MiB; 0 when it cannot be read.
double private_mib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    double kb = 0;
    while (status >> key) {
        if (key == "RssAnon:" && status >> kb) {
            return kb / 1024.0;
        }
    }
    return 0;
}

// Runs `args` to its end with its output to /dev/null.
peaks run(std::vector<std::string> args) {
    peaks p;
    const pid_t pid = salon::bench::spawn(std::move(args));
    if (pid == 0) {
        return p;
    }
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    // Sampled every 10 ms: images come and go with screens, far slower.
    while ((done = ::wait4(pid, &status, WNOHANG, &usage)) == 0) {
        p.private_mib = std::max(p.private_mib, private_mib(pid));
        ::usleep(10000);
    }
    if (done != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return p;
    }
    p.ok = true;
    p.resident_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
    return p;
}

struct logged_frame {
    std::string screen;
    double ms = 0;           // work and showing it
    double work_ms = 0;      // the work alone
    double image_bytes = 0;  // decoded pixels the game held then
};

std::vector<logged_frame> read_log(const std::string& file) {
    std::vector<logged_frame> frames;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        long long frame = 0;
        logged_frame f;
        double present = 0;
        double ahead_ms = 0;
        double ahead_bytes = 0;
        if (words >> frame >> f.screen >> f.work_ms >> present) {
            f.ms = f.work_ms + present;
            words >> ahead_ms >> ahead_bytes >> f.image_bytes;
            frames.push_back(f);
        }
    }
    return frames;
}

double median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void window_playthrough(benchmark::State& state) {
    static display x;
    if (!x.ok()) {
        state.SkipWithError("no X display and no Xvfb to make one");
        return;
    }
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // the mixer runs, into nothing
    std::array<char, 32> log_name{};
    std::snprintf(log_name.data(), log_name.size(), "/tmp/salon-frames-XXXXXX");
    const int fd = ::mkstemp(log_name.data());
    if (fd < 0) {
        state.SkipWithError("no temporary file for the frame log");
        return;
    }
    ::close(fd);
    const std::string log = log_name.data();
    peaks peak;
    std::vector<logged_frame> frames;
    for (auto _ : state) {
        peak = run({SALON_PROGRAM, "--assets", SALON_ASSET_DIR, "--frame", "768x1024", "--script", SALON_PLAYTHROUGH,
                    "--frame-log", log});
        if (!peak.ok) {
            state.SkipWithError("the window failed");
            break;
        }
        frames = read_log(log);
    }
    ::unlink(log.c_str());
    // The floor: the window opened and the game started, no frame drawn.
    const std::string empty_script = log + ".script";
    std::ofstream(empty_script).close();
    const peaks opened =
        run({SALON_PROGRAM, "--assets", SALON_ASSET_DIR, "--frame", "768x1024", "--script", empty_script});
    ::unlink(empty_script.c_str());
    // Each entry into a screen: its first drawn frame, the worst of them, and the frames after the
    // first entry.
    std::map<std::string, double> first;
    std::map<std::string, double> first_work;
    std::map<std::string, std::vector<double>> steady;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string& s = frames[i].screen;
        if (i == 0 || frames[i - 1].screen != s) {
            const bool seen = first.contains(s);
            first[s] = std::max(first[s], frames[i].ms);
            first_work[s] = std::max(first_work[s], frames[i].work_ms);
            for (std::size_t j = i + 1; !seen && j < frames.size() && j <= i + steady_frames && frames[j].screen == s;
                 ++j) {
                steady[s].push_back(frames[j].ms);
            }
        }
    }
    // The frame log names a screen by the class of its layer.
    for (const salon::screen_name& c : salon::screen_names) {
        const std::string name = c.name;
        const std::string layer(c.class_name);
        state.counters["first_ms_" + name] = first[layer];
        state.counters["first_work_ms_" + name] = first_work[layer];
        state.counters["next_ms_" + name] = median(steady[layer]);
    }
    double images = 0;
    for (const logged_frame& f : frames) {
        images = std::max(images, f.image_bytes);
    }
    const double images_mib = images / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peak.resident_mib;
    state.counters["peak_private_MiB"] = peak.private_mib;
    state.counters["opened_MiB"] = opened.ok ? opened.resident_mib : 0;
    state.counters["images_MiB"] = images_mib;
    // What the peak holds beyond the bare window's and the live images' pixels, same run: the play's own.
    state.counters["beyond_images_MiB"] = opened.ok ? peak.resident_mib - opened.resident_mib - images_mib : 0;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("window_playthrough", window_playthrough)->Iterations(1)->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
