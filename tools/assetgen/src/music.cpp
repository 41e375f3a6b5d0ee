// "All Fall Down.mp3": a cheerful song in C major of four eight-bar parts (verse, chorus, bridge,
// verse) with melody, bass, chords and drums. Every note is mixed into a ring buffer exactly one
// loop long, so tails that run past the end sound at the beginning and the loop has no seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "audio.hpp"
#include "random.hpp"

namespace assetgen {
namespace {

constexpr double two_pi = 2 * std::numbers::pi;
constexpr int bars_per_part = 8;
constexpr int eighths_per_bar = 8;

double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

class ring {
public:
    explicit ring(std::size_t n) : s_(n, 0.0f) {}
    void add(double at_seconds, std::size_t i, double v) {
        const auto base = static_cast<std::size_t>(std::lround(at_seconds * sample_rate));
        s_[(base + i) % s_.size()] += static_cast<float>(v);
    }
    std::vector<float> take() { return std::move(s_); }

private:
    std::vector<float> s_;
};

// One eight-bar part of the song. The melody has one entry an eighth: a MIDI note, 0 a rest, -1
// holds the note before. Each bar has a chord root (MIDI) and is major or minor.
struct part {
    std::array<int, static_cast<std::size_t>(bars_per_part) * eighths_per_bar> melody;
    std::array<int, bars_per_part> roots;
    std::array<bool, bars_per_part> minor;
    bool full_drums;  // kick, snare and hats; otherwise a soft kick and hats only
    bool sparkle;     // a bell doubling the melody an octave up
};

// verse, chorus, a gentle bridge and the verse again, whose last bar leads back to the start
constexpr std::array<part, 4> song{{
    {{
         76, 79, 84, 79, 76, 79, 81, 79,  // C
         74, 79, 83, 79, 74, 79, 81, 83,  // G
         84, 83, 81, 76, 81, 83, 84, 88,  // Am
         81, -1, 77, 81, 84, -1, 81, 79,  // F
         79, 76, 79, 84, 88, -1, 86, 84,  // C
         83, 79, 74, 79, 83, -1, 81, 83,  // G
         81, 84, 81, 77, 81, 84, 86, 84,  // F
         83, -1, 81, 79, 77, 76, 74, 0,   // G
     },
     {48, 43, 45, 41, 48, 43, 41, 43},
     {false, false, true, false, false, false, false, false},
     true,
     false},
    {{
         77, 81, 84, 81, 77, 81, 84, 86,  // F
         86, -1, 83, 79, 83, 86, 88, 86,  // G
         84, 83, 79, 76, 79, 83, 84, 83,  // Em
         81, -1, 76, 81, 84, -1, 83, 81,  // Am
         77, 81, 84, 89, 88, 86, 84, 81,  // F
         83, 86, 91, 86, 83, 79, 81, 83,  // G
         84, -1, 79, 76, 79, 84, 88, -1,  // C
         84, -1, -1, 0,  79, 81, 83, -1,  // C
     },
     {41, 43, 40, 45, 41, 43, 48, 48},
     {false, false, true, true, false, false, false, false},
     true,
     true},
    {{
         76, -1, -1, 72, 76, -1, 81, -1,  // Am
         79, -1, -1, 76, 71, -1, 74, -1,  // Em
         72, -1, 77, -1, 81, -1, 79, 77,  // F
         76, -1, -1, -1, 72, 74, 76, 79,  // C
         77, -1, 74, -1, 77, 81, 79, 77,  // Dm
         79, -1, -1, 74, 71, 74, 79, -1,  // G
         81, -1, 76, -1, 72, 76, 81, 84,  // Am
         83, -1, -1, -1, 79, 81, 83, -1,  // G
     },
     {45, 40, 41, 48, 38, 43, 45, 43},
     {true, true, false, false, true, false, true, false},
     false,
     false},
    {{
         76, 79, 84, 79, 76, 79, 81, 79,  // C
         74, 79, 83, 79, 74, 79, 81, 83,  // G
         84, 83, 81, 76, 81, 83, 84, 88,  // Am
         81, -1, 77, 81, 84, -1, 81, 79,  // F
         88, 84, 79, 84, 88, 91, 88, 84,  // C
         86, 83, 79, 83, 86, -1, 84, 83,  // G
         81, 84, 88, 84, 81, 77, 81, 84,  // F
         83, -1, 81, 79, 77, 76, 74, 0,   // G, leading back to the start
     },
     {48, 43, 45, 41, 48, 43, 41, 43},
     {false, false, true, false, false, false, false, false},
     true,
     true},
}};

void lead_note(ring& out, double at, double length, int note) {
    const double f = midi_hz(note);
    const auto n = static_cast<std::size_t>((length + 0.15) * sample_rate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double env = std::min(1.0, t / 0.01) * (t < length ? 1.0 - 0.3 * t / length : 0.7) *
                           (t < length ? 1.0 : std::exp(-(t - length) / 0.04));
        const double vib = 1 + 0.004 * std::sin(two_pi * 5.5 * t);
        const double p = two_pi * f * vib * t;
        // a soft square: odd harmonics
        const double v = std::sin(p) + std::sin(3 * p) / 4 + std::sin(5 * p) / 9;
        out.add(at, i, 0.16 * env * v);
    }
}

void bell_note(ring& out, double at, int note) {
    const double f = midi_hz(note);
    const auto n = static_cast<std::size_t>(0.6 * sample_rate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.15);
        out.add(at, i, 0.05 * env * (std::sin(two_pi * f * t) + 0.3 * std::sin(two_pi * 2.76 * f * t)));
    }
}

void bass_note(ring& out, double at, double length, int note) {
    const double f = midi_hz(note);
    const auto n = static_cast<std::size_t>(length * sample_rate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double env =
            std::min(1.0, t / 0.005) * std::exp(-t / (length * 0.9)) * std::min(1.0, (length - t) / 0.01);
        const double p = two_pi * f * t;
        out.add(at, i, 0.3 * env * (std::sin(p) + 0.3 * std::sin(2 * p)));
    }
}

void chord(ring& out, double at, double length, int root, bool is_minor) {
    const int third = is_minor ? 3 : 4;
    for (int interval : {12, 12 + third, 19}) {
        const double f = midi_hz(root + interval);
        const auto n = static_cast<std::size_t>(length * sample_rate);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / sample_rate;
            const double env = std::min(1.0, t / 0.05) * std::min(1.0, (length - t) / 0.05);
            out.add(at, i, 0.045 * env * std::sin(two_pi * f * t));
        }
    }
}

