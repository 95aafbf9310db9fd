// SPDX-License-Identifier: GPL-3.0-or-later
#include "duplicates/ContentHash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "fs/UniqueFd.h"

#include <xxhash.h>

namespace foldrune {

namespace {

// Hashes file contents with XXH3-128 and compares two files byte by byte, reading in pieces of up
// to 1 MiB. Both HashReader methods open the path through openListed, which holds the open
// descriptor against the identity taken at listing time, and they write their hash out only when
// they return Done. partialHash reads fixed positions with pread while fullHash streams from the
// start, and the two share the reader's buffer and its running byte count. sameBytes stands apart:
// it has its own buffers and takes no identity.
constexpr std::size_t kReadBytes = 1024 * 1024;

// O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so a link put
// in a listed file's place is not read through. Links higher up in the path are still followed.
fs::UniqueFd openForReading(const std::string& path) {
    return fs::UniqueFd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
}

// Opens the file and checks that it is still the regular file the search listed.
HashResult openListed(const std::string& path, const FileIdentity& id, fs::UniqueFd& fd) {
    fd = openForReading(path);
    if (!fd)
        return HashResult::Unreadable;
    struct stat st {};
    // The check is made on the open descriptor, not on the path, so the file that passes is the
    // one the later reads use even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0)
        return HashResult::Unreadable;
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_dev) != id.device ||
        static_cast<std::uint64_t>(st.st_ino) != id.inode ||
        static_cast<std::uint64_t>(st.st_size) != id.size)
        return HashResult::Changed;
    return HashResult::Done;
}

// Reads up to n bytes at offset, retrying short reads; answers the bytes read, -1 on an error.
ssize_t readAt(int fd, unsigned char* into, std::size_t n, off_t offset) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, into + got, n - got, offset + static_cast<off_t>(got));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // End of file comes back as a count below n, not as an error; callers compare the count
        // with what they asked for.
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

Hash128 digestOf(XXH3_state_t& state) {
    const XXH128_hash_t h = XXH3_128bits_digest(&state);
    return Hash128{h.low64, h.high64};
}

struct StateDeleter {
    void operator()(XXH3_state_t* s) const { XXH3_freeState(s); }
};

}  // namespace

HashReader::HashReader() : buffer_(kReadBytes) {}

HashResult HashReader::partialHash(const std::string& path, const FileIdentity& id, Hash128& out) {
    fs::UniqueFd fd;
    if (const HashResult r = openListed(path, id, fd); r != HashResult::Done)
        return r;
    const std::uint64_t size = id.size;
    std::size_t want = 0;
    ssize_t got = 0;
    if (partialCoversAll(size)) {
        want = static_cast<std::size_t>(size);
        got = readAt(fd.get(), buffer_.data(), want, 0);
    } else {
        want = 2 * kEdgeBytes;
        got = readAt(fd.get(), buffer_.data(), kEdgeBytes, 0);
        if (got == static_cast<ssize_t>(kEdgeBytes)) {
            // For 40,000 bytes the head is bytes 0 to 16,383 and the tail starts at 40,000 -
            // 16,384 = 23,616. This branch has only sizes above 32,768, so the subtraction cannot
            // wrap and the two pieces do not overlap.
            const ssize_t tail = readAt(fd.get(), buffer_.data() + kEdgeBytes, kEdgeBytes,
                                        static_cast<off_t>(size - kEdgeBytes));
            got = tail < 0 ? -1 : got + tail;
        }
    }
    if (got < 0)
        return HashResult::Unreadable;
    bytesRead_ += static_cast<std::uint64_t>(got);
    // A short head or tail means the file shrank after the fstat, so the buffer is not filled as
    // expected and no hash is made of it.
    if (static_cast<std::size_t>(got) != want)
        return HashResult::Changed;
    const XXH128_hash_t h = XXH3_128bits(buffer_.data(), want);
    out = Hash128{h.low64, h.high64};
    return HashResult::Done;
}

HashResult HashReader::fullHash(const std::string& path, const FileIdentity& id,
                                const std::atomic<bool>& stop, Hash128& out) {
    fs::UniqueFd fd;
    if (const HashResult r = openListed(path, id, fd); r != HashResult::Done)
        return r;
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    std::unique_ptr<XXH3_state_t, StateDeleter> state(XXH3_createState());
    XXH3_128bits_reset(state.get());
    std::uint64_t total = 0;
    for (;;) {
        if (stop.load(std::memory_order_relaxed))
            return HashResult::Stopped;
        const ssize_t r = ::read(fd.get(), buffer_.data(), buffer_.size());
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return HashResult::Unreadable;
        }
        if (r == 0)
            break;
        XXH3_128bits_update(state.get(), buffer_.data(), static_cast<std::size_t>(r));
        total += static_cast<std::uint64_t>(r);
        bytesRead_ += static_cast<std::uint64_t>(r);
    }
    // The size was right at the open, but the file may have grown or shrunk during the reads; a
    // digest of another length must not be stored under the listed stamp.
    if (total != id.size)
        return HashResult::Changed;
    out = digestOf(*state);
    return HashResult::Done;
}

bool sameBytes(const std::string& a, const std::string& b, const std::atomic<bool>& stop) {
    const fs::UniqueFd fa = openForReading(a);
    const fs::UniqueFd fb = openForReading(b);
    struct stat sa {
    }, sb{};
    if (!fa || !fb || ::fstat(fa.get(), &sa) != 0 || ::fstat(fb.get(), &sb) != 0)
        return false;
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size)
        return false;
    ::posix_fadvise(fa.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    ::posix_fadvise(fb.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<unsigned char> bufA(kReadBytes), bufB(kReadBytes);
    off_t offset = 0;
    for (;;) {
        if (stop.load(std::memory_order_relaxed))
            return false;
        const ssize_t ra = readAt(fa.get(), bufA.data(), bufA.size(), offset);
        const ssize_t rb = readAt(fb.get(), bufB.data(), bufB.size(), offset);
        // readAt stops short only at end of file, so unequal counts mean that one file ended
        // earlier; a failed read of b gives -1 and lands here too.
        if (ra < 0 || ra != rb)
            return false;
        // Both files ended together. The offset must also match the size seen at the start, so a
        // pair that grew or shrank during the comparison is not called equal.
        if (ra == 0)
            return offset == sa.st_size;
        if (std::memcmp(bufA.data(), bufB.data(), static_cast<std::size_t>(ra)) != 0)
            return false;
        offset += ra;
    }
}

}  // namespace foldrune
