// A speech recogniser that can only hear a given set of phrases (pocketsphinx with its US
// English model and a grammar of exactly those phrases): it tells which one a sound says.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

struct ps_decoder_s;  // pocketsphinx's decoder

namespace asset_test {

class recogniser {
public:
    static constexpr int rate = 16000;  // what the acoustic model was trained on

    // `phrases`: lower-case words separated by spaces, each in the model's dictionary.
    explicit recogniser(const std::vector<std::string>& phrases);
    ~recogniser();
    recogniser(const recogniser&) = delete;
    recogniser& operator=(const recogniser&) = delete;

    bool ready() const { return decoder_ != nullptr; }
    const std::string& error() const { return error_; }

    // The phrase heard in `samples` (mono, -1 .. 1, at `rate`), or "" for none.
    std::string hear(std::span<const float> samples);

private:
    ps_decoder_s* decoder_ = nullptr;
    std::string error_;
};

// "Oh, wow!" -> "oh wow": the words of a line as the recogniser names them.
std::string words_of(std::string_view line);

}  // namespace asset_test
