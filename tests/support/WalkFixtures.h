// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "base/Progress.h"
#include "stats/WalkContext.h"

extern char** environ;

namespace foldrune::test {

// A stop flag, a recording sink and a context over them.
struct WalkHarness {
    std::atomic<bool> stop{false};
    RecordingSink sink{stop};
    stats::WalkContext ctx{stop, sink};
};

// The names of the subfolders of a folder in the order the file system lists them.
inline std::vector<std::string> subfolderOrder(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && e->d_type == DT_DIR)
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Runs a program with an argument list (no shell) and returns what it wrote to its output.
inline std::string runProgram(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    std::string out;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

// Builds a chain of `depth` nested folders named `name` below `root`, with paths far beyond
// PATH_MAX, by creating each level relative to its parent; calls atBottom with the deepest
// folder's descriptor. Returns false when the file system refused.
inline bool makeChain(const std::string& root, int depth, const std::string& name,
                      const std::function<void(int)>& atBottom = {}) {
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        ::mkdirat(fd, name.c_str(), 0755);
        int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    if (atBottom)
        atBottom(fd);
    ::close(fd);
    return true;
}

// Removes every entry of an open folder that is not a folder, and its empty folders.
inline void clearFolder(int fd) {
    DIR* dir = ::fdopendir(::dup(fd));
    if (!dir)
        return;
    while (dirent* e = ::readdir(dir)) {
        std::string entry = e->d_name;
        if (entry != "." && entry != "..")
            ::unlinkat(fd, e->d_name, e->d_type == DT_DIR ? AT_REMOVEDIR : 0);
    }
    ::closedir(dir);
}

// Removes a chain made by makeChain (and what its bottom holds) from the bottom up.
inline void removeChain(const std::string& root, int depth, const std::string& name) {
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int reached = 0; reached < depth && fd >= 0; ++reached) {
        int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            break;
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return;
    clearFolder(fd);
    for (;;) {
        int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = parent;
        if (fd < 0 || ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0)
            break;
    }
    if (fd >= 0)
        ::close(fd);
}

// Number of descriptors this process has open.
inline int openDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (dirent* e = ::readdir(dir))
            count += e->d_name[0] != '.';
        ::closedir(dir);
        --count;  // the listing's own
    }
    return count;
}

// True when permissions keep this process out of a folder with mode 000 (not so for root).
inline bool permissionsApply(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir)
        ::closedir(dir);
    return dir == nullptr;
}

}  // namespace foldrune::test
