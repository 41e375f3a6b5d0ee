// Starting another program from a benchmark, its output kept out of the benchmark's own.
#pragma once

#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>  // environ

#include <string>
#include <vector>

namespace salon::bench {

// How the started program's standard output is wired and what it is found by.
struct spawn_options {
    int stdout_fd = -1;        // the descriptor its standard output goes to; -1: /dev/null
    int close_fd = -1;         // a descriptor of ours it must not inherit; -1: none
    bool search_path = false;  // args[0] is looked up in PATH, not taken as a path
};

// Starts `args` (args[0] the program) with its standard error to /dev/null; its process id, or 0
// when it could not be started.
inline pid_t spawn(std::vector<std::string> args, const spawn_options& options = {}) {
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.stdout_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, options.stdout_fd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    }
    if (options.close_fd >= 0) {
        posix_spawn_file_actions_addclose(&actions, options.close_fd);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    pid_t pid = 0;
    const int spawned = options.search_path ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                                            : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

}  // namespace salon::bench
