// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>

namespace foldrune::crash {

namespace {

using Clock = std::chrono::steady_clock;

// Reads what is there; false at the end of the output.
bool readSome(int fd, std::string& into) {
    char buffer[4096];
    ssize_t n;
    do {
        n = ::read(fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    // Zero means the pipe's write ends are all closed. A read error counts as the end too, so the
    // callers' loops stop.
    if (n <= 0)
        return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// Waits up to seconds (forever when negative) for output; false when the time ran out.
bool waitReadable(int fd, double seconds) {
    struct timespec limit {};
    if (seconds >= 0) {
        limit.tv_sec = static_cast<time_t>(seconds);
        limit.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    }
    struct pollfd p {
        fd, POLLIN, 0
    };
    int r;
    do {
        r = ::ppoll(&p, 1, seconds >= 0 ? &limit : nullptr, nullptr);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

}  // namespace

ChildRun runDriver(const std::vector<std::string>& args, double killAfter) {
    ChildRun run;
    std::vector<std::string> all{FOLDRUNE_CRASH_DRIVER};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, so all must not change between here and execv.
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    // O_CLOEXEC closes both original ends at exec, while the copy that dup2 puts on stdout stays
    // open. The parent closes its own write end after the fork; if it kept it, readSome would
    // never see the end of the output.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return run;
    }
    std::string text;
    while (text.find("go\n") == std::string::npos && readSome(out[0], text)) {
    }
    const std::size_t go = text.find("go\n");
    run.started = go != std::string::npos;
    run.output = run.started ? text.substr(go + 3) : text;
    const Clock::time_point start = Clock::now();
    bool open = run.started;
    while (open) {
        // Worked out anew from "go" each round, so steady output cannot put off the kill: with
        // killAfter 0.5 and 0.2 s gone, 0.3 s is left. The test for left <= 0 must come first,
        // since waitReadable takes a negative time as forever.
        const double left =
            killAfter < 0 ? -1 : killAfter - std::chrono::duration<double>(Clock::now() - start).count();
        if (killAfter >= 0 && (left <= 0 || !waitReadable(out[0], left))) {
            ::kill(pid, SIGKILL);
            run.killed = true;
            break;
        }
        open = readSome(out[0], run.output);
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A driver that ended on its own just before the kill reached it was not killed.
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // After a signal exitCode keeps its -1. The child exits with 127 when execv fails.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

long summaryValue(const std::string& output, const std::string& key) {
    // For "moved 12 left 3" and the key "left", at is 9 and the number is read from position 14.
    // std::stol throws when no number follows the key.
    const std::size_t at = output.find(key + " ");
    return at == std::string::npos ? -1 : std::stol(output.substr(at + key.size() + 1));
}

}  // namespace foldrune::crash
