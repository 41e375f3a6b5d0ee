// Short synthesised effects: click, change twinkle, tool pick-up, running water.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "audio.hpp"
#include "random.hpp"

namespace assetgen {
namespace {

constexpr double two_pi = 2 * std::numbers::pi;

// Rounds to the nearest sample rather than cutting off, so `seconds` must not be negative: the
// result is unsigned.
std::size_t samples_for(double seconds) { return static_cast<std::size_t>(std::lround(seconds * sample_rate)); }

double time_of(std::size_t i) { return static_cast<double>(i) / sample_rate; }

// Scales the whole buffer by one factor so its largest absolute sample becomes `peak`, raising
// quiet sounds as well as lowering loud ones: a maximum of 1.6 with a peak of 0.8 gives 0.5.
// Silence is left alone, which avoids dividing by zero.
void normalise(std::vector<float>& s, double peak) {
    float m = 0;
    for (float v : s) {
        m = std::max(m, std::abs(v));
    }
    if (m > 0) {
        const auto k = static_cast<float>(peak / m);
        for (float& v : s) {
            v *= k;
        }
    }
}

// A struck bell-like note added at `start`.
void bell(std::vector<float>& s, double start, double freq, double decay, double level) {
    // A start beyond the buffer adds nothing; a note still ringing at the end is cut there.
    const std::size_t from = samples_for(start);
    for (std::size_t i = from; i < s.size(); ++i) {
        const double t = time_of(i - from);
        // The 3 ms ramp starts the note from zero, so it does not click.
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / decay);
        // The second partial is no whole multiple of the first, which gives the metallic ring, and
        // it dies away sooner.
        const double v =
            std::sin(two_pi * freq * t) + 0.35 * std::sin(two_pi * freq * 2.76 * t) * std::exp(-t / (decay * 0.4));
        // Added, not assigned, so notes overlap. The sum may pass 1, so callers normalise
        // afterwards.
        s[i] += static_cast<float>(level * env * v);
    }
}

pcm click(double seconds) {
    std::vector<float> s(samples_for(seconds));
    rng r(1);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double freq = 500 + 900 * std::exp(-t / 0.015);
        // The phase is summed step by step because the pitch glides from 1400 Hz towards 500 Hz;
        // the sine of the current frequency times `t` would bend the pitch wrongly.
        phase += two_pi * freq / sample_rate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.022);
        const double tick = t < 0.004 ? r.uniform(-1, 1) * (1 - t / 0.004) * 0.5 : 0;
        s[i] = static_cast<float>(env * std::sin(phase) + tick);
    }
    normalise(s, 0.8);
    return {std::move(s)};
}

pcm change(double seconds) {
    std::vector<float> s(samples_for(seconds));
    const double notes[] = {1318.5, 1568.0, 2093.0, 2637.0};
    for (int i = 0; i < 4; ++i) {
        // Starts are 0, 0.07, 0.14 and 0.21 s, at levels 1, 0.88, 0.76 and 0.64.
        bell(s, i * 0.07, notes[i], 0.18, 1.0 - i * 0.12);
    }
    // a faint shimmer over it
    rng r(2);
    for (int i = 0; i < 12; ++i) {
        const double at = r.uniform(0.05, seconds * 0.6);
        bell(s, at, r.uniform(3000, 5000), 0.05, 0.15);
    }
    normalise(s, 0.75);
    return {std::move(s)};
}

pcm tools_picked(double seconds) {
    std::vector<float> s(samples_for(seconds));
    rng r(3);
    double low = 0;
    const double whoosh_end = seconds * 0.6;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        // The rest of the buffer keeps its initial zeros until the bells are added.
        if (t >= whoosh_end) {
            break;
        }
        // noise through a one-pole low-pass whose corner rises: a swoosh upwards
        const double corner = 300 + 5000 * (t / whoosh_end);
        const double a = 1 - std::exp(-two_pi * corner / sample_rate);
        low += a * (r.uniform(-1, 1) - low);
        // Zero at both ends of the swoosh, so stopping at `whoosh_end` leaves no step.
        const double env = std::sin(std::numbers::pi * t / whoosh_end);
        s[i] = static_cast<float>(0.6 * env * env * low * 3);
    }
    bell(s, whoosh_end * 0.8, 880, 0.07, 0.7);
    bell(s, whoosh_end * 0.8 + 0.03, 1320, 0.06, 0.5);
    normalise(s, 0.75);
    return {std::move(s)};
}

// `seconds` must be at least 0.25, as the crossfade writes the first `fade` samples of the result.
pcm shower(double seconds) {
    // filtered noise with droplets, made to loop: the last `fade` samples are rendered on and
    // crossfaded into the start, so the end runs into the beginning without a seam
    const std::size_t n = samples_for(seconds);
    const std::size_t fade = samples_for(0.25);
    std::vector<float> raw(n + fade);
    rng r(4);
    double low = 0;
    double high_in = 0;
    double high = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double x = r.uniform(-1, 1);
        low += 0.35 * (x - low);
        high = 0.97 * (high + low - high_in);  // gentle high-pass: hiss rather than rumble
        high_in = low;
        raw[i] = static_cast<float>(high * 0.8);
    }
    for (int k = 0; k < static_cast<int>(seconds * 30); ++k) {
        // A droplet starts before `n` but may ring on into the extra samples, so the crossfade
        // carries its tail into the loop's start.
        const std::size_t at = static_cast<std::size_t>(r.uniform(0, static_cast<double>(n)));
        const double freq = r.uniform(1500, 4000);
        for (std::size_t i = 0; i < samples_for(0.02) && at + i < raw.size(); ++i) {
            const double t = time_of(i);
            raw[at + i] += static_cast<float>(0.25 * std::exp(-t / 0.005) * std::sin(two_pi * freq * t));
        }
    }
    std::vector<float> s(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < fade; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(fade);
        // At `i` = 0 this is exactly `raw[n]`, the sample that follows the last one kept. The
        // squares of the two weights add up to 1, which keeps the noise about equally loud through
        // the fade.
        s[i] = static_cast<float>(raw[i] * std::sqrt(t) + raw[n + i] * std::sqrt(1 - t));
    }
    normalise(s, 0.6);
    return {std::move(s)};
}

}  // namespace

pcm synthesise(sound_routine routine, double seconds) {
    switch (routine) {
        case sound_routine::music_loop: return music_loop(seconds);
        case sound_routine::click: return click(seconds);
        case sound_routine::change: return change(seconds);
        case sound_routine::tools_picked: return tools_picked(seconds);
        case sound_routine::shower_noise: return shower(seconds);
        // Speech comes from `speak`, which `render` calls itself, so both values end in the
        // exception.
        case sound_routine::none:
        case sound_routine::voice: break;
    }
    throw std::invalid_argument("not a synthesised sound");
}

}  // namespace assetgen
