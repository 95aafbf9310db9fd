#include "util/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "util/HomeFolder.h"
#include "util/fs/UniqueFd.h"

namespace foldrune {

namespace {

constexpr std::size_t kNameMax = 255;
constexpr std::string_view kInfoSuffix = ".trashinfo";
constexpr int kMaxNameTries = 10000;

// A trash folder ready for use: its files/ and info/ folders open, and how its .trashinfo files
// write the original location (absolute for the home trash, relative to the top folder else).
struct TrashFolder {
    fs::UniqueFd files;
    fs::UniqueFd info;
    std::string topdir;  // empty for the home trash
};

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path != "/")
        path += '/';
    path += name;
    return path;
}

// Opens (creating when missing) a subfolder of an open folder, refusing a link in its place.
fs::UniqueFd openSubfolder(int parent, const char* name) {
    ::mkdirat(parent, name, 0700);
    return fs::UniqueFd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Completes a trash folder from its open root: files/ and info/ must lie on the item's device.
std::optional<TrashFolder> openTrash(fs::UniqueFd root, dev_t device, std::string topdir) {
    if (!root.valid())
        return std::nullopt;
    TrashFolder trash{openSubfolder(root.get(), "files"), openSubfolder(root.get(), "info"),
                      std::move(topdir)};
    struct stat files {
    }, info{};
    if (!trash.files.valid() || !trash.info.valid() || ::fstat(trash.files.get(), &files) != 0 ||
        ::fstat(trash.info.get(), &info) != 0 || files.st_dev != device) {
        return std::nullopt;
    }
    return trash;
}

// A trash root at the top of a file system must be a real folder of ours, not a link.
fs::UniqueFd openOwnTrashRoot(int parent, const char* name) {
    fs::UniqueFd root = openSubfolder(parent, name);
    struct stat st {};
    if (!root.valid() || ::fstat(root.get(), &st) != 0 || st.st_uid != ::getuid())
        return fs::UniqueFd();
    return root;
}

// The device the home trash is (or would be) on: that of its nearest existing folder.
std::optional<dev_t> homeTrashDevice() {
    const std::string home = dataHomeFolder();
    if (home.empty())
        return std::nullopt;
    std::string probe = home + "/Trash";
    struct stat st {};
    while (::stat(probe.c_str(), &st) != 0) {
        if (probe == "/")
            return std::nullopt;
        probe = folderOf(probe);
    }
    return st.st_dev;
}

std::optional<TrashFolder> homeTrash(dev_t device) {
    const std::string home = dataHomeFolder();
    for (std::size_t i = 1; i <= home.size(); ++i) {
        if (i == home.size() || home[i] == '/')
            ::mkdir(home.substr(0, i).c_str(), 0700);
    }
    fs::UniqueFd dataFd(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dataFd.valid())
        return std::nullopt;
    // The user's own Trash may be a link to a folder elsewhere; its device is checked below.
    ::mkdirat(dataFd.get(), "Trash", 0700);
    return openTrash(fs::UniqueFd(::openat(dataFd.get(), "Trash", O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
                     device, {});
}

// The highest folder above (and including) folder that is still on the same device.
std::string topFolderOf(std::string folder, dev_t device) {
    while (folder != "/") {
        const std::string parent = folderOf(folder);
        struct stat st {};
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device)
            break;
        folder = parent;
    }
    return folder;
}

std::optional<TrashFolder> topTrash(const std::string& realParent, dev_t device) {
    const std::string topdir = topFolderOf(realParent, device);
    fs::UniqueFd top(::open(topdir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid())
        return std::nullopt;
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    if (::fstatat(top.get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX)) {
        fs::UniqueFd sharedFd(::openat(top.get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sharedFd.valid()) {
            if (auto trash = openTrash(openOwnTrashRoot(sharedFd.get(), uid.c_str()), device, topdir)) {
                return trash;
            }
        }
    }
    return openTrash(openOwnTrashRoot(top.get(), (".Trash-" + uid).c_str()), device, topdir);
}

std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

// The name's first bytes, short enough that a numbered .trashinfo name still fits, never cut
// inside a UTF-8 character.
std::string trashBaseName(const std::string& name) {
    const std::size_t max = kNameMax - kInfoSuffix.size() - 6;  // room for ".10000"
    if (name.size() <= max)
        return name;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

bool writeInfo(int fd, const std::string& content) {
    std::string_view rest = content;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Renames without replacing anything; where the file system lacks that, the caller has already
// made sure the name is free.
bool renameNoReplace(const std::string& from, int toFolder, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return ::renameat(AT_FDCWD, from.c_str(), toFolder, to.c_str()) == 0;
}

// Writes the item's .trashinfo under a free name (created exclusively), then renames the item into
// files/ under the same name; when the rename fails the .trashinfo is removed again.
bool moveIntoTrash(const TrashFolder& trash, const std::string& item, const std::string& original) {
    std::string location = original;
    if (!trash.topdir.empty())
        location = original.substr(trash.topdir == "/" ? 1 : trash.topdir.size() + 1);
    const std::string content =
        "[Trash Info]\nPath=" + trashInfoPathValue(location) + "\nDeletionDate=" + deletionDate() + "\n";
    const std::string base = trashBaseName(original.substr(original.rfind('/') + 1));
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        const std::string infoName = name + std::string(kInfoSuffix);
        fs::UniqueFd info(::openat(trash.info.get(), infoName.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!info.valid()) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        struct stat taken {};
        const bool nameTaken = ::fstatat(trash.files.get(), name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0;
        const bool written = !nameTaken && writeInfo(info.get(), content) && info.close();
        if (written && renameNoReplace(item, trash.files.get(), name))
            return true;
        const int err = errno;
        ::unlinkat(trash.info.get(), infoName.c_str(), 0);
        if (!nameTaken && err != EEXIST)
            return false;
    }
    return false;
}

}  // namespace

std::string trashInfoPathValue(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

bool DeleteToRecycleBin(const std::string& path) {
    if (path.empty())
        return false;
    std::string item = path;
    if (item[0] != '/') {
        std::vector<char> cwd(4096);
        if (!::getcwd(cwd.data(), cwd.size()))
            return false;
        item = join(cwd.data(), item);
    }
    while (item.size() > 1 && item.back() == '/')
        item.pop_back();
    const std::string name = item.substr(item.rfind('/') + 1);
    if (name.empty() || name == "." || name == ".." || item.find('\0') != std::string::npos)
        return false;

    struct stat st {};
    if (::lstat(item.c_str(), &st) != 0)
        return false;
    char* real = ::realpath(folderOf(item).c_str(), nullptr);
    if (!real)
        return false;
    const std::string realParent = real;
    std::free(real);
    struct stat parent {};
    // A mount point cannot be renamed away from its file system.
    if (::stat(realParent.c_str(), &parent) != 0 || parent.st_dev != st.st_dev)
        return false;

    // An item on the home trash's file system goes there or nowhere; others to their own top.
    const std::optional<TrashFolder> trash =
        homeTrashDevice() == st.st_dev ? homeTrash(st.st_dev) : topTrash(realParent, st.st_dev);
    return trash && moveIntoTrash(*trash, item, join(realParent, name));
}

}  // namespace foldrune
