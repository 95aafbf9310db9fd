// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/ItemFolders.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "fs/ErrorText.h"
#include "fs/FileSystem.h"
#include "fs/Logging.h"
#include "fs/Paths.h"

namespace foldrune::fs {

namespace {

// Reaches scanned items again from an open root folder instead of by their full path. ItemFolders
// picks the root for an item, rootFd opens it once and compares it with the identity kept in
// ScanRoot, and openBeneath walks the rest with openat2 or, where that is refused, through
// openLevelByLevel. The flag gOpenat2 carries that choice for the whole process. folderOf keeps
// its last answer, and realPathOfLast describes that same folder, so it is called after folderOf.
// These descriptors are O_PATH handles: they serve as a base for further calls, not for reading a
// listing.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Cleared once the kernel answers that it has no openat2; tests clear it to try the other way.
std::atomic<bool> gOpenat2{true};

// The part of a path up to and including its last "/"; empty when it has none.
std::string_view folderPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// openat2 as one call: -1 with errno, and errno ENOSYS also where the kernel refuses the call.
int openat2Beneath(int root, const std::string& below) {
    // Zeroed because the kernel rejects a nonzero mode when nothing is to be created.
    struct open_how how {};
    how.flags = kFolderFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
    // EAGAIN can come from a rename or mount racing with the lookup, so it is worth another try;
    // the limit keeps steady renaming elsewhere from holding the caller here.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const long fd = ::syscall(SYS_openat2, root, below.c_str(), &how, sizeof how);
        if (fd >= 0)
            return static_cast<int>(fd);
        if (errno != EAGAIN && errno != EINTR)
            return -1;
    }
    return -1;
}

UniqueFd openLevelByLevel(int root, std::string_view below, int& error) {
    UniqueFd current(::openat(root, ".", kFolderFlags));
    std::size_t start = 0;
    while (current.valid() && start < below.size()) {
        std::size_t end = below.find('/', start);
        if (end == std::string_view::npos)
            end = below.size();
        const std::string level(below.substr(start, end - start));
        // Steps over the separator, so "a//b/" yields "a", "" and "b", and the empty level is
        // skipped below.
        start = end + 1;
        if (level.empty() || level == ".")
            continue;
        // Refused even where it would stay under root, as in "a/../b", because this walk does not
        // track how deep it is.
        if (level == "..") {
            error = EXDEV;
            return UniqueFd();
        }
        UniqueFd next(::openat(current.get(), level.c_str(), kFolderFlags | O_NOFOLLOW));
        struct stat st {};
        // A link on the way answers ELOOP, as openat2 does, so both ways tell a changed path alike.
        if (!next.valid()) {
            // Saved first, since the fstatat below may overwrite errno.
            error = errno;
            if (error == ENOTDIR && ::fstatat(current.get(), level.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode))
                error = ELOOP;
            return UniqueFd();
        }
        // O_PATH with O_NOFOLLOW may hand back the link itself.
        if (::fstat(next.get(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            error = S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
            return UniqueFd();
        }
        current = std::move(next);
    }
    // Failures further down have returned already, so current is empty here only when root itself
    // could not be opened.
    if (!current.valid())
        error = errno;
    return current;
}

}  // namespace

void allowOpenat2(bool allowed) {
    gOpenat2.store(allowed);
}

std::string realPathOf(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string buf(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size());
        if (n < 0)
            return {};
        // readlink cuts a long target without saying so and adds no NUL; only a result shorter
        // than the buffer is known to be complete.
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            break;
        }
        buf.resize(buf.size() * 2);
    }
    // The kernel appends this to the path of a removed folder, which then names nothing usable.
    constexpr std::string_view kDeleted = " (deleted)";
    if (buf.empty() || buf.front() != '/' || std::string_view(buf).ends_with(kDeleted))
        return {};
    return buf;
}

ScanRoot ScanRoot::of(std::string_view path) {
    ScanRoot root = unchecked(path);
    struct stat st {};
    const UniqueFd fd = openFolder(root.path, O_PATH);
    // If either step fails, known stays false and rootFd later accepts whatever folder stands at
    // the path.
    if (fd.valid() && ::fstat(fd.get(), &st) == 0) {
        root.device = st.st_dev;
        root.inode = st.st_ino;
        root.known = true;
    }
    return root;
}

