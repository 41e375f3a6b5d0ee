// The pack's sounds as a player hears them, decoded: how long they last, how loud they are
// against the music, that the music loops without a click, and that a recogniser that knows
// only the game's voice lines hears each line as what it should say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "assetgen/languages.hpp"
#include "assetgen/loudness.hpp"
#include "assetgen/manifest.hpp"
#include "decoded_sound.hpp"
#include "recogniser.hpp"

namespace {

using asset_test::decode_mp3;
using asset_test::decoded_sound;
using assetgen::asset_row;
using assetgen::sound_routine;

std::filesystem::path asset_dir() {
    const char* env = std::getenv("SALON_ASSET_DIR");
    return env != nullptr && *env != '\0' ? env : SALON_ASSET_DIR;
}

// The pack's sounds, each language's voice lines after the base ones.
std::vector<asset_row> sound_rows() {
    std::vector<asset_row> out;
    std::vector<asset_row> rows = assetgen::manifest_rows();
    for (asset_row& row : assetgen::language_rows()) {
        rows.push_back(std::move(row));
    }
    for (asset_row& row : rows) {
        if (row.entry->kind == assetgen::asset_kind::sound) {
            out.push_back(std::move(row));
        }
    }
    return out;
}

std::vector<float> sine(double hz, double amplitude, double seconds, int rate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return s;
}

float peak_of(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) {
        p = std::max(p, std::abs(v));
    }
    return p;
}

// ---------------------------------------------------------------- the measuring tools themselves

// A full-scale 1 kHz sine reads -3.0 LUFS (the recommendation's reference); quiet stretches
// between loud ones are gated out, and silence reads as the absolute gate.
TEST(loudness_meter, reads_the_reference_tone_and_gates_quiet_stretches) {
    for (int rate : {44100, 48000, 22050}) {
        SCOPED_TRACE(rate);
        const std::vector<float> tone = sine(1000, 1.0, 3.0, rate);
        EXPECT_NEAR(assetgen::integrated_loudness(tone, rate), -3.01, 0.1);
        std::vector<float> with_silence = sine(1000, 0.5, 2.0, rate);
        with_silence.insert(with_silence.end(), static_cast<std::size_t>(rate) * 4, 0.0f);
        // 6 dB down, and a little more from the blocks that straddle the end of the tone
        EXPECT_NEAR(assetgen::integrated_loudness(with_silence, rate), -3.01 - 6.02 - 0.34, 0.1);
        EXPECT_EQ(assetgen::integrated_loudness(std::vector<float>(static_cast<std::size_t>(rate), 0.0f), rate), -70.0);
    }
    // shorter than a block: measured over its own length
    EXPECT_NEAR(assetgen::integrated_loudness(sine(1000, 1.0, 0.1, 44100), 44100), -3.01, 0.2);
}

