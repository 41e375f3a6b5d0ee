#include <engine/languages.h>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// "de_DE.UTF-8@euro" -> "de-de": the encoding and modifier of a POSIX locale go, '_' reads as '-'.
std::string normalised(std::string_view tag) {
    tag = tag.substr(0, tag.find_first_of(".@"));
    std::string out = lower(tag);
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

bool asks_for_nothing(std::string_view tag) {
    const std::string t = normalised(tag);
    return t.empty() || t == "c" || t == "posix";
}

// What a warning quotes of a tag from outside: printable ASCII, at most 40 bytes.
std::string quoted(std::string_view tag) {
    std::string out = "\"";
    for (const char c : tag.substr(0, 40)) {
        out += c >= ' ' && c <= '~' ? c : '?';
    }
    out += tag.size() > 40 ? "...\"" : "\"";
    return out;
}

}  // namespace

std::optional<std::string_view> language_of(std::string_view tag) {
    // Matched by the language alone, its region or script aside: every Portuguese reader gets
    // Brazil's, every Chinese one Simplified, the only kinds of either the game has (the page
    // matches the pack's folders by the same rule).
    const std::string t = normalised(tag);
    const std::string primary = t.substr(0, t.find('-'));
    for (const std::string_view code : languages) {
        const std::string own = lower(code);
        if (own.substr(0, own.find('-')) == primary) {
            return code;
        }
    }
    return std::nullopt;
}

language_choice choose_language(const std::vector<std::string>& tags) {
    std::vector<std::string_view> asked;
    for (const std::string& tag : tags) {
        if (asks_for_nothing(tag)) {
            continue;
        }
        if (const std::optional<std::string_view> code = language_of(tag)) {
            return {*code, {}};
        }
        asked.emplace_back(tag);
    }
    language_choice choice;
    if (!asked.empty()) {
        choice.warning = "no words for the language " + quoted(asked.front()) + ": playing in English";
    }
    return choice;
}

std::string environment_locale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

}  // namespace engine
