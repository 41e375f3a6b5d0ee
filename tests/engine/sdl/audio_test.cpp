// SDL_mixer audio on SDL's dummy audio driver (a real mixer that plays into nothing), and on a driver
// that cannot open.

#include <engine/contract/trace.h>
#include <engine/sdl/audio.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets SDL's audio driver for the life of the guard.
class audio_driver {
public:
    explicit audio_driver(const char* name) {
        // The value is copied into a string because the setenv call below may overwrite or move
        // the storage that getenv points to.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            old_ = old;
        }
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    // Unsetting is a case of its own: putting back an empty string would leave the variable
    // defined where it had not been before.
    ~audio_driver() {
        if (old_) {
            ::setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
    }
    // A copy would put the old value back when it died, while the first guard still needed its
    // driver.
    audio_driver(const audio_driver&) = delete;
    audio_driver& operator=(const audio_driver&) = delete;

private:
    // Empty means the variable was not set at all, which differs from it being set to an empty
    // string.
    std::optional<std::string> old_;
};

// Writes the low byte first, as WAV needs, whatever the byte order of the machine: 0x1234 goes out
// as 34 12.
void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFFU), static_cast<char>(v >> 8U)};
    out.write(b, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFFU));
    put16(out, static_cast<std::uint16_t>(v >> 16U));
}

// A short mono 16-bit tone as a WAV file.
void write_tone(const std::filesystem::path& file, double seconds) {
    constexpr std::uint32_t rate = 22050;
    // The count sets every size in the header: 0.2 seconds give 4410 samples, so 8820 bytes of
    // data at two bytes each.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight-byte header: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data chunk's header make 36, then come the samples. It must agree with the
    // size written after "data".
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    // Bytes per second: one channel of two-byte samples, so 44100. It has to change along with the
    // channel count or the sample width.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double v = std::sin(2.0 * std::numbers::pi * 440.0 * i / rate) * 8000.0;
        // The cast goes through the signed type first because converting a negative double
        // straight to an unsigned type is undefined. From int16_t it wraps, so -1 is written as FF
        // FF.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
}

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's folder.
        dir_ =
            std::filesystem::temp_directory_path() / ("salon-audio-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        write_tone(dir_ / "click.wav", 0.2);
        write_tone(dir_ / "tune.wav", 1.0);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test body opens it.
        std::ofstream(dir_ / "broken.mp3") << "not a sound at all";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Reads the trace afresh on each call, so a test can compare the count before and after a
    // step.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& e : trace_.of("warning")) {
            out.push_back(e.text("text"));
        }
        return out;
    }

    std::filesystem::path dir_;
    // Must stay above host_, which is constructed from it: members are initialised in the order
    // they are declared.
    engine::contract::trace trace_;
    engine::contract::recording_host host_{trace_};
};

