/*
 * Decodes an MP3 into mono float samples, converts samples from one rate to another, and measures
 * how sharply a waveform breaks at a given index. The functions share no state: the last two work
 * on plain spans of floats, whether or not these came from the decoder. A decoding failure comes
 * back as text in the result's error field, and samples decoded before it stay in the result.
 */
#include "decoded_sound.hpp"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace asset_test {

decoded_sound decode_mp3(const std::filesystem::path& file) {
    decoded_sound out;
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> h(mpg123_new(nullptr, &err), &mpg123_delete);
    if (!h) {
        out.error = "mpg123_new failed";
        return out;
    }
    // gapless is libmpg123's default; floats, mono, so the samples are the encoder's input
    mpg123_param(h.get(), MPG123_FLAGS, MPG123_GAPLESS | MPG123_FORCE_MONO | MPG123_FORCE_FLOAT | MPG123_QUIET, 0.0);
    if (mpg123_open(h.get(), file.c_str()) != MPG123_OK) {
        out.error = std::string("cannot open: ") + mpg123_strerror(h.get());
        return out;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK) {
        out.error = std::string("no format: ") + mpg123_strerror(h.get());
        mpg123_close(h.get());
        return out;
    }
    // Clearing the accepted formats and allowing just this one pins the output to the file's own
    // rate as 32-bit mono floats, which the cast in the read loop relies on.
    mpg123_format_none(h.get());
    mpg123_format(h.get(), rate, MPG123_MONO, MPG123_ENC_FLOAT_32);
    out.rate = static_cast<int>(rate);
    std::vector<unsigned char> buffer(16384);
    for (;;) {
        std::size_t got = 0;
        const int rc = mpg123_read(h.get(), buffer.data(), buffer.size(), &got);
        const auto* f = reinterpret_cast<const float*>(buffer.data());
        // Stored before the return code is looked at, since a read that ends the stream or fails
        // may still have delivered bytes.
        out.samples.insert(out.samples.end(), f, f + got / sizeof(float));
        if (rc == MPG123_DONE) {
            break;
        }
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
            out.error = std::string("decoding: ") + mpg123_strerror(h.get());
            break;
        }
    }
    mpg123_close(h.get());
    return out;
}

std::vector<float> resample(std::span<const float> samples, int from, int to) {
    const double step = static_cast<double>(from) / to;
    // Halving the rate gives step 2 and cutoff 0.5, which removes what the lower rate cannot hold;
    // raising it leaves the cutoff at 1.
    const double cutoff = std::min(1.0, 1.0 / step);  // of the input's Nyquist frequency
    constexpr int taps = 24;
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(static_cast<double>(samples.size()) / step) + 1);
    const auto n = static_cast<long>(samples.size());
    for (double t = 0; t < static_cast<double>(n); t += step) {
        const auto centre = static_cast<long>(t);
        double sum = 0;
        for (long k = centre - taps; k <= centre + taps; ++k) {
            if (k < 0 || k >= n) {
                // Neighbours beyond either end count as silence.
                continue;
            }
            const double x = (static_cast<double>(k) - t) * cutoff;
            const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            // The divisor is taps + 1 because k can lie almost 25 samples from t; the window falls
            // to zero just there.
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * (static_cast<double>(k) - t) / (taps + 1));
            sum += samples[static_cast<std::size_t>(k)] * sinc * window * cutoff;
        }
        out.push_back(static_cast<float>(sum));
    }
    return out;
}

double jump_ratio(std::span<const float> samples, std::size_t at, std::size_t around) {
    constexpr std::size_t near = 4;
    const auto second_difference = [&](std::size_t i) {
        return std::abs(static_cast<double>(samples[i + 1]) - 2.0 * samples[i] + samples[i - 1]);
    };
    double at_seam = 0;
    double elsewhere = 0;
    // Starting at 1 or later and stopping before the last sample keeps i - 1 and i + 1 in range.
    const std::size_t from = at > around + 1 ? at - around : 1;
    const std::size_t to = std::min(samples.size() - 1, at + around);
    for (std::size_t i = from; i < to; ++i) {
        // Adding near to i, not subtracting it from at, avoids unsigned wraparound; at 1000 covers
        // 996 to 1004.
        const bool close = i + near >= at && i <= at + near;
        (close ? at_seam : elsewhere) = std::max(close ? at_seam : elsewhere, second_difference(i));
    }
    // With no change elsewhere, any change at the seam gives 1e9, and a flat stretch gives 0.
    return elsewhere > 0 ? at_seam / elsewhere : (at_seam > 0 ? 1e9 : 0.0);
}

}  // namespace asset_test
