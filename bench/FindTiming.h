// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

extern char** environ;

// Timing of the standard tools the benchmarks compare against, measured in the same run.
namespace foldrune::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double cpuSeconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Timed {
    double wall = -1, cpu = -1;
};

// Runs find -printf '%s %T@ %p\n' over the tree with its output thrown away; returns the seconds it
// took and the processor time it used (wall -1 when it could not be started).
inline Timed timeFind(const std::string& tree) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string t = tree;
    char find[] = "find", printf[] = "-printf", format[] = "%s %T@ %p\n";
    char* argv[] = {find, t.data(), printf, format, nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, "find", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return {};
    int status = 0;
    rusage u{};
    ::wait4(pid, &status, 0, &u);
    return {secondsSince(start), cpuSeconds(u)};
}

}  // namespace foldrune::bench
