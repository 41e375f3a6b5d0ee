// The voice lines, spoken by espeak-ng (synchronous mode: the synth callback collects the samples).
//
// espeak-ng draws on the C library's rand() (the breath and jitter of its voices) and carries
// state from one utterance to the next, so a line would come out differently depending on what
// was said before it and on other threads calling rand() meanwhile (cairo does). So every line
// is said after reseeding rand(), and the generator says all lines in table order on one thread
// before it starts drawing on several: the same lines in the same order give the same samples.
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

#include "audio.hpp"

namespace assetgen {
namespace {

// Each language's voice (assetgen/languages.hpp) at its own pitch, a little slower than espeak-ng's
// default 175 words a minute, so a young child follows it
constexpr int voice_rate = 150;

std::mutex speech_lock;
bool speech_ready = false;
int speech_rate = 0;
std::vector<short>* collecting = nullptr;

int collect(short* wav, int count, espeak_EVENT* /*events*/) {
    if (wav != nullptr && count > 0 && collecting != nullptr) {
        collecting->insert(collecting->end(), wav, wav + count);
    }
    return 0;
}

void start_speech() {
    if (speech_ready) {
        return;
    }
    speech_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (speech_rate <= 0) {
        throw std::runtime_error("espeak-ng could not start (is espeak-ng-data installed?)");
    }
    espeak_SetSynthCallback(collect);
    speech_ready = true;
}

// The voice is set afresh for every line, on espeak-ng's own pitch and range: a strong pitch shift
// makes the words hard to tell apart.
void set_voice(const std::string& voice_name) {
    if (espeak_SetVoiceByName(voice_name.c_str()) != EE_OK) {
        throw std::runtime_error("espeak-ng has no voice " + voice_name);
    }
    espeak_SetParameter(espeakRATE, voice_rate, 0);
}

}  // namespace

pcm speak(std::string_view text, std::string_view voice) {
    std::vector<short> raw;
    int rate = 0;
    {
        std::lock_guard<std::mutex> hold(speech_lock);
        start_speech();
        set_voice(std::string(voice));
        std::srand(1);
        const std::string line(text);
        collecting = &raw;
        const espeak_ERROR err =
            espeak_Synth(line.c_str(), line.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        espeak_Synchronize();
        collecting = nullptr;
        if (err != EE_OK) {
            throw std::runtime_error("espeak-ng could not say \"" + line + "\"");
        }
        rate = speech_rate;
    }
    // trim the silence around the words (keeping the soft start of a "k" or "p"), then give it a
    // short fade in and out
    const auto loud = [](short v) { return std::abs(static_cast<int>(v)) > 30; };
    const auto first = std::find_if(raw.begin(), raw.end(), loud);
    const auto last = std::find_if(raw.rbegin(), raw.rend(), loud).base();
    if (first >= last) {
        throw std::runtime_error("espeak-ng said nothing for \"" + std::string(text) + "\"");
    }
    pcm out;
    out.rate = rate;
    const std::size_t pad = static_cast<std::size_t>(rate / 50);
    out.samples.assign(pad, 0.0f);
    float peak = 0;
    for (auto it = first; it != last; ++it) {
        const float v = static_cast<float>(*it) / 32768.0f;
        peak = std::max(peak, std::abs(v));
        out.samples.push_back(v);
    }
    out.samples.insert(out.samples.end(), pad, 0.0f);
    const float gain = peak > 0 ? 0.9f / peak : 1.0f;
    const std::size_t fade = static_cast<std::size_t>(rate / 200);
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        float k = gain;
        if (i < pad + fade) {
            k *= std::min(1.0f, static_cast<float>(i) / static_cast<float>(pad + fade));
        }
        const std::size_t from_end = out.samples.size() - 1 - i;
        if (from_end < pad + fade) {
            k *= static_cast<float>(from_end) / static_cast<float>(pad + fade);
        }
        out.samples[i] *= k;
    }
    return out;
}

void shut_down_speech() {
    std::lock_guard<std::mutex> hold(speech_lock);
    if (speech_ready) {
        espeak_Terminate();
        speech_ready = false;
    }
}

}  // namespace assetgen
