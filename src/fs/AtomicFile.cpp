// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fs/UniqueFd.h"

namespace foldrune {

namespace {

// Replaces a file by writing a temporary one in the same folder, flushing it and renaming it over
// the target, and clears away temporaries left by a killed process. Both entry points resolve a
// link first, so they work in the folder of the real file. createTemporary and isTemporaryName
// must agree on the name pattern, or leftovers would no longer be recognised. The helpers report
// failures through errno, so no other call may come between a failing helper and the reading of
// errno.
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string describe(const std::string& path, int err) {
    return path + ": " + std::strerror(err);
}

// "conf" gives ".", "/conf" gives "/", and "/etc/conf" gives "/etc".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    // Without a slash rfind answers npos, and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

// The file a replace writes: a link is followed, so the file it names is the one replaced. A
// link whose target is missing answers "" with errno ENOENT.
std::string replaceTarget(const std::string& path) {
    struct stat st {};
    // A path that does not exist yet comes back unchanged, which lets a replace create a new file.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
        errno = ENOENT;
        return {};
    }
    std::string target = real;
    std::free(real);
    return target;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal came before any byte was written, so the same bytes are offered again.
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part of the bytes: if 4 of 10 are written, the next round offers
        // the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Creates a new file beside target under a name no one uses; answers its descriptor and name.
fs::UniqueFd createTemporary(const std::string& target, std::string& tempPath) {
    // Shared by all threads, so two calls at once in this process never draw the same number; the
    // process id keeps processes apart.
    static std::atomic<unsigned> counter{0};
    // For "/etc/app.conf" in process 42 the first name is "/etc/.app.conf.42-0.tmp".
    const std::string prefix =
        folderOf(target) + "/." + nameOf(target) + "." + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = prefix + std::to_string(counter.fetch_add(1)) + std::string(kTemporarySuffix);
        // O_EXCL makes the open fail on a name already present instead of opening that file. Only
        // that case is tried again with the next number; another number would not help against an
        // error such as a missing folder.
        fs::UniqueFd fd(::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.valid() || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return fs::UniqueFd();
}

// The rename itself is kept in the folder, so it is sure to survive a power cut only once the
// folder is flushed. The file is already replaced by then, so a failure here is not reported.
void syncFolder(const std::string& folder) {
    const fs::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether name is one of createTemporary's names for a file called base.
bool isTemporaryName(std::string_view name, const std::string& base) {
    const std::string prefix = "." + base + ".";
    if (!name.starts_with(prefix) || !name.ends_with(kTemporarySuffix))
        return false;
    // For the base "app.conf", ".app.conf.42-0.tmp" leaves "42-0". In ".app.conf.tmp" one dot
    // belongs to both prefix and suffix, so the length wraps to a huge value; substr cuts it to
    // the end, and the "tmp" left has no dash and is turned down.
    name = name.substr(prefix.size(), name.size() - prefix.size() - kTemporarySuffix.size());
    const std::size_t dash = name.find('-');
    return dash != std::string_view::npos && allDigits(name.substr(0, dash)) &&
           allDigits(name.substr(dash + 1));
}

}  // namespace

FileReplaceResult replaceFileAtomically(const std::string& path, std::string_view bytes) {
    FileReplaceResult result;
    const std::string target = replaceTarget(path);
    if (target.empty()) {
        result.error = describe(path, errno);
        return result;
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        result.error = describe(target, EISDIR);
        return result;
    }
    // The rename below would replace a file the user made read-only; honour its mode instead.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        result.error = describe(target, errno);
        return result;
    }

    std::string tempPath;
    fs::UniqueFd fd = createTemporary(target, tempPath);
    if (!fd.valid()) {
        result.error = describe(target, errno);
        return result;
    }
    int err = 0;
    // Keeps the first failure, since later steps may fail only as its result. EIO stands in where
    // errno is 0, so a failed step never leaves err at 0.
    const auto check = [&err](bool good) {
        if (!good && err == 0)
            err = errno != 0 ? errno : EIO;
    };
    check(writeAll(fd.get(), bytes));
    // The temporary was created with 0666 less the umask, so the old mode is put back here. It
    // comes after the write, because writing can clear the set-user-id and set-group-id bits, and
    // before the flush.
    if (err == 0 && exists)
        ::fchmod(fd.get(), old.st_mode & 07777);
    // Flushed before the rename; otherwise a crash could leave the target's name on a file whose
    // bytes never reached the disk.
    if (err == 0)
        check(::fsync(fd.get()) == 0);
    // Closed whatever happened before, and checked because some file systems report a write error
    // only here.
    check(fd.close());
    if (err == 0)
        check(::rename(tempPath.c_str(), target.c_str()) == 0);
    // The rename is the last step that can set err, so on a failure the target is still the old
    // file and the temporary still has its own name.
    if (err != 0) {
        ::unlink(tempPath.c_str());
        result.error = describe(target, err);
        return result;
    }
    syncFolder(folderOf(target));
    result.replaced = true;
    return result;
}

std::size_t removeStaleTemporaries(const std::string& path) {
    std::string target = replaceTarget(path);
    // For a link whose target is missing, the search falls back to the link's own folder and name.
    if (target.empty())
        target = path;
    const std::string base = nameOf(target);
    fs::UniqueFd folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return 0;
    // The listing gets its own descriptor; the folder's stays for the removals.
    DIR* listing = ::fdopendir(::dup(folder.get()));
    if (!listing)
        return 0;
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name, base))
            continue;
        // The check and the removal both go through the folder's descriptor, so they act on the
        // folder that was listed even if its path is renamed meanwhile.
        struct stat st {};
        if (::fstatat(folder.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            ::unlinkat(folder.get(), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

}  // namespace foldrune
