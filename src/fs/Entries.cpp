// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/Entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstddef>

namespace foldrune::fs {

namespace {

// Reads from an open folder through its descriptor with the Linux calls getdents64 and statx, and
// turns a statx answer into a FileInfo. Where the answer's mask shows that the block count, link
// count or birth time is absent, another value takes its place.
long getdents(int fd, char* buffer, std::size_t size) {
    return ::syscall(SYS_getdents64, fd, buffer, size);
}

}  // namespace

bool canReadFirstEntries(int fd) {
    char buffer[4096];
    // This moves the folder's read position, so a later listing on the same descriptor would start
    // after this block.
    return getdents(fd, buffer, sizeof buffer) >= 0;
}

bool statEntry(int dirFd, const char* name, FileInfo& info, bool& isFolder) {
    struct statx sx {};
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME | STATX_BLOCKS |
                    STATX_NLINK | STATX_INO,
                &sx) != 0) {
        // Both info and isFolder are still untouched here.
        return false;
    }
    isFolder = S_ISDIR(sx.stx_mode);
    info.size = sx.stx_size;
    // statx counts blocks in units of 512 bytes whatever the file system's block size: 8 blocks
    // are 4096 bytes. Without a block count the file's length stands in.
    info.used = (sx.stx_mask & STATX_BLOCKS) ? sx.stx_blocks * 512 : sx.stx_size;
    info.links = (sx.stx_mask & STATX_NLINK) ? sx.stx_nlink : 1;
    info.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    info.inode = sx.stx_ino;
    info.regular = S_ISREG(sx.stx_mode);
    info.modified = sx.stx_mtime.tv_sec;
    // Seconds and nanoseconds in one number: 5 s and 20 ns give 5000000020.
    info.modifiedNs = sx.stx_mtime.tv_sec * 1'000'000'000LL + sx.stx_mtime.tv_nsec;
    info.changedNs = sx.stx_ctime.tv_sec * 1'000'000'000LL + sx.stx_ctime.tv_nsec;
    info.created = creationTime(sx);
    return true;
}

std::int64_t creationTime(const struct statx& sx) {
    const bool hasBirth =
        (sx.stx_mask & STATX_BTIME) && (sx.stx_btime.tv_sec != 0 || sx.stx_btime.tv_nsec != 0);
    return hasBirth ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
}

}  // namespace foldrune::fs
