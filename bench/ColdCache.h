// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Emptying the page cache before a cold measurement, and the machine's load beside the figures.
namespace foldrune::bench {

// Writes back dirty data and drops the page cache, the dentries and the inodes of the whole
// machine (sync; echo 3 > /proc/sys/vm/drop_caches). Only root may; false otherwise.
inline bool dropCaches() {
    if (::geteuid() != 0)
        return false;
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "3\n", 2) == 2;
    ::close(fd);
    return written;
}

// How cold runs empty the caches, for the output.
inline const char* coldMethod() {
    return "sync; echo 3 > /proc/sys/vm/drop_caches before every timed run (as root)";
}

// The first three fields of /proc/loadavg ("1.88 1.81 1.95").
inline std::string loadAverage() {
    char text[128] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, f))
            text[0] = '\0';
        std::fclose(f);
    }
    std::string s = text;
    std::size_t end = 0;
    for (int field = 0; field < 3 && end != std::string::npos; ++field)
        end = s.find(' ', end + (field > 0));
    return end == std::string::npos ? s : s.substr(0, end);
}

}  // namespace foldrune::bench
