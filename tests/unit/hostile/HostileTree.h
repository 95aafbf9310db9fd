// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

// Helpers for trees that fight back: entries that must never be opened, a watch that sees every
// open of them, and a watchdog that turns a hang into a failure.
namespace foldrune::test {

// One kind of entry that is neither a file to read nor a folder. make() creates it at a path and
// answers "" or why it cannot be made here.
struct SpecialKind {
    const char* label;
    std::string (*make)(const std::string& path);
};

inline std::string makeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0644) == 0 ? "" : std::string("mkfifo: ") + std::strerror(errno);
}

inline std::string makeSocket(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return "socket path too long";
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::string("socket: ") + std::strerror(errno);
    const int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    const int err = errno;
    ::close(fd);
    return rc == 0 ? "" : std::string("bind: ") + std::strerror(err);
}

// The device of /dev/null: harmless even if something did open it.
inline std::string makeCharDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0
               ? ""
               : std::string("mknod (needs CAP_MKNOD): ") + std::strerror(errno);
}

// A loop device number no loop device uses: an open would fail, not block.
inline std::string makeBlockDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFBLK | 0644, ::makedev(7, 250)) == 0
               ? ""
               : std::string("mknod (needs CAP_MKNOD): ") + std::strerror(errno);
}

inline const std::vector<SpecialKind>& specialKinds() {
    static const std::vector<SpecialKind> kinds = {
        {"fifo", makeFifo},
        {"socket", makeSocket},
        {"chardev", makeCharDevice},
        {"blockdev", makeBlockDevice},
    };
    return kinds;
}

// Counts opens of watched entries (inotify IN_OPEN). The watch stays with the entry when it is
// renamed (into the trash, for instance).
class OpenWatch {
  public:
    OpenWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool add(const std::string& path) {
        return fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_DONT_FOLLOW) >= 0;
    }
    // Opens seen since the last call.
    int opens() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t pos = 0; pos < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + pos);
                count += (event->mask & IN_OPEN) != 0;
                pos += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

  private:
    int fd_;
};

// Runs fn on a thread of its own. When it has not returned within the limit, opens every FIFO of
// the list at both ends (an O_RDWR open never waits), which releases an open blocked on one, and
// answers false once fn has returned.
inline bool finishesWithin(std::chrono::milliseconds limit, const std::vector<std::string>& fifos,
                           const std::function<void()>& fn) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        fn();
        done.set_value();
    });
    bool inTime = finished.wait_for(limit) == std::future_status::ready;
    std::vector<int> releases;
    while (!inTime && finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        for (const std::string& fifo : fifos) {
            const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                releases.push_back(fd);
        }
    }
    worker.join();
    for (int fd : releases)
        ::close(fd);
    return inTime;
}

}  // namespace foldrune::test