void kick(ring& out, double at) {
    const auto n = static_cast<std::size_t>(0.3 * sample_rate);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        phase += two_pi * (45 + 90 * std::exp(-t / 0.03)) / sample_rate;
        out.add(at, i, 0.55 * std::exp(-t / 0.12) * std::sin(phase));
    }
}

void snare(ring& out, double at, rng& r) {
    const auto n = static_cast<std::size_t>(0.2 * sample_rate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double noise = r.uniform(-1, 1) * std::exp(-t / 0.05);
        const double tone = std::sin(two_pi * 190 * t) * std::exp(-t / 0.04);
        out.add(at, i, 0.22 * noise + 0.15 * tone);
    }
}

void hat(ring& out, double at, rng& r, double level) {
    const auto n = static_cast<std::size_t>(0.05 * sample_rate);
    double prev = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double x = r.uniform(-1, 1);
        out.add(at, i, level * (x - prev) * std::exp(-t / 0.012));  // first difference: bright
        prev = x;
    }
}

}  // namespace

pcm music_loop(double seconds) {
    const auto total = static_cast<std::size_t>(std::lround(seconds * sample_rate));
    ring out(total);
    constexpr int bars = bars_per_part * static_cast<int>(song.size());
    const double eighth = seconds / (bars * eighths_per_bar);
    const double beat = 2 * eighth;
    rng r(12);

    for (std::size_t p = 0; p < song.size(); ++p) {
        const part& part = song[p];
        const double part_start = static_cast<double>(p) * bars_per_part * 4 * beat;
        for (std::size_t i = 0; i < part.melody.size(); ++i) {
            const int note = part.melody[i];
            if (note <= 0) {
                continue;
            }
            std::size_t len = 1;
            while (i + len < part.melody.size() && part.melody[i + len] == -1) {
                ++len;
            }
            const double at = part_start + static_cast<double>(i) * eighth;
            lead_note(out, at, static_cast<double>(len) * eighth * 0.9, note);
            if (part.sparkle) {
                bell_note(out, at, note + 12);
            }
        }
        for (int bar = 0; bar < bars_per_part; ++bar) {
            const double start = part_start + bar * 4 * beat;
            const auto b = static_cast<std::size_t>(bar);
            chord(out, start, 4 * beat, part.roots[b], part.minor[b]);
            // bouncy bass: root, octave, fifth, octave on the beats and off-beats
            const int pattern[] = {0, 12, 7, 12, 0, 12, 7, 12};
            for (int k = 0; k < 8; ++k) {
                bass_note(out, start + k * eighth, eighth * 0.9, part.roots[b] - 12 + pattern[k]);
            }
            for (int k = 0; k < 4; ++k) {
                if (k % 2 == 0) {
                    kick(out, start + k * beat);
                } else if (part.full_drums) {
                    snare(out, start + k * beat, r);
                }
            }
            for (int k = 0; k < 8; ++k) {
                hat(out, start + k * eighth, r, (k % 2 ? 0.05 : 0.08) * (part.full_drums ? 1.0 : 0.6));
            }
        }
    }
    return {out.take()};
}

}  // namespace assetgen
