// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/Trash.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "fs/ErrorText.h"
#include "fs/HomeFolder.h"
#include "fs/ItemFolders.h"
#include "fs/Logging.h"
#include "fs/Paths.h"
#include "fs/TrashCopy.h"
#include "fs/UniqueFd.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

constexpr std::size_t kNameMax = 255;
constexpr std::string_view kInfoSuffix = ".trashinfo";
constexpr int kMaxNameTries = 1000;  // a name free on the first or second try but for bad luck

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

// Completes a trash folder from its open root: files/ and info/ must lie on the item's device,
// where one is given.
std::optional<TrashFolder> openTrash(fs::UniqueFd root, std::optional<dev_t> device, std::string topdir) {
    if (!root.valid())
        return std::nullopt;
    TrashFolder trash{openSubfolder(root.get(), "files"), openSubfolder(root.get(), "info"),
                      std::move(topdir)};
    struct stat files {
    }, info{};
    if (!trash.files.valid() || !trash.info.valid() || ::fstat(trash.files.get(), &files) != 0 ||
        ::fstat(trash.info.get(), &info) != 0 || (device && files.st_dev != *device)) {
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

std::optional<TrashFolder> homeTrash(std::optional<dev_t> device) {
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

// Why the shared trash folder topdir/.Trash (its lstat in shared) cannot hold a trash of ours, in
// words for the log; nullptr when it can: a real folder with the sticky bit.
const char* sharedTrashRefusal(int top, struct stat& shared) {
    if (::fstatat(top, ".Trash", &shared, AT_SYMLINK_NOFOLLOW) != 0)
        return "there is none";
    if (S_ISLNK(shared.st_mode))
        return "it is a link";
    if (!S_ISDIR(shared.st_mode))
        return "it is not a folder";
    if (!(shared.st_mode & S_ISVTX))
        return "it is not sticky";
    return nullptr;
}

std::optional<TrashFolder> topTrash(const std::string& realParent, dev_t device) {
    const std::string topdir = topFolderOf(realParent, device);
    fs::UniqueFd top(::open(topdir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid()) {
        qCDebug(lcTrash, "top folder %s cannot be opened: %s", topdir.c_str(), fs::errorText(errno).c_str());
        return std::nullopt;
    }
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    const char* refused = sharedTrashRefusal(top.get(), shared);
    if (!refused) {
        fs::UniqueFd sharedFd(::openat(top.get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sharedFd.valid()) {
            if (auto trash = openTrash(openOwnTrashRoot(sharedFd.get(), uid.c_str()), device, topdir)) {
                qCDebug(lcTrash, "using the shared trash %s/.Trash/%s", topdir.c_str(), uid.c_str());
                return trash;
            }
        }
        refused = "its folder of ours cannot be made or opened, or is not ours";
    }
    qCDebug(lcTrash, "not using %s/.Trash: %s", topdir.c_str(), refused);
    auto own = openTrash(openOwnTrashRoot(top.get(), (".Trash-" + uid).c_str()), device, topdir);
    if (own)
        qCDebug(lcTrash, "using the trash %s/.Trash-%s", topdir.c_str(), uid.c_str());
    else
        qCDebug(lcTrash, "%s/.Trash-%s cannot be made or opened, or is not ours", topdir.c_str(),
                uid.c_str());
    return own;
}

std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

// The name's first bytes, short enough that a name with a suffix (kSuffixBytes) still fits with
// ".trashinfo", never cut inside a UTF-8 character.
constexpr std::size_t kSuffixBytes = 9;  // "." and eight hex digits

std::string trashBaseName(const std::string& name) {
    const std::size_t max = kNameMax - kInfoSuffix.size() - kSuffixBytes;
    if (name.size() <= max)
        return name;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// The name an item takes in the trash at its attempt-th try: its own name first, then the name with
// a random suffix, so that a free name is found in a try or two however many items of that name
// the trash holds already.
std::string trashName(const std::string& base, int attempt) {
    if (attempt == 0)
        return base;
    static thread_local std::mt19937 random{std::random_device{}()};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    return base + suffix;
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
bool renameNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return ::renameat(fromFolder, from.c_str(), toFolder, to.c_str()) == 0;
}

// What moves an item into files/ under the name reserved for it: 0 or an errno.
using PutInFiles = std::function<int(int files, const std::string& name)>;

// Writes the item's .trashinfo under a free name (created exclusively), then puts the item into
// files/ under the same name with put; when that fails the .trashinfo is removed again. 0 or an
// errno.
int intoTrash(const TrashFolder& trash, const std::string& original, const PutInFiles& put) {
    std::string location = original;
    if (!trash.topdir.empty())
        location = original.substr(trash.topdir == "/" ? 1 : trash.topdir.size() + 1);
    const std::string content =
        "[Trash Info]\nPath=" + trashInfoPathValue(location) + "\nDeletionDate=" + deletionDate() + "\n";
    const std::string base = trashBaseName(original.substr(original.rfind('/') + 1));
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        const std::string name = trashName(base, attempt);
        const std::string infoName = name + std::string(kInfoSuffix);
        fs::UniqueFd info(::openat(trash.info.get(), infoName.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!info.valid()) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        struct stat taken {};
        const bool nameTaken = ::fstatat(trash.files.get(), name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0;
        int error = EEXIST;
        if (!nameTaken)
            error = writeInfo(info.get(), content) && info.close() ? put(trash.files.get(), name) : errno;
        if (error == 0)
            return 0;
        ::unlinkat(trash.info.get(), infoName.c_str(), 0);
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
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

namespace {

// Trashes the entry name of the open folder parent, whose real path (links resolved) is
// realParent; the item is renamed from parent, so no path is looked up again on the way.
int trashEntry(int parent, const std::string& name, const std::string& realParent) {
    struct stat st {};
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    struct stat folder {};
    if (::fstat(parent, &folder) != 0)
        return errno;
    if (folder.st_dev != st.st_dev)
        return EBUSY;  // a mount point cannot be renamed away from its file system
    const std::string original = join(realParent, name);
    const auto renameInto = [&](int files, const std::string& as) {
        return renameNoReplace(parent, name, files, as) ? 0 : errno;
    };

    // An item on the home trash's file system goes there; others to the trash at their own top.
    const std::optional<dev_t> homeDevice = homeTrashDevice();
    if (homeDevice == st.st_dev) {
        qCDebug(lcTrash, "%s: to the home trash %s/Trash, on the item's file system", original.c_str(),
                dataHomeFolder().c_str());
        const std::optional<TrashFolder> home = homeTrash(st.st_dev);
        if (!home)
            qCDebug(lcTrash, "the home trash cannot be made or opened");
        return home ? intoTrash(*home, original, renameInto) : EACCES;
    }
    qCDebug(lcTrash, "%s: on another file system than the home trash, to the trash at its top",
            original.c_str());
    if (const std::optional<TrashFolder> top = topTrash(realParent, st.st_dev))
        return intoTrash(*top, original, renameInto);
    // A file system without a usable trash of its own: the home trash takes a copy, and the item
    // goes once the copy is on disk.
    qCDebug(lcTrash, "%s: its file system has no usable trash; copying it into the home trash %s/Trash",
            original.c_str(), dataHomeFolder().c_str());
    const std::optional<TrashFolder> home = homeTrash(std::nullopt);
    if (!home) {
        qCDebug(lcTrash, "the home trash cannot be made or opened");
        return EACCES;
    }
    return intoTrash(*home, original, [&](int files, const std::string& as) {
        return copyIntoTrash(files, as, parent, name, st);
    });
}

// The item's name when it can be trashed by it.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('\0') == std::string_view::npos;
}

// The real path of the folder folders reached last, else of the folder written in path.
std::string realParentOf(fs::ItemFolders& folders, const std::string& path) {
    std::string real = folders.realPathOfLast();
    if (!real.empty())
        return real;
    char* resolved = ::realpath(folderOf(path).c_str(), nullptr);
    if (!resolved)
        return {};
    real = resolved;
    std::free(resolved);
    return real;
}

int trashItem(fs::ItemFolders& folders, const std::string& path) {
    const std::string name(fs::ItemFolders::nameOf(path));
    if (!plainName(name) || path.find('\0') != std::string::npos)
        return EINVAL;
    int error = 0;
    const int parent = folders.folderOf(path, error);
    if (parent < 0)
        return error;
    const std::string realParent = realParentOf(folders, path);
    if (realParent.empty())
        return ENOENT;
    return trashEntry(parent, name, realParent);
}

// Logs why an item stayed out of the trash; answers error.
int stayedBecause(const std::string& path, int error) {
    if (error != 0)
        qCDebug(lcTrash, "%s stayed out of the trash: %s", path.c_str(), fs::errorText(error).c_str());
    return error;
}

}  // namespace

int moveToTrash(const std::string& path) {
    if (path.empty())
        return stayedBecause(path, EINVAL);
    std::string item = path;
    if (item[0] != '/') {
        std::vector<char> cwd(4096);
        if (!::getcwd(cwd.data(), cwd.size()))
            return stayedBecause(path, errno);
        item = join(cwd.data(), item);
    }
    item = std::string(fs::withoutTrailingSlash(item));
    fs::ItemFolders byPath;
    return moveToTrash(byPath, item);
}

int moveToTrash(fs::ItemFolders& folders, const std::string& path) {
    return stayedBecause(path, trashItem(folders, path));
}

int moveToTrashAt(int folder, const std::string& name) {
    if (!plainName(name))
        return stayedBecause(name, EINVAL);
    const std::string realParent = fs::realPathOf(folder);
    if (realParent.empty())
        return stayedBecause(name, ENOENT);
    return stayedBecause(join(realParent, name), trashEntry(folder, name, realParent));
}

bool DeleteToRecycleBin(const std::string& path) {
    return moveToTrash(path) == 0;
}

int trashEmptyFolder(const std::string& path) {
    fs::ItemFolders byPath;
    return trashEmptyFolder(byPath, path);
}

int trashEmptyFolder(fs::ItemFolders& folders, const std::string& path) {
    int error = 0;
    const int parent = folders.folderOf(path, error);
    if (parent < 0)
        return stayedBecause(path, error);
    const std::string name(fs::ItemFolders::nameOf(path));
    struct stat st {};
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return stayedBecause(path, errno);
    if (!S_ISDIR(st.st_mode))
        return stayedBecause(path, ENOTDIR);  // a link in its place is not followed
    if (!isEmptyFolder(parent, name))
        return stayedBecause(path, ENOTEMPTY);
    return moveToTrash(folders, path);
}

const char* trashErrorText(int error) {
    switch (error) {
        case ENOENT:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "文件已不存在");
        case EACCES:
        case EPERM:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "没有权限");
        case EROFS:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "磁盘只读");
        case ENOSPC:
        case EDQUOT:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "磁盘空间不足");
        case ENOTEMPTY:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "文件夹不是空的");
        case EAGAIN:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "删除时文件被修改");
        case ETXTBSY:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "文件正在使用中");
        case EBUSY:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "是挂载点");
        case ENAMETOOLONG:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "路径太长");
        case ELOOP:
        case ESTALE:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "文件夹路径已被更改");
        default:
            return QT_TRANSLATE_NOOP("foldrune::Trash", "无法移到回收站");
    }
}

std::string trashFailureLines(const TrashFailures& failures) {
    std::string lines;
    for (const auto& [path, error] : failures.listed)
        lines += "\r\n" + fillIn(translated("foldrune::Trash", "%1：%2"),
                                 {path, translated("foldrune::Trash", trashErrorText(error))});
    if (failures.count > failures.listed.size())
        lines += "\r\n……";
    return lines;
}

}  // namespace foldrune
