// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "fs/Entries.h"

namespace foldrune::fs {

// Answers questions about paths with POSIX calls and turns a failure into false, an empty
// descriptor or the path unchanged. A path shorter than PATH_MAX goes to the kernel whole; for a
// longer one openFolder walks down piece by piece, and FolderExists and lstatAnyLength build on
// the descriptor it returns. FileExists joins those two: it reads the entry itself first and asks
// where it leads only when it is a link.
bool FolderExists(const std::string& path) {
    if (path.empty())
        return false;
    if (path.size() >= PATH_MAX)
        return openFolder(path, O_PATH).valid();
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

UniqueFd openFolder(const std::string& path, int openFlags) {
    const int lastFlags = openFlags | O_DIRECTORY | O_CLOEXEC;
    if (path.empty() || path.find('\0') != std::string::npos)
        return UniqueFd();
    if (path.size() < PATH_MAX)
        return UniqueFd(::open(path.c_str(), lastFlags));
    UniqueFd folder;
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = path.size();
        // With a PATH_MAX of 4096 the search starts at most 4095 bytes past pos, so a piece is at
        // most 4095 bytes and its closing NUL still fits.
        if (end - pos >= PATH_MAX) {
            // The last separator that keeps the piece short enough; a single name that long
            // names nothing.
            end = path.rfind('/', pos + PATH_MAX - 1);
            if (end == std::string::npos || end <= pos)
                return UniqueFd();
        }
        const std::string piece = path.substr(pos, end - pos);
        pos = end;
        // Separators between pieces: the next piece must stay relative.
        while (pos < path.size() && path[pos] == '/')
            ++pos;
        // O_PATH needs no read permission on the folder, so folders that may only be searched can
        // still be passed through.
        const int flags = pos < path.size() ? (O_PATH | O_DIRECTORY | O_CLOEXEC) : lastFlags;
        // The first piece starts at the working directory, or at "/" when the path is absolute,
        // since openat then ignores base.
        const int base = folder.valid() ? folder.get() : AT_FDCWD;
        folder.reset(::openat(base, piece.empty() ? "." : piece.c_str(), flags));
        if (!folder.valid())
            return folder;
    }
    return folder;
}

bool lstatAnyLength(const std::string& path, struct stat& st) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    if (path.size() < PATH_MAX)
        return ::lstat(path.c_str(), &st) == 0;
    // Too long for one call: the last level is looked at relative to its folder.
    const std::size_t slash = path.find_last_not_of('/') == std::string::npos
                                  ? std::string::npos
                                  : path.rfind('/', path.find_last_not_of('/'));
    if (slash == std::string::npos)
        return false;
    // Trailing separators stay in the name: "/a/b/" splits into "/a/" and "b/", so the system
    // still demands a folder there, as lstat would.
    const std::string name = path.substr(slash + 1);
    const UniqueFd folder = openFolder(path.substr(0, slash + 1), O_PATH);
    return folder.valid() && ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    if (!lstatAnyLength(path, st))
        return false;
    if (!S_ISLNK(st.st_mode))
        return !S_ISDIR(st.st_mode);
    // A link is a file unless it leads to a folder.
    return !FolderExists(path);
}

bool CanListSubfolders(const std::string& path) {
    if (path.empty())
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = canReadFirstEntries(fd);
    ::close(fd);
    return ok;
}

std::string realPath(const std::string& path) {
    // With a null buffer realpath allocates the result by malloc, hence the copy and the free.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string out(resolved);
    std::free(resolved);
    return out;
}

std::string GetExtensionName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Searching only the last level keeps a dot in a folder's name out: "a.b/c" gives "", while
    // ".profile" gives "profile".
    std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    return std::string(last.substr(dot + 1));
}

bool statAt(int dirFd, const char* name, FileInfo& info) {
    bool isFolder = false;
    return statEntry(dirFd, name, info, isFolder);
}

}  // namespace foldrune::fs
