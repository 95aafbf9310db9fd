// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/SourceFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "fs/FileSystem.h"

namespace foldrune {

namespace {

// The immutable and append-only flags of an open file or folder; 0 where they cannot be read.
int inodeFlagsBlocking(int fd) {
    int flags = 0;
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        return 0;
    // The answer is an errno, not the flags: EPERM when either is set, so callers can hand it on
    // as the reason.
    return (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0 ? EPERM : 0;
}

int folderBlocker(const SourceFolder& folder) {
    if (::faccessat(folder.fd.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    // The flags ioctl does not work on an O_PATH descriptor, so "." is opened again for reading.
    // If that fails, the invalid descriptor counts as no known obstacle.
    const fs::UniqueFd readable(::openat(folder.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return inodeFlagsBlocking(readable.get());
}

}  // namespace

std::optional<std::uint64_t> mountOf(int fd) {
    struct statx sx {};
    // statx can succeed on a kernel that does not know the mount id; only the bit in stx_mask
    // shows that the field was filled.
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) != 0 ||
        !(sx.stx_mask & STATX_MNT_ID)) {
        return std::nullopt;
    }
    return sx.stx_mnt_id;
}

std::shared_ptr<const SourceFolder> openSourceFolder(const std::string& path) {
    fs::ItemFolders byPath;
    int error = 0;
    return openSourceFolder(byPath, path, error);
}

std::shared_ptr<const SourceFolder> openSourceFolder(fs::ItemFolders& folders, const std::string& path,
                                                     int& error) {
    auto folder = std::make_shared<SourceFolder>();
    const std::size_t slash = path.rfind('/');
    // "/a/b.txt" gives "/a/", and a bare "b.txt" gives "./".
    folder->path = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    folder->fd = folders.open(path, error);
    if (!folder->fd.valid())
        return nullptr;
    if (::fstat(folder->fd.get(), &folder->st) != 0) {
        error = errno;
        return nullptr;
    }
    folder->mount = mountOf(folder->fd.get());
    // Needs the open descriptor, so it comes last; removalBlocker then reuses the result for each
    // entry.
    folder->removeError = folderBlocker(*folder);
    return folder;
}

int removalBlocker(const SourceFolder& folder, const std::string& name, const struct stat& st) {
    if (folder.removeError != 0)
        return folder.removeError;
    const uid_t me = ::geteuid();
    // In a sticky folder an entry can be removed only by its owner, the folder's owner or root.
    if ((folder.st.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && folder.st.st_uid != me)
        return EPERM;
    if (!S_ISREG(st.st_mode))
        return 0;
    // The entry may have changed since its lstat: O_NOFOLLOW refuses a link and O_NONBLOCK keeps a
    // pipe from blocking the open.
    const fs::UniqueFd file(
        ::openat(folder.fd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return inodeFlagsBlocking(file.get());
}

}  // namespace foldrune
