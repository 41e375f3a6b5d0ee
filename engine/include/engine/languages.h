#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The languages the game speaks and reads, by the code that names each one's folder in the pack;
// English, the first, is the pack's base: its files stand outside any language folder.
inline constexpr std::array<std::string_view, 12> languages{"en", "es", "fr", "de", "it", "pt-BR",
                                                            "nl", "pl", "tr", "ru", "ar", "zh-Hans"};

// The language the game plays in, and what to warn of when the one asked for was not known.
struct language_choice {
    std::string_view code = languages[0];
    std::string warning;  // empty when the code was known (or nothing was asked for)
};

// The game's language for a code or locale: a BCP 47 tag ("de", "pt-BR", "zh-CN") or a POSIX
// locale ("de_DE.UTF-8"), in any case; the one of `languages` it names, else none.
std::optional<std::string_view> language_of(std::string_view tag);

// The first of `tags` (a host's preferences, best first) the game speaks; English with a warning
// when one was asked for and none is known. "C", "POSIX" and empty tags ask for nothing.
language_choice choose_language(const std::vector<std::string>& tags);

// The environment's language: LC_ALL, else LC_MESSAGES, else LANG (the first of them set).
std::string environment_locale();

}  // namespace engine
