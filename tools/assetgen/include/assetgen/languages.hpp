// The pack's languages as the painter writes and speaks them: each one's font and voice, and the
// one table of the game's words in every language (src/translations.cpp).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assetgen/manifest.hpp"

namespace assetgen {

// How the painter letters and speaks one of the game's languages.
struct painted_language {
    std::string_view code;     // its folder in the pack, as the engine names it (engine/languages.h)
    std::string_view font;     // a family with the language's script, drawn bold
    std::string_view package;  // the Debian package that installs the font
    std::string_view voice;    // espeak-ng's voice for it
};

// Every language of the game, English (the pack's base) first, in the engine's order.
std::span<const painted_language> painted_languages();

// The language of `code`; English for an empty code. Throws std::out_of_range for another code.
const painted_language& painted(std::string_view code);

// `english`, a text of the manifest, in the language of `code`: the English itself for English.
// Throws std::out_of_range when the table has no row for it.
std::string_view translated(std::string_view code, std::string_view english);

// Every English text the table translates.
std::vector<std::string_view> translated_texts();

// Whether the row's file differs from language to language: an image with words on it, a voice line.
bool has_words(const asset_entry& e);

// The files of every language but English, each in its language's folder (`row.language`), in
// language order, then table order.
std::vector<asset_row> language_rows();

// Where a row's file goes in the pack: "Play.png", or "de/Play.png" for a language's own.
std::string pack_path(const asset_row& row);

}  // namespace assetgen
