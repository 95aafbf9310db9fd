// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/TrashCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "fs/FileCopy.h"
#include "fs/SourceWatch.h"
#include "fs/UniqueFd.h"

namespace foldrune {

namespace {

std::string temporaryName() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = ".foldrune-";
    for (int i = 0; i < 6; ++i)
        name += kChars[engine() % (sizeof kChars - 1)];
    return name;
}

}  // namespace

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
int copyFile(int files, const std::string& as, int parent, const std::string& name, const struct stat& st) {
    fs::UniqueFd in(
        ::openat(parent, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!in.valid() || ::fstat(in.get(), &opened) != 0)
        return errno;
    if (!S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
        return EAGAIN;
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
    const fs::SourceWatch watch(std::move(in), opened);
    if (watch.lease() == fs::SourceWatch::Lease::InUse)
        return ETXTBSY;
    std::string temp;
    fs::UniqueFd out;
    for (int attempt = 0; attempt < 100 && !out.valid(); ++attempt) {
        temp = temporaryName();
        out.reset(::openat(files, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.valid() && errno != EEXIST)
            return errno;
    }
    if (!out.valid())
        return EEXIST;
    int error = 0;
    const fs::DataCopy copied = fs::copyData(
        watch.fd(), out.get(), opened.st_size, fs::copyChunk, [&] { return watch.unchanged(); }, error);
    if (copied == fs::DataCopy::Done) {
        fs::copyFileAttributes(watch.fd(), out.get(), opened);
        if (::fsync(out.get()) != 0 || !out.close())
            error = errno;
        else if (!watch.unchanged())
            error = EAGAIN;
        else if (::renameat2(files, temp.c_str(), files, as.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        else
            error = errno;
    } else if (copied == fs::DataCopy::Interrupted) {
        error = EAGAIN;
    }
    ::unlinkat(files, temp.c_str(), 0);
    return error != 0 ? error : EIO;
}

int copyLink(int files, const std::string& as, int parent, const std::string& name, const struct stat& st) {
    std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const ssize_t len = ::readlinkat(parent, name.c_str(), target.data(), target.size());
    if (len < 0 || static_cast<std::size_t>(len) >= target.size())
        return len < 0 ? errno : EAGAIN;
    target.resize(static_cast<std::size_t>(len));
    if (::symlinkat(target.c_str(), files, as.c_str()) != 0)
        return errno;
    fs::copyLinkAttributes(files, as.c_str(), st);
    return 0;
}

int copyEmptyFolder(int files, const std::string& as, int parent, const std::string& name,
                    const struct stat& st) {
    if (!isEmptyFolder(parent, name))
        return ENOTEMPTY;
    if (::mkdirat(files, as.c_str(), 0700) != 0)
        return errno;
    if (::fchownat(files, as.c_str(), st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW) != 0)
        (void)::fchownat(files, as.c_str(), static_cast<uid_t>(-1), st.st_gid, AT_SYMLINK_NOFOLLOW);
    (void)::fchmodat(files, as.c_str(), st.st_mode & 07777, 0);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    (void)::utimensat(files, as.c_str(), times, AT_SYMLINK_NOFOLLOW);
    return 0;
}

}  // namespace

int copyIntoTrash(int files, const std::string& name, int parent, const std::string& itemName,
                  const struct stat& st) {
    const bool folderItem = S_ISDIR(st.st_mode);
    int error = S_ISREG(st.st_mode)   ? copyFile(files, name, parent, itemName, st)
                : S_ISLNK(st.st_mode) ? copyLink(files, name, parent, itemName, st)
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
        error = errno;
    }
    if (error != 0)
        ::unlinkat(files, name.c_str(), folderItem ? AT_REMOVEDIR : 0);
    return error;
}

}  // namespace foldrune
