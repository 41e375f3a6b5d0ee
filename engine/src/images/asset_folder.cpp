#include <engine/asset_folder.h>

#include <cstdint>
#include <system_error>
#include <vector>

namespace engine {

bool is_bare_name(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name.find("..") == std::string_view::npos && name != ".";
}

std::filesystem::path asset_place::file(std::string_view name) const {
    if (!language.empty() && language != "en" && is_bare_name(name)) {
        std::filesystem::path own = dir / language / std::string(name);
        std::error_code ec;
        if (std::filesystem::is_regular_file(own, ec)) {
            return own;
        }
    }
    return dir / std::string(name);
}

asset_folder::asset_folder(asset_place place, warning_sink warn) : place_(std::move(place)), warn_(std::move(warn)) {}

void asset_folder::check() {
    if (checked_) {
        return;
    }
    checked_ = true;
    if (!warn_) {
        return;
    }
    const std::filesystem::path& dir = place_.dir;
    const std::string where = "asset folder " + dir.string();
    std::error_code ec;
    const auto status = std::filesystem::status(dir, ec);
    if (!std::filesystem::exists(status)) {
        warn_(where + " is missing");
    } else if (!std::filesystem::is_directory(status)) {
        warn_(where + " is not a folder");
    } else if (std::filesystem::directory_iterator it(dir, ec); ec) {
        warn_(where + " is unreadable (" + ec.message() + ")");
    } else if (it == std::filesystem::directory_iterator()) {
        warn_(where + " is empty");
    }
}

asset_status asset_folder::read_text(std::string_view name, std::string& out) {
    out.clear();
    if (!is_bare_name(name)) {
        check();
        return {asset_fault::unreadable, "a name with a path in it"};
    }
    std::vector<std::uint8_t> bytes;
    asset_status s = arriving(name, read_asset_file(place_.file(name), max_text_bytes, bytes));
    if (s) {
        out.assign(bytes.begin(), bytes.end());
    } else if (s.fault != asset_fault::on_the_way) {
        check();  // the caller's warning about the file comes after the folder's
    }
    return s;
}

asset_status asset_folder::arriving(std::string_view name, asset_status status) const {
    if (status.fault == asset_fault::missing && arrivals_ != nullptr && arrivals_->on_the_way(name)) {
        return {asset_fault::on_the_way, {}};
    }
    return status;
}

}  // namespace engine
