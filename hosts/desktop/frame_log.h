#pragma once

// What each drawn frame of the window cost, one line a frame, for benchmarks and for looking into a
// dropped frame:
//
//   # salon --frame-log: frame screen work_ms present_ms ahead_ms ahead_bytes image_bytes
//   757 lodingscreen 1.204 0.311 0.000 0 9437184
//   758 HelloWorld 6.820 0.402 0.950 3145728 12582912
//
// `frame` counts the frames run since launch (the driver's clock, as in a recording), `screen` is
// the class of the running screen's layer, `work_ms` the frame's step with its drawing (logic, the
// draw list, texture uploads and draw calls), `present_ms` showing it, `ahead_ms` and `ahead_bytes`
// the textures uploaded ahead in the spare time after it, `image_bytes` the decoded pixels of the
// images the game holds then (in memory, or given back to their GPU copies). The times are the
// window's wall clock.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace salon::desktop {

// One drawn frame's line.
struct frame_cost {
    std::int64_t frame = 0;
    std::string_view screen;
    double work_seconds = 0.0;
    double present_seconds = 0.0;
    double ahead_seconds = 0.0;
    std::size_t ahead_bytes = 0;
    std::size_t image_bytes = 0;
};

class frame_log {
public:
    // Starts `file` afresh with its heading; false, with `error` naming the file and the reason,
    // when it cannot be written. A log never opened writes nothing.
    bool open(const std::filesystem::path& file, std::string& error);
    bool active() const { return out_.is_open(); }

    void write(const frame_cost& cost);

    // Closes the file; false, with `error` set, when a write failed at any point.
    bool finish(std::string& error);
    // True once a write failed (a full disk, a pipe whose reader left).
    bool failed() const { return failed_; }

private:
    // Notes the first failed write with the system's reason.
    void check();

    std::filesystem::path file_;
    std::ofstream out_;
    bool failed_ = false;
    std::string reason_;
};

}  // namespace salon::desktop
