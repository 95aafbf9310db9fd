// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/FileCopy.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace foldrune::fs {

namespace {

// Copies a file's data without its holes, and separately its owner, extended attributes, mode and
// times. copyData finds each stretch with nextData and gives it to copyStretch, which calls the
// copier chunk by chunk; copyChunk fits that role, trying copy_file_range before plain reads and
// writes. The copier gets no offsets, so everything depends on the file positions of the two
// descriptors. The data must be written before copyFileAttributes runs, because a later write
// would change the modification time again.
constexpr std::size_t kChunk = 4u << 20;  // keepGoing is asked at least this often

// Errors that say copy_file_range cannot serve these two files, such as EXDEV for different file
// systems. Others, such as a full disk, go back to the caller.
bool fallbackErrno(int e) {
    return e == EXDEV || e == ENOSYS || e == EINVAL || e == EOPNOTSUPP || e == EBADF;
}

ssize_t readWriteChunk(int in, int out, std::size_t len) {
    // Kept for the life of the thread, so chunks need no new allocation. It holds 1 MiB, so a
    // request for 4 MiB moves at most 1 MiB, and the caller must go on from the count returned.
    static thread_local std::vector<char> buffer(1u << 20);
    const std::size_t want = std::min(len, buffer.size());
    ssize_t got;
    do {
        got = ::read(in, buffer.data(), want);
    } while (got < 0 && errno == EINTR);
    if (got <= 0)
        return got;
    // A write may be short; all that was read must go out, or the two positions would drift apart.
    for (ssize_t done = 0; done < got;) {
        const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += put;
    }
    return got;
}

// The next stretch of data at or after from: [start, end). False when only a hole is left. A file
// system that cannot tell holes reports the whole rest as data.
bool nextData(int in, off_t from, off_t size, off_t& start, off_t& end) {
    start = ::lseek(in, from, SEEK_DATA);
    if (start < 0) {
        // ENXIO means no data at or after from, so the rest is a hole.
        if (errno == ENXIO)
            return false;
        start = from;
        end = size;
        return from < size;
    }
    // With size 10000 and data at 0 to 4096 and from 8192 on, the first call gives [0, 4096) and
    // the next, from 4096, gives [8192, 10000). An end past size, as in a file that has grown, is
    // cut to size.
    end = ::lseek(in, start, SEEK_HOLE);
    if (end < 0 || end > size)
        end = size;
    return start < end;
}

// Copies in[start, end) to the same offsets of out.
DataCopy copyStretch(int in, int out, off_t start, off_t end, const ChunkCopier& copier,
                     const std::function<bool()>& keepGoing, int& error) {
    // Moving out to the same offset is what skips the hole there: nothing is written to it.
    if (::lseek(in, start, SEEK_SET) != start || ::lseek(out, start, SEEK_SET) != start) {
        error = errno;
        return DataCopy::Failed;
    }
    for (off_t at = start; at < end;) {
        if (!keepGoing())
            return DataCopy::Interrupted;
        // With a copier that takes all it is offered, a stretch of 10 MiB goes in steps of 4, 4
        // and 2 MiB.
        const ssize_t n = copier(in, out, std::min<std::size_t>(kChunk, static_cast<std::size_t>(end - at)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return DataCopy::Failed;
        }
        if (n == 0)
            break;  // the file ended early: the caller's size check tells
        at += n;
    }
    return DataCopy::Done;
}

void copyExtendedAttributes(int in, int out) {
    std::vector<char> names(4096);
    ssize_t length;
    // ERANGE means the buffer is too small, so it grows from 4096 to 16384 and so on. After any
    // other error length is negative and the loop below does not run.
    while ((length = ::flistxattr(in, names.data(), names.size())) < 0 && errno == ERANGE)
        names.resize(names.size() * 4);
    std::vector<char> value(4096);
    for (ssize_t at = 0; at < length;) {
        const char* name = names.data() + at;
        // The names lie one after another, each ended by a zero byte: for "user.a" and "user.b" at
        // goes 0, 7, 14.
        at += static_cast<ssize_t>(std::char_traits<char>::length(name)) + 1;
        ssize_t size;
        while ((size = ::fgetxattr(in, name, value.data(), value.size())) < 0 && errno == ERANGE)
            value.resize(value.size() * 4);
        if (size >= 0)
            ::fsetxattr(out, name, value.data(), static_cast<std::size_t>(size), 0);
    }
}

}  // namespace

ssize_t copyChunk(int in, int out, std::size_t len) {
    // Null offsets make the call use and advance both file positions, as read and write do, so the
    // fallback can take over partway through a file.
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, len, 0);
    if (n >= 0 || !fallbackErrno(errno))
        return n;
    return readWriteChunk(in, out, len);
}

DataCopy copyData(int in, int out, off_t size, const ChunkCopier& copier,
                  const std::function<bool()>& keepGoing, int& error) {
    off_t start = 0, end = 0;
    for (off_t from = 0; from < size && nextData(in, from, size, start, end); from = end) {
        const DataCopy step = copyStretch(in, out, start, end, copier, keepGoing, error);
        if (step != DataCopy::Done)
            return step;
    }
    // Asked once more, so that a stop during the last chunk, or in a file that is all hole, still
    // counts.
    if (!keepGoing())
        return DataCopy::Interrupted;
    // A hole at the end is written by no stretch, so only this gives the copy its full length.
    if (::ftruncate(out, size) != 0) {
        error = errno;
        return DataCopy::Failed;
    }
    return DataCopy::Done;
}

void copyFileAttributes(int in, int out, const struct stat& st) {
    // The owner first: changing it clears set-user-id and set-group-id. Without the right to give
    // a file away, the group alone where this user belongs to it.
    if (::fchown(out, st.st_uid, st.st_gid) != 0)
        (void)::fchown(out, static_cast<uid_t>(-1), st.st_gid);
    // Comes before the mode, because setting a user attribute needs write permission, which a mode
    // such as 0444 would take from an ordinary user.
    copyExtendedAttributes(in, out);
    (void)::fchmod(out, st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    (void)::futimens(out, times);
}

void copyLinkAttributes(int folder, const char* name, const struct stat& st) {
    // Works on the link itself, by folder and name. There is no mode step, since Linux does not
    // use a link's own mode.
    if (::fchownat(folder, name, st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW) != 0)
        (void)::fchownat(folder, name, static_cast<uid_t>(-1), st.st_gid, AT_SYMLINK_NOFOLLOW);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    (void)::utimensat(folder, name, times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace foldrune::fs