TEST_F(Audio, SoundsDecodeOnceThenPlayPauseResumeAndStop) {
    // Declared before audio, so the driver is chosen before the mixer opens and the old value
    // returns only after audio is destroyed.
    audio_driver driver("dummy");
    engine::sdl::sdl_audio audio(engine::warnings_to(host_), dir_);
    ASSERT_TRUE(audio.has_device()) << ::testing::PrintToString(warnings());

    EXPECT_NE(audio.play_effect("click.wav", true), 0U);
    // Decoded once: the file is no longer needed for the second play.
    std::filesystem::remove(dir_ / "click.wav");
    EXPECT_NE(audio.play_effect("click.wav", true), 0U);
    // Channel -1 asks about all channels at once, so the result is a count: the two plays each
    // hold a channel of their own.
    EXPECT_EQ(Mix_Playing(-1), 2);
    // SDL_mixer marks a paused channel with the tick count, so a pause in the very first millisecond
    // after SDL starts would not stick; a game never pauses that early, a fast test can.
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    audio.pause_all_effects();
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio.resume_all_effects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio.stop_all_effects();
    EXPECT_EQ(Mix_Playing(-1), 0);

    audio.play_background_music("tune.wav", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.pause_background_music();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.resume_background_music();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    audio.stop_background_music();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(warnings().empty()) << ::testing::PrintToString(warnings());
}

TEST_F(Audio, MissingBrokenOrRefusedSoundsPlayNothingAndWarnOnce) {
    audio_driver driver("dummy");
    engine::sdl::sdl_audio audio(engine::warnings_to(host_), dir_);
    ASSERT_TRUE(audio.has_device());
    for (const std::string name : {"absent.mp3", "broken.mp3", "../click.wav", "sub/click.wav", ""}) {
        SCOPED_TRACE("sound \"" + name + "\"");
        // Warnings pile up in one trace over the whole loop, so each name is measured against the
        // count before it. Its four requests, two as an effect and two as music, may add just one
        // between them.
        const auto before = warnings().size();
        EXPECT_EQ(audio.play_effect(name, false), 0U);
        EXPECT_EQ(audio.play_effect(name, true), 0U);
        audio.play_background_music(name, true);
        audio.play_background_music(name, false);
        EXPECT_EQ(Mix_Playing(-1), 0);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        EXPECT_EQ(warnings().size(), before + 1) << ::testing::PrintToString(warnings());
    }
}

TEST_F(Audio, VolumesScaleToTheMixersRangeAndMuteKeepsThem) {
    audio_driver driver("dummy");
    engine::sdl::sdl_audio audio(engine::warnings_to(host_), dir_);
    ASSERT_TRUE(audio.has_device());
    struct case_ {
        float music, effects;
        int mixer_music, mixer_effects;
    };
    // The mixer's full volume is 128, so 0.25 gives 32 and 0.75 gives 96. Values out of range are
    // clamped: 1.5 gives 128 and -1.0 gives 0.
    for (const case_& c : {case_{1.0F, 1.0F, 128, 128}, case_{0.25F, 0.5F, 32, 64}, case_{1.5F, -1.0F, 128, 0},
                           case_{0.0F, 0.75F, 0, 96}}) {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << ", effects " << c.effects);
        audio.set_background_music_volume(c.music);
        audio.set_effects_volume(c.effects);
        // A volume of -1 only queries. For channel -1, Mix_Volume returns the average over the
        // channels.
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer_music);
        EXPECT_EQ(Mix_Volume(-1, -1), c.mixer_effects);
    }
    audio.set_muted(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    // The game may set a volume while muted: it is kept for later, not heard now.
    audio.set_effects_volume(0.5F);
    audio.play_background_music("tune.wav", true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    audio.set_muted(false);
    // Still zero after unmuting, because the last case of the loop set the music volume to 0. The
    // effects come back at 64, from the 0.5 set while muted, not at the 96 from before.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(-1, -1), 64);
}

TEST_F(Audio, WithoutADeviceItStaysSilentAfterOneWarning) {
    // SDL knows no driver of this name, so opening the audio fails.
    audio_driver driver("no-such-driver");
    engine::sdl::sdl_audio audio(engine::warnings_to(host_), dir_);
    EXPECT_FALSE(audio.has_device());
    audio.play_background_music("tune.wav", true);
    EXPECT_EQ(audio.play_effect("click.wav", true), 0U);
    EXPECT_EQ(audio.play_effect("absent.mp3", false), 0U);
    audio.set_effects_volume(0.5F);
    audio.set_muted(true);
    audio.pause_all_effects();
    audio.resume_background_music();
    audio.stop_all_effects();
    // The calls above add nothing to the count, not even the one for a file that does not exist.
    EXPECT_EQ(warnings().size(), 1U) << ::testing::PrintToString(warnings());
}

#ifdef SALON_TEST_ASSET_DIR
// The generated asset pack's sounds are MP3 files: this mixer must decode them as music and effects.
TEST(GeneratedSounds, DecodeAsMusicAndEffects) {
    const std::filesystem::path pack = SALON_TEST_ASSET_DIR;
    // The folder can be configured without the pack having been generated, which skips the test
    // instead of failing it. Only this file is probed, so a pack that lacks the click sound fails
    // below.
    if (!std::filesystem::exists(pack / "All Fall Down.mp3")) {
        GTEST_SKIP() << "no generated asset pack at " << pack;
    }
    audio_driver driver("dummy");
    engine::contract::trace trace;
    engine::contract::recording_host host(trace);
    engine::sdl::sdl_audio audio(engine::warnings_to(host), pack);
    ASSERT_TRUE(audio.has_device());
    audio.play_background_music("All Fall Down.mp3", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_NE(audio.play_effect("Button_Click.mp3", false), 0U);
    EXPECT_TRUE(trace.of("warning").empty());
}
#endif

}  // namespace
