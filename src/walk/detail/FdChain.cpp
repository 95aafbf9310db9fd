// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/detail/FdChain.h"

#include "fs/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace foldrune::walk::detail {

namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

}  // namespace

FolderId folderIdOf(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, true};
}

FdChain::FdChain(std::string rootPath) : rootPath_(std::move(rootPath)) {}

FdChain::~FdChain() {
    for (Level& level : levels_) {
        if (level.fd >= 0)
            ::close(level.fd);
    }
    dropSpare();
}

void FdChain::push(const std::string* name, int fd, FolderId id) {
    dropSpare();
    levels_.push_back({name, fd, id, false});
    if (levels_.size() <= kWindow)
        return;
    const std::size_t leaving = levels_.size() - 1 - kWindow;
    if (fd < 0 && levels_[leaving].fd >= 0 && !openAfter(leaving)) {
        // The window's last open level is leaving it. Coming down from it now keeps an open level
        // near the bottom; left to later, each top() on a long path of levels pushed without a
        // descriptor (read by another thread) would come down from the root again.
        if (top() < 0)
            closeLevel(levels_[leaving]);
        return;
    }
    closeLevel(levels_[leaving]);
}

bool FdChain::openAfter(std::size_t i) const {
    for (std::size_t j = i + 1; j < levels_.size(); ++j) {
        if (levels_[j].fd >= 0)
            return true;
    }
    return false;
}

void FdChain::pop() {
    dropSpare();
    Level& level = levels_.back();
    if (level.fd >= 0) {
        spareFd_ = level.fd;
        spareLevel_ = levels_.size() - 1;
    }
    levels_.pop_back();
}

int FdChain::top() {
    if (levels_.empty())
        return -1;
    const std::size_t last = levels_.size() - 1;
    if (levels_[last].fd >= 0)
        return levels_[last].fd;
    if (levels_[last].failed)
        return -1;
    // Back from a subfolder: its ".." is the quickest way up.
    if (spareFd_ >= 0 && spareLevel_ == last + 1 && levels_[last].id.known) {
        if (adopt(levels_[last], ::openat(spareFd_, "..", kOpenFlags)))
            return levels_[last].fd;
    }
    // Otherwise down from the deepest open level, one name at a time.
    std::size_t first = last;
    while (first > 0 && levels_[first - 1].fd < 0) {
        if (levels_[first - 1].failed)
            return -1;
        --first;
    }
    for (std::size_t i = first; i <= last; ++i) {
        Level& level = levels_[i];
        int fd = i == 0 ? fs::openFolder(rootPath_, O_RDONLY).release()
                        : ::openat(levels_[i - 1].fd, level.name->c_str(), kOpenFlags | O_NOFOLLOW);
        if (!adopt(level, fd)) {
            level.failed = true;
            return -1;
        }
        // Levels outside the window are only opened on the way down.
        if (i > 0 && i - 1 + kWindow < levels_.size())
            closeLevel(levels_[i - 1]);
    }
    return levels_[last].fd;
}

bool FdChain::adopt(Level& level, int fd) {
    if (fd < 0)
        return false;
    if (level.id.known) {
        FolderId now = folderIdOf(fd);
        if (!now.known || now.dev != level.id.dev || now.ino != level.id.ino) {
            ::close(fd);
            return false;
        }
    }
    level.fd = fd;
    return true;
}

void FdChain::closeLevel(Level& level) {
    if (level.fd < 0)
        return;
    if (!level.id.known)
        level.id = folderIdOf(level.fd);
    ::close(level.fd);
    level.fd = -1;
}

void FdChain::dropSpare() {
    if (spareFd_ >= 0)
        ::close(spareFd_);
    spareFd_ = -1;
}

}  // namespace foldrune::walk::detail
