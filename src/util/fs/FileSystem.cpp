/*
 * Answers questions about paths without shared state; a failed system call counts as a no, except
 * that a link whose target cannot be reached still counts as a file.
 */
#include "util/fs/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/fs/DirListing.h"

namespace foldrune::fs {

// Follows links, so a link to a folder counts as a folder.
bool FolderExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return false;
    // Devices, sockets and pipes count as files too.
    if (!S_ISLNK(st.st_mode))
        return !S_ISDIR(st.st_mode);
    // A link is a file unless it leads to a folder.
    return ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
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

// "a/b.tar.gz" gives "gz" and ".profile" gives "profile"; "a.d/b" gives nothing, as only the last
// component is searched.
std::string GetExtensionName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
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
