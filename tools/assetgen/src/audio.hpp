// Sound: synthesised effects and music, speech, and the MP3 encoder.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "assetgen/manifest.hpp"

namespace assetgen {

inline constexpr int sample_rate = 44100;

struct pcm {
    std::vector<float> samples;  // mono, -1 .. 1
    int rate = sample_rate;
};

// The effect or music of a synthesised sound row, `seconds` long (synth.cpp, music.cpp).
pcm synthesise(sound_routine routine, double seconds);
pcm music_loop(double seconds);

// `text` spoken by espeak-ng's `voice` ("de+f4"), a bright girl's (voice.cpp). Safe to call from
// several threads: the calls are serialised.
pcm speak(std::string_view text, std::string_view voice);
// Releases the speech engine at exit (leak-free runs under the sanitizers).
void shut_down_speech();

// The loudness every sound is levelled to (LUFS, see assetgen/loudness.hpp): voices and effects
// sit 9 LU above the music, so they are heard clearly over it.
inline constexpr double music_loudness = -25.0;
inline constexpr double foreground_loudness = -16.0;

// Scales `sound` to `lufs` and bends its peaks softly under full scale (level.cpp).
void set_loudness(pcm& sound, double lufs);

// MP3 bit rates, kbit/s: voices and effects at 96, where the words stay crisp; the music loop,
// soft tones under them and most of the pack's sound bytes, at 56, 58 % of the bytes, its bells and
// drums still clean through a phone's speaker (at 48 a frame is too short to hold the LAME tag,
// and a decoder would play the tag's frame as a gap at every turn of the loop).
inline constexpr int foreground_kbps = 96;
inline constexpr int music_kbps = 56;

// Encodes mono PCM as MP3 at `kbps` (mp3.cpp). The first frame carries the LAME tag with the
// encoder delay and padding, so gapless decoders loop the sound seamlessly.
std::vector<unsigned char> encode_mp3(const pcm& sound, int kbps);

}  // namespace assetgen