TEST(seam_check, sees_a_click_or_a_cut_and_not_a_tone_running_on) {
    const std::vector<float> tone = sine(440, 0.5, 0.2, 44100);
    const std::size_t mid = tone.size() / 2;
    EXPECT_LT(asset_test::jump_ratio(tone, mid, 2000), 1.5);
    std::vector<float> jumped = tone;  // the tone restarts at the middle: a cut
    std::copy(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(mid),
              jumped.begin() + static_cast<std::ptrdiff_t>(mid));
    std::size_t cut = mid;
    while (std::abs(tone[cut]) < 0.3f) {  // make sure the cut is not by chance at a zero crossing
        ++cut;
    }
    std::copy(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(tone.size() - cut),
              jumped.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_GT(asset_test::jump_ratio(jumped, cut, 2000), 3.0);
    std::vector<float> clicked = tone;
    clicked[mid] += 0.2f;
    EXPECT_GT(asset_test::jump_ratio(clicked, mid, 2000), 3.0);
}

// ---------------------------------------------------------------- the pack's sounds

TEST(sounds, last_as_long_as_they_should) {
    for (const asset_row& row : sound_rows()) {
        SCOPED_TRACE(assetgen::pack_path(row));
        const decoded_sound s = decode_mp3(asset_dir() / assetgen::pack_path(row));
        ASSERT_TRUE(s.error.empty()) << s.error;
        EXPECT_EQ(s.rate, 44100);
        if (row.entry->sound == sound_routine::voice) {
            // a word or two at a child's pace
            EXPECT_GE(s.seconds(), 0.3);
            EXPECT_LE(s.seconds(), 2.0);
        } else {
            // the decoder takes the encoder's delay and padding off: exactly the length made
            EXPECT_NEAR(s.seconds(), row.entry->seconds, 0.001);
        }
        if (row.entry->sound == sound_routine::music_loop) {
            EXPECT_GE(s.seconds(), 60.0) << "a short loop repeats too soon";
        }
    }
}

// Voices and effects must be heard over the music: 8 to 10 LU above it, none of them clipping.
TEST(sounds, voices_and_effects_stand_out_above_the_music) {
    double music = 0;
    std::vector<std::pair<std::string, double>> others;
    for (const asset_row& row : sound_rows()) {
        SCOPED_TRACE(assetgen::pack_path(row));
        const decoded_sound s = decode_mp3(asset_dir() / assetgen::pack_path(row));
        ASSERT_TRUE(s.error.empty()) << s.error;
        EXPECT_LT(peak_of(s.samples), 1.0f) << "clips";
        const double lufs = assetgen::integrated_loudness(s.samples, s.rate);
        if (row.entry->sound == sound_routine::music_loop) {
            music = lufs;
        } else {
            others.emplace_back(assetgen::pack_path(row), lufs);
        }
    }
    ASSERT_LT(music, -10.0);
    ASSERT_GT(music, -40.0) << "the music is hardly there";
    for (const auto& [name, lufs] : others) {
        EXPECT_GE(lufs - music, 8.0) << name << " at " << lufs << " LUFS, the music at " << music;
        EXPECT_LE(lufs - music, 10.0) << name << " at " << lufs << " LUFS, the music at " << music;
    }
}

// The end of the music runs into its start without a click, a cut or a pause.
TEST(sounds, the_music_loops_without_a_seam) {
    for (const asset_row& row : sound_rows()) {
        if (row.entry->sound != sound_routine::music_loop) {
            continue;
        }
        SCOPED_TRACE(assetgen::pack_path(row));
        const decoded_sound s = decode_mp3(asset_dir() / assetgen::pack_path(row));
        ASSERT_TRUE(s.error.empty()) << s.error;
        const auto window = static_cast<std::size_t>(s.rate / 10);
        ASSERT_GT(s.samples.size(), 4 * window);
        std::vector<float> joined(s.samples.end() - static_cast<std::ptrdiff_t>(window), s.samples.end());
        joined.insert(joined.end(), s.samples.begin(), s.samples.begin() + static_cast<std::ptrdiff_t>(window));
        EXPECT_LT(asset_test::jump_ratio(joined, window, window - 8), 1.5);
        const auto rms = [](auto from, auto to) {
            double sum = 0;
            for (auto it = from; it != to; ++it) {
                sum += static_cast<double>(*it) * *it;
            }
            return std::sqrt(sum / static_cast<double>(to - from));
        };
        const double before = rms(joined.begin(), joined.begin() + static_cast<std::ptrdiff_t>(window));
        const double after = rms(joined.begin() + static_cast<std::ptrdiff_t>(window), joined.end());
        EXPECT_GT(before, 0.01) << "the music fades out before its end";
        EXPECT_GT(after, 0.01) << "the music starts with a pause";
    }
}

TEST(sounds, a_recogniser_that_knows_only_the_voice_lines_hears_each_one_right) {
    std::vector<std::pair<std::string, std::string>> lines;  // file, words
    std::vector<std::string> phrases;
    for (const asset_row& row : sound_rows()) {
        // the recogniser knows English only: the other languages' lines are measured above
        if (row.entry->sound == sound_routine::voice && row.language.empty()) {
            lines.emplace_back(row.name, asset_test::words_of(row.entry->text));
            phrases.push_back(lines.back().second);
        }
    }
    ASSERT_GE(lines.size(), 2u);
    asset_test::recogniser ears(phrases);
    ASSERT_TRUE(ears.ready()) << ears.error();
    for (const auto& [file, words] : lines) {
        const decoded_sound s = decode_mp3(asset_dir() / file);
        ASSERT_TRUE(s.error.empty()) << file << ": " << s.error;
        const std::vector<float> heard = asset_test::resample(s.samples, s.rate, asset_test::recogniser::rate);
        EXPECT_EQ(ears.hear(heard), words) << file;
    }
}

}  // namespace