ScanRoot ScanRoot::unchecked(std::string_view path) {
    ScanRoot root;
    root.path = withTrailingSlash(path);
    return root;
}

UniqueFd openBeneath(int root, std::string_view below, int& error) {
    error = 0;
    if (gOpenat2.load(std::memory_order_relaxed)) {
        // An empty path would fail with ENOENT; "." opens root itself.
        const std::string relative = below.empty() ? std::string(".") : std::string(below);
        const int fd = openat2Beneath(root, relative);
        if (fd >= 0)
            return UniqueFd(fd);
        if (errno == ENOSYS || errno == EPERM) {
            // No openat2 here (an old kernel, or a filter that refuses it): said once per process.
            const int refusal = errno;
            // exchange returns the old value, so of several threads refused at once only one logs.
            if (gOpenat2.exchange(false))
                qCDebug(lcFs, "openat2 refused (%s): reaching the items of scans level by level from now on",
                        errorText(refusal).c_str());
        } else if (errno != ENAMETOOLONG) {
            // A final answer, such as ELOOP or ENOENT. ENAMETOOLONG instead goes on to the walk by
            // levels, which hands over one name at a time, and leaves openat2 on for other paths.
            error = errno;
            return UniqueFd();
        }
    }
    return openLevelByLevel(root, below, error);
}

ItemFolders::ItemFolders(std::vector<ScanRoot> roots) {
    for (ScanRoot& root : roots) {
        if (!root.path.empty())
            roots_.push_back(Root{std::move(root), UniqueFd(), 0, false});
    }
    // Longest first lets open take the first match: with roots "/d/" and "/d/p/", the item
    // "/d/p/x" belongs to "/d/p/".
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const Root& a, const Root& b) { return a.root.path.size() > b.root.path.size(); });
}

int ItemFolders::rootFd(Root& root) {
    if (!root.opened) {
        // Set before the attempt, so a root that failed is not tried again and later items under
        // it get the same error.
        root.opened = true;
        root.fd = openFolder(root.root.path, O_PATH);
        struct stat st {};
        if (!root.fd.valid()) {
            root.error = errno;
        } else if (root.root.known && (::fstat(root.fd.get(), &st) != 0 || st.st_dev != root.root.device ||
                                       st.st_ino != root.root.inode)) {
            root.fd.reset();
            root.error = ESTALE;
        }
    }
    return root.fd.get();
}

UniqueFd ItemFolders::open(std::string_view path, int& error) {
    error = 0;
    const std::string_view folder = folderPart(path);
    for (Root& root : roots_) {
        // Both sides end in "/", so whole levels are compared: the root "/d/p/" does not match the
        // folder "/d/pq/".
        if (!folder.starts_with(root.root.path))
            continue;
        const int fd = rootFd(root);
        if (fd < 0) {
            // There is no falling back to openFolder here, as that would follow links for an item
            // that belongs to a root.
            error = root.error;
            return UniqueFd();
        }
        return openBeneath(fd, folder.substr(root.root.path.size()), error);
    }
    UniqueFd fd = openFolder(folder.empty() ? std::string("./") : std::string(folder), O_PATH);
    if (!fd.valid())
        error = errno;
    return fd;
}

int ItemFolders::folderOf(std::string_view path, int& error) {
    const std::string_view folder = folderPart(path);
    // haveLast_ is needed because lastFolder_ starts out empty, which equals the folder part of a
    // bare name. A failure is kept like a success, and the descriptor handed out stays owned by
    // this object.
    if (!haveLast_ || folder != lastFolder_) {
        lastFolder_.assign(folder);
        lastFd_ = open(path, lastError_);
        haveLast_ = true;
        realKnown_ = false;
    }
    error = lastError_;
    return lastFd_.get();
}

const std::string& ItemFolders::realPathOfLast() {
    // Worked out on first request and kept, an empty answer included, until folderOf moves to
    // another folder.
    if (!realKnown_) {
        realKnown_ = true;
        lastReal_ = lastFd_.valid() ? realPathOf(lastFd_.get()) : std::string();
    }
    return lastReal_;
}

// A path ending in "/" gives an empty name, matching open, which takes all of "a/b/" as the
// folder.
std::string_view ItemFolders::nameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace foldrune::fs
