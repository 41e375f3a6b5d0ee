/*
 * Builds a pocketsphinx decoder whose grammar is a word graph of the given phrases, then runs
 * sound through it to get the matching words back. The constructor either leaves a decoder ready
 * for hear() or a null one with the reason in error_. words_of turns a written line into the
 * spelling the graph uses, so phrases and results can be compared as strings.
 */
#include "recogniser.hpp"

#include <pocketsphinx.h>

#include <algorithm>
#include <cctype>

namespace asset_test {

recogniser::recogniser(const std::vector<std::string>& phrases) {
    const std::string model = POCKETSPHINX_MODEL_DIR "/en-us";
    const std::string hmm = model + "/en-us";
    const std::string dict = model + "/cmudict-en-us.dict";
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(), "-logfn",
                                   "/dev/null", nullptr);
    if (config == nullptr) {
        error_ = "pocketsphinx: bad configuration (is pocketsphinx-en-us installed?)";
        return;
    }
    decoder_ = ps_init(config);
    cmd_ln_free_r(config);
    if (decoder_ == nullptr) {
        error_ = "pocketsphinx: cannot load the model in " + model;
        return;
    }
    // the grammar as a small word graph: from the start, each phrase's words one after the other
    // to the end (built directly: the JSGF parser of this pocketsphinx leaks)
    int states = 2;
    // A phrase of n words needs n - 1 inner states, one per space: "oh wow" and "hello" give 3
    // states, with paths 0-2-1 and 0-1.
    for (const std::string& p : phrases) {
        states += static_cast<int>(std::count(p.begin(), p.end(), ' '));
    }
    logmath_t* lmath = ps_get_logmath(decoder_);
    fsg_model_t* graph = fsg_model_init("lines", lmath, 1.0f, states);
    graph->start_state = 0;
    graph->final_state = 1;
    // Each phrase is equally likely; the cost is charged on its first word only, so longer phrases
    // pay no more.
    const int choice = logmath_log(lmath, 1.0 / static_cast<double>(std::max<std::size_t>(1, phrases.size())));
    int next_state = 2;
    for (const std::string& p : phrases) {
        int from = 0;
        std::size_t at = 0;
        while (at <= p.size()) {
            const std::size_t end = std::min(p.find(' ', at), p.size());
            const std::string word = p.substr(at, end - at);
            const int to = end == p.size() ? 1 : next_state++;
            fsg_model_trans_add(graph, from, to, from == 0 ? choice : 0, fsg_model_word_add(graph, word.c_str()));
            from = to;
            // Past the last word this becomes size + 1, which ends the loop.
            at = end + 1;
        }
    }
    const bool set = ps_set_fsg(decoder_, "lines", graph) == 0 && ps_set_search(decoder_, "lines") == 0;
    fsg_model_free(graph);
    if (!set) {
        error_ = "pocketsphinx: cannot use the grammar of the lines";
        // Nulling the pointer makes ready() false and keeps the destructor from freeing it again.
        ps_free(decoder_);
        decoder_ = nullptr;
    }
}

recogniser::~recogniser() {
    if (decoder_ != nullptr) {
        ps_free(decoder_);
    }
}

std::string recogniser::hear(std::span<const float> samples) {
    // half a second of quiet either side, as a microphone would pick up
    std::vector<short> pcm(rate / 2, 0);
    for (float v : samples) {
        // Clamped before scaling, as 1.5 would overflow a short; it becomes 32767.
        pcm.push_back(static_cast<short>(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    pcm.insert(pcm.end(), rate / 2, 0);
    if (ps_start_utt(decoder_) != 0) {
        return "";
    }
    // The final TRUE says this buffer is the whole utterance.
    ps_process_raw(decoder_, pcm.data(), pcm.size(), FALSE, TRUE);
    ps_end_utt(decoder_);
    int score = 0;
    const char* heard = ps_get_hyp(decoder_, &score);
    return heard != nullptr ? heard : "";
}

// A space is written only once another letter follows, so " Hi -- you!" gives "hi you"; an
// apostrophe splits too: "let's" gives "let s".
std::string words_of(std::string_view line) {
    std::string out;
    bool gap = false;
    for (char c : line) {
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            if (gap && !out.empty()) {
                out += ' ';
            }
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

}  // namespace asset_test
