// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Runs a child program with its standard input and output on two pipes. The parent writes the
// input, closes its end so that the child sees end of file, gathers output until the pipe ends,
// and then reaps the child. The exit status is not reported, and a program that cannot be started
// gives an empty string.
extern char** environ;

namespace foldrune::test {

// Runs a program by argument list with the given standard input; answers its standard output.
inline std::string run(const std::vector<std::string>& args, const std::string& input = {}) {
    int in[2], out[2];
    // Close-on-exec keeps the child from inheriting in[1], which would hold its own input open;
    // the copies on 0 and 1 survive exec.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc == 0 && !input.empty())
        (void)!::write(in[1], input.data(), input.size());
    ::close(in[1]);
    std::string output;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        output.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (rc == 0)
        ::waitpid(pid, nullptr, 0);
    return output;
}

}  // namespace foldrune::test
