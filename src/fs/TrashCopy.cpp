// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/TrashCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "fs/SafeCopy.h"

namespace foldrune {

// Copies one item into a trash's files/ folder and removes the original last. copyIntoTrash picks
// a copier by file type, flushes the folder, checks that the name still leads to the same inode
// and only then unlinks it. isEmptyFolder guards the folder case: it stops at the first entry
// other than "." and "..", and a name it cannot open as a folder counts as not empty, so that item
// is refused.
bool isEmptyFolder(int parent, const std::string& name) {
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    bool empty = true;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view n = entry->d_name;
        if (n != "." && n != "..") {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

namespace {

// A regular file: its whole copy under a temporary name, flushed, then given the name. 0 or errno.
int copyFile(int files, const std::string& as, int parent, const std::string& name, const struct stat& st,
             const fs::ChunkCopier& copier) {
    static const std::atomic<bool> kNoStop{false};
    fs::CopyOutcome copied =
        fs::writeTemporaryCopy(parent, name, st, files, kNoStop, copier, fs::CopyFlush::Now);
    switch (copied.kind) {
        case fs::CopyOutcome::Done:
            break;
        case fs::CopyOutcome::InUse:
            return ETXTBSY;
        case fs::CopyOutcome::Changed:
        case fs::CopyOutcome::Stopped:
            return copied.error != 0 ? copied.error : EAGAIN;
        case fs::CopyOutcome::Failed:
            return copied.error != 0 ? copied.error : EIO;
    }
    // RENAME_NOREPLACE fails with EEXIST instead of overwriting an entry that has the name; keep()
    // is reached only once the rename succeeded.
    if (::renameat2(files, copied.copy.name().c_str(), files, as.c_str(), RENAME_NOREPLACE) != 0)
        return errno;
    copied.copy.keep();
    return 0;
}

int copyEmptyFolder(int files, const std::string& as, int parent, const std::string& name,
                    const struct stat& st) {
    if (!isEmptyFolder(parent, name))
        return ENOTEMPTY;
    // Closed to other users until owner and mode are set below; for an st_mode of 040755 the mask
    // 07777 leaves 0755.
    if (::mkdirat(files, as.c_str(), 0700) != 0)
        return errno;
    // Changing the owner usually needs privilege, so a failure falls back to the group alone: uid
    // -1 leaves the owner as it is.
    if (::fchownat(files, as.c_str(), st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW) != 0)
        (void)::fchownat(files, as.c_str(), static_cast<uid_t>(-1), st.st_gid, AT_SYMLINK_NOFOLLOW);
    (void)::fchmodat(files, as.c_str(), st.st_mode & 07777, 0);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    (void)::utimensat(files, as.c_str(), times, AT_SYMLINK_NOFOLLOW);
    return 0;
}

}  // namespace

int copyIntoTrash(int files, const std::string& name, int parent, const std::string& itemName,
                  const struct stat& st, const fs::ChunkCopier& copier) {
    const bool folderItem = S_ISDIR(st.st_mode);
    int error = S_ISREG(st.st_mode)   ? copyFile(files, name, parent, itemName, st, copier)
                : S_ISLNK(st.st_mode) ? fs::copyLinkAs(parent, itemName, st, files, name)
                : folderItem          ? copyEmptyFolder(files, name, parent, itemName, st)
                                      : EINVAL;
    if (error != 0)
        return error;
    ::fsync(files);
    // Only the item that was copied goes, and only once its copy is on disk.
    struct stat now {};
    if (::fstatat(parent, itemName.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != st.st_dev ||
        now.st_ino != st.st_ino) {
        error = EAGAIN;
    } else if (::unlinkat(parent, itemName.c_str(), folderItem ? AT_REMOVEDIR : 0) != 0) {
        // A folder that gained an entry since the emptiness check ends here with ENOTEMPTY,
        // because AT_REMOVEDIR removes empty folders only.
        error = errno;
    }
    // The item stayed, so its copy is taken back out; error already holds the reason, which this
    // call's errno cannot replace.
    if (error != 0)
        ::unlinkat(files, name.c_str(), folderItem ? AT_REMOVEDIR : 0);
    return error;
}

}  // namespace foldrune
