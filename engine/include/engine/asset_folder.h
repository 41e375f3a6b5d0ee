#pragma once

#include <engine/asset_arrivals.h>
#include <engine/images/asset_file.h>
#include <engine/warnings.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// True when `name` may name an asset: not empty, no path separator, no NUL, no "..", not ".".
bool is_bare_name(std::string_view name);

// Where assets are read from: a folder, and the language whose folder inside it is looked in
// first. A file of a language ("de/Play.png") stands for the base file of the same name
// ("Play.png"), which serves every language that has no file of its own.
struct asset_place {
    std::filesystem::path dir;
    std::string language;  // a folder of `dir`; empty or "en" (the base) looks in `dir` alone

    asset_place() = default;
    asset_place(std::filesystem::path folder, std::string lang = {})  // NOLINT: a folder is a place
        : dir(std::move(folder)), language(std::move(lang)) {}
    asset_place(const char* folder) : dir(folder) {}         // NOLINT: as a path
    asset_place(const std::string& folder) : dir(folder) {}  // NOLINT: as a path

    // The file for bare name `name`: the language's when it has one, else the base one.
    std::filesystem::path file(std::string_view name) const;
};

// The folder the game's files are read from, by bare asset name: its images (through the texture
// cache), its particle descriptions, its sounds.
class asset_folder {
public:
    // The largest text asset (particle description) read.
    static constexpr std::size_t max_text_bytes = std::size_t{1} << 20U;

    // `warn` hears once, at the first `check`, when the folder is missing, not a folder,
    // unreadable or empty. Readers check only when a read fails, before that failure's own warning:
    // a folder whose reads succeed is never listed (a folder of a few hundred files takes longer to
    // list than a screen's images take to read).
    asset_folder(asset_place place, warning_sink warn);

    const std::filesystem::path& dir() const { return place_.dir; }
    // The folder and the language its files are looked up in.
    const asset_place& place() const { return place_; }

    // Looks at the folder the first time it is called, and warns as above; later calls do nothing.
    void check();

    // Reads a text asset by bare name, at most `max_text_bytes`; a name with a path in it is
    // refused as unreadable. Checks the folder when it fails, unless the file is on its way.
    asset_status read_text(std::string_view name, std::string& out);

    // The host's files on their way (none by default); `arrivals` must outlive the folder's use.
    void set_arrivals(const asset_arrivals* arrivals) { arrivals_ = arrivals; }
    const asset_arrivals* arrivals() const { return arrivals_; }
    // `status` of a read of `name`, a missing file made `on_the_way` when the host expects it.
    asset_status arriving(std::string_view name, asset_status status) const;

private:
    asset_place place_;
    warning_sink warn_;
    const asset_arrivals* arrivals_ = nullptr;
    bool checked_ = false;
};

}  // namespace engine
