#include "refusals.h"

namespace salon::jni {

std::string cut_text(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    std::size_t end = limit;
    // Back to the start of the UTF-8 sequence the cut falls in (continuation bytes are 10xxxxxx).
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::optional<std::string> refusal_log::note(std::string_view text) {
    const std::string line = cut_text(text, longest_refusal);
    const std::lock_guard<std::mutex> lock(mutex_);
    return counts_.note(line);
}

}  // namespace salon::jni
