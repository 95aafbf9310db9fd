// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// Another process watched from outside through /proc: its processor time, its resident memory, and
// the moment it stops working.
namespace foldrune::bench {

// User and system time of the whole process (exited threads included), in seconds; -1 when gone.
inline double processCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15)
            stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// A line of /proc/PID/status in kibibytes ("VmRSS", "VmHWM"); -1 when missing.
inline long long statusKiB(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    const std::size_t keyLen = std::strlen(key);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, keyLen, key) == 0 && line.size() > keyLen && line[keyLen] == ':')
            return std::strtoll(line.c_str() + keyLen + 1, nullptr, 10);
    }
    return -1;
}

// The processor time the process's threads used since the last call, in nanoseconds, to the
// nanosecond (the scheduler's own count in /proc/PID/task/TID/schedstat; the tick-based user and
// system times move by 10 ms at a time, too coarsely to tell a few timer turns from work). The
// last moments of a thread that ended between two calls are missed.
class CpuDelta {
  public:
    explicit CpuDelta(pid_t pid) : pid_(pid) {}

    long long next() {
        const std::string dir = "/proc/" + std::to_string(pid_) + "/task";
        DIR* d = ::opendir(dir.c_str());
        if (!d)
            return 0;
        long long delta = 0;
        std::unordered_map<long, unsigned long long> now;
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            const long tid = std::strtol(e->d_name, nullptr, 10);
            std::FILE* f = std::fopen((dir + "/" + e->d_name + "/schedstat").c_str(), "r");
            if (!f)
                continue;
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1) {
                now[tid] = ns;
                const auto it = last_.find(tid);
                delta += static_cast<long long>(ns - (it == last_.end() ? 0 : it->second));
            }
            std::fclose(f);
        }
        ::closedir(d);
        last_ = std::move(now);
        return delta;
    }

  private:
    pid_t pid_;
    std::unordered_map<long, unsigned long long> last_;
};

// Samples the process every `sample` from `from` on and answers the last moment it was working:
// the end of the last sample in which it used more than `busy` of processor time, once `quiet` has
// passed with no such sample after it (or `limit` has passed in all, or the process has ended).
struct QuietResult {
    std::chrono::steady_clock::time_point lastWork;
    bool worked = false;  // some sample after `from` was busy
    bool timedOut = false, ended = false;
};

struct CpuSample {
    std::chrono::steady_clock::time_point at;
    long long ns = 0;  // used since the sample before
};

inline QuietResult waitUntilQuiet(pid_t pid, std::chrono::steady_clock::time_point from,
                                  std::chrono::milliseconds sample, std::chrono::milliseconds quiet,
                                  std::chrono::microseconds busy, std::chrono::seconds limit,
                                  std::vector<CpuSample>* samples = nullptr) {
    using Clock = std::chrono::steady_clock;
    QuietResult r;
    r.lastWork = from;
    CpuDelta cpu(pid);
    cpu.next();
    for (auto at = from + sample;; at += sample) {
        std::this_thread::sleep_until(at);
        const auto now = Clock::now();
        if (::kill(pid, 0) != 0) {
            r.ended = true;
            return r;
        }
        const long long used = cpu.next();
        if (samples)
            samples->push_back({now, used});
        if (used > std::chrono::duration_cast<std::chrono::nanoseconds>(busy).count()) {
            r.lastWork = now;
            r.worked = true;
        }
        if (now - r.lastWork >= quiet)
            return r;
        if (now - from >= limit) {
            r.timedOut = true;
            return r;
        }
        if (at < now - sample)
            at = now;  // a late wake-up: sample on from now, not in a burst
    }
}

}  // namespace foldrune::bench
