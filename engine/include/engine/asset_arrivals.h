#pragma once

#include <set>
#include <string>
#include <string_view>

namespace engine {

// Files a host has announced but not handed over yet (a web page's bundles still downloading), and
// the groups of files (a screen's) that are not all in. A file on its way is not missing: a reader
// says nothing of it and tries again when next asked; a screen whose group is on its way is built
// once the group is in. A host that has everything at hand (the window, the driver) makes none.
class asset_arrivals {
public:
    // `name` (a bare asset name) is on its way.
    void expect(std::string_view name);
    // `name` is in: readers find it from now on.
    void arrived(std::string_view name);
    // True from expect(name) until arrived(name).
    bool on_the_way(std::string_view name) const;

    // The group `group` (a screen's name) is not all in yet.
    void expect_group(std::string_view group);
    // Every file of `group` is in.
    void group_arrived(std::string_view group);
    // True unless `group` is expected and has not arrived.
    bool group_in(std::string_view group) const;

private:
    std::set<std::string, std::less<>> files_;
    std::set<std::string, std::less<>> groups_;
};

}  // namespace engine
