// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <dirent.h>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The machine's limit for a walk that reads every file's properties: a plain walker that keeps
// nothing, with `threads` threads taking folders from one shared stack, each listing a folder with
// getdents64 and reading each entry that is not a folder with statx. It follows no link and keeps
// no order; it only tells how fast this machine can fetch a tree, warm or cold.
namespace foldrune::bench {

struct ReferenceCount {
    long long files = 0;
    long long bytes = 0;
};

inline ReferenceCount referenceWalk(const std::string& root, int threads) {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::string> stack{root};
    int busy = 0;
    std::atomic<long long> files{0}, bytes{0};
    auto work = [&] {
        std::vector<char> buffer(1 << 16);
        std::vector<std::string> found;
        for (;;) {
            std::string folder;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !stack.empty() || busy == 0; });
                if (stack.empty())
                    return;
                folder = std::move(stack.back());
                stack.pop_back();
                ++busy;
            }
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            for (long n; fd >= 0 && (n = ::syscall(SYS_getdents64, fd, buffer.data(), buffer.size())) > 0;) {
                for (long at = 0; at < n;) {
                    // The C library's dirent64 has the kernel's record layout.
                    const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + at);
                    at += entry->d_reclen;
                    const char* name = entry->d_name;
                    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                        continue;
                    if (entry->d_type == DT_DIR) {
                        found.push_back(folder + "/" + name);
                        continue;
                    }
                    struct statx sx {};
                    if (::statx(fd, name, AT_SYMLINK_NOFOLLOW, STATX_SIZE | STATX_MTIME, &sx) == 0) {
                        files.fetch_add(1, std::memory_order_relaxed);
                        bytes.fetch_add(static_cast<long long>(sx.stx_size), std::memory_order_relaxed);
                    }
                }
            }
            if (fd >= 0)
                ::close(fd);
            {
                std::lock_guard lock(mutex);
                for (std::string& f : found)
                    stack.push_back(std::move(f));
                --busy;
            }
            found.clear();
            wake.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
    return {files.load(), bytes.load()};
}

}  // namespace foldrune::bench
