// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/SourceWatch.h"

#include <fcntl.h>
#include <signal.h>

#include <cerrno>
#include <utility>

namespace foldrune::fs {

namespace {

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

SourceWatch::SourceWatch(fs::UniqueFd fd, const struct stat& st) : fd_(std::move(fd)), start_(st) {
    // Taking the lease makes this process the owner that its break is signalled to, by default with
    // SIGIO, which would end the process. The break is asked for instead: the signal is one that is
    // ignored unless handled, and the owner is cleared right after, so none is sent at all.
    ::fcntl(fd_.get(), F_SETSIG, SIGURG);
    if (::fcntl(fd_.get(), F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd_.get(), F_SETOWN, 0);
        lease_ = Lease::Held;
    } else {
        lease_ = errno == EAGAIN ? Lease::InUse : Lease::Unavailable;
    }
}

bool SourceWatch::unchanged() const {
    // While a break is pending, F_GETLEASE answers the type the lease is being broken to.
    if (lease_ == Lease::Held && ::fcntl(fd_.get(), F_GETLEASE) != F_RDLCK)
        return false;
    struct stat now {};
    if (::fstat(fd_.get(), &now) != 0 || now.st_size != start_.st_size ||
        !sameTime(now.st_mtim, start_.st_mtim))
        return false;
    // A name of the file removed or added (another program renamed a file over it, say) moves the
    // change time but leaves the bytes alone.
    return sameTime(now.st_ctim, start_.st_ctim) || now.st_nlink != start_.st_nlink;
}

}  // namespace foldrune::fs
