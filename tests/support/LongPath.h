// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace foldrune::test {

// A chain of nested folders below base whose deepest path is longer than the system takes in one
// call (PATH_MAX), made level by level relative to the level above, and removed the same way
// (with anything directly inside the deepest folder that a test named in remove()).
class LongPath {
  public:
    static constexpr int kDepth = 24;

    explicit LongPath(std::string base) : base_(std::move(base)) {
        int fd = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < kDepth && fd >= 0; ++i) {
            ::mkdirat(fd, name().c_str(), 0755);
            const int next = ::openat(fd, name().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        bottom_ = fd;
    }
    ~LongPath() {
        if (bottom_ >= 0) {
            for (const std::string& entry : extra_) {
                if (::unlinkat(bottom_, entry.c_str(), 0) != 0)
                    ::unlinkat(bottom_, entry.c_str(), AT_REMOVEDIR);
            }
            ::close(bottom_);
        }
        for (int level = kDepth; level > 0; --level) {
            const int parent = openLevel(level - 1);
            if (parent >= 0) {
                ::unlinkat(parent, name().c_str(), AT_REMOVEDIR);
                ::close(parent);
            }
        }
    }
    LongPath(const LongPath&) = delete;
    LongPath& operator=(const LongPath&) = delete;

    bool made() const { return bottom_ >= 0; }
    // The deepest folder's path.
    std::string path() const { return pathAt(kDepth); }
    // The path of the folder at a level (0 is base).
    std::string pathAt(int level) const {
        std::string path = base_;
        for (int i = 0; i < level; ++i)
            path += "/" + name();
        return path;
    }
    // The deepest folder, open, to put entries in; name each one with remove().
    int bottom() const { return bottom_; }
    void remove(std::string entry) { extra_.push_back(std::move(entry)); }
    // Puts one entry of each kind in the deepest folder, each named for removal: the folder "sub",
    // the file "file" and the link "link" to linkTarget. False when one could not be made.
    bool holdOneOfEach(const std::string& linkTarget) {
        const bool sub = ::mkdirat(bottom_, "sub", 0755) == 0;
        remove("sub");
        const int file = ::openat(bottom_, "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        remove("file");
        const bool link = ::symlinkat(linkTarget.c_str(), bottom_, "link") == 0;
        remove("link");
        return sub && file >= 0 && ::close(file) == 0 && link;
    }

    static const std::string& name() {
        static const std::string level(200, 'd');
        return level;
    }

  private:
    int openLevel(int level) const {
        int fd = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < level && fd >= 0; ++i) {
            const int next = ::openat(fd, name().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        return fd;
    }

    std::string base_;
    int bottom_ = -1;
    std::vector<std::string> extra_;
};

}  // namespace foldrune::test
