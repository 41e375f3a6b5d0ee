// The generator as the build runs it: the pack is the same on every build (two runs side by side,
// one on a single thread and one on several, write byte-identical files, as many as the manifest
// lists), without its lettering font it stops and says which package to install, and a --jobs
// that is not a number of jobs is refused before anything is written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assetgen/languages.hpp"
#include "assetgen/manifest.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<char> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under `dir` (the languages' folders too), by its path in the pack.
std::map<std::string, std::vector<char>> files_in(const fs::path& dir) {
    std::map<std::string, std::vector<char>> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) {
            out[fs::relative(e.path(), dir).generic_string()] = read_file(e.path());
        }
    }
    return out;
}

// Starts the generator writing into `dir`; the process id, or -1. `extra_env` is added to the
// environment; with `errors` its standard error goes to that file.
pid_t start_generator(const fs::path& dir, const char* jobs, const std::vector<std::string>& extra_env = {},
                      const fs::path& errors = {}) {
    std::string exe = ASSETGEN_EXE;
    std::string out = dir.string();
    std::string flag = "--jobs";
    std::string n = jobs;
    char* argv[] = {exe.data(), out.data(), flag.data(), n.data(), nullptr};
    std::vector<std::string> env_strings(extra_env);
    for (char** e = environ; *e != nullptr; ++e) {
        env_strings.emplace_back(*e);
    }
    std::vector<char*> env;
    for (std::string& e : env_strings) {
        env.push_back(e.data());
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int exit_code_of(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class two_runs : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "salon-pack-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
};

TEST_F(two_runs, side_by_side_write_the_same_bytes) {
    const fs::path a = root_ / "a";
    const fs::path b = root_ / "b";
    const pid_t one = start_generator(a, "1");
    const pid_t many = start_generator(b, "4");
    ASSERT_GT(one, 0);
    ASSERT_GT(many, 0);
    ASSERT_EQ(exit_code_of(one), 0);
    ASSERT_EQ(exit_code_of(many), 0);

    const auto first = files_in(a);
    const auto second = files_in(b);
    EXPECT_EQ(first.size(), assetgen::manifest_rows().size() + assetgen::language_rows().size());
    for (const assetgen::asset_row& row : assetgen::language_rows()) {
        EXPECT_TRUE(first.count(assetgen::pack_path(row))) << assetgen::pack_path(row);
    }
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        const auto other = second.find(name);
        ASSERT_TRUE(other != second.end()) << name << " only in one run";
        EXPECT_TRUE(bytes == other->second) << name << " differs between the runs";
    }
}

// A fontconfig that knows no fonts stands for a machine without fonts-comfortaa and Noto: Pango
// would letter the buttons in whatever it finds, so the generator refuses and names each package.
TEST_F(two_runs, without_the_lettering_font_the_generator_stops_and_names_the_package) {
    const fs::path conf = root_ / "fonts.conf";
    {
        std::ofstream out(conf);
        out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n  <cachedir>"
            << (root_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
    }
    const fs::path errors = root_ / "errors.txt";
    const pid_t run = start_generator(root_ / "pack", "2", {"FONTCONFIG_FILE=" + conf.string()}, errors);
    ASSERT_GT(run, 0);
    EXPECT_EQ(exit_code_of(run), 1);
    const std::vector<char> text = read_file(errors);
    const std::string said(text.begin(), text.end());
    for (const char* package : {"fonts-comfortaa", "fonts-noto-core", "fonts-noto-cjk"}) {
        EXPECT_NE(said.find(package), std::string::npos) << package << " not named in: " << said;
    }
}

// A job count that is not a whole number in range was once read as 1; now the run stops with the
// usage status, says why, and writes nothing.
TEST_F(two_runs, a_jobs_option_that_is_not_a_count_is_refused) {
    for (const char* bad : {"abc", "0", "-3", "2x", "", "99999999999"}) {
        SCOPED_TRACE(bad);
        const fs::path errors = root_ / "errors.txt";
        const pid_t run = start_generator(root_ / "pack", bad, {}, errors);
        ASSERT_GT(run, 0);
        EXPECT_EQ(exit_code_of(run), 2);
        const std::vector<char> text = read_file(errors);
        EXPECT_NE(std::string(text.begin(), text.end()).find("--jobs"), std::string::npos);
        EXPECT_FALSE(fs::exists(root_ / "pack")) << "nothing is written";
    }
}

}  // namespace
