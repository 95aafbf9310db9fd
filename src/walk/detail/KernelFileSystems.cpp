// SPDX-License-Identifier: GPL-3.0-or-later
#include "walk/detail/KernelFileSystems.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace foldrune::walk::detail {

namespace {

// Types the kernel headers do not all name.
constexpr std::int64_t kConfigFsMagic = 0x62656570;
constexpr std::int64_t kFuseCtlMagic = 0x65735543;
constexpr std::int64_t kMqueueMagic = 0x19800202;

constexpr std::int64_t kKernelTypes[] = {
    PROC_SUPER_MAGIC, SYSFS_MAGIC,   DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC,
    DEBUGFS_MAGIC,    TRACEFS_MAGIC, SECURITYFS_MAGIC,   PSTOREFS_MAGIC,     BPF_FS_MAGIC,
    kConfigFsMagic,   kFuseCtlMagic, kMqueueMagic,
};

const std::unordered_set<std::string_view> kKernelTypeNames = {
    "proc",    "sysfs",      "devtmpfs", "devpts", "cgroup",   "cgroup2", "debugfs",
    "tracefs", "securityfs", "pstore",   "bpf",    "configfs", "fusectl", "mqueue"};

std::string readMountTable() {
    std::string text;
    const int table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (table < 0)
        return text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(table, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(table);
    return text;
}

// The next line of text, taken off its front.
std::string_view nextLine(std::string_view& text) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    return line;
}

// The i-th blank-separated field of a line, empty when there is none.
std::string_view field(std::string_view line, int i) {
    for (; i > 0; --i) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            return {};
        line.remove_prefix(blank + 1);
    }
    return line.substr(0, line.find(' '));
}

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

// A path of the mount table, where blanks, tabs, newlines and backslashes are written as \ooo.
std::string unescape(std::string_view path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' && path.size() - i > 3 && isOctal(path[i + 1]) && isOctal(path[i + 2]) &&
            isOctal(path[i + 3])) {
            out +=
                static_cast<char>((path[i + 1] - '0') * 64 + (path[i + 2] - '0') * 8 + (path[i + 3] - '0'));
            i += 3;
        } else {
            out += path[i];
        }
    }
    return out;
}

// devtmpfs reports the type of the memory file system it is built on, like any tmpfs holding real
// files; only the mount table tells it apart.
bool isDeviceFileSystem(int fd) {
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID))
        return false;
    return mountTypeIn(readMountTable(), sx.stx_mnt_id) == "devtmpfs";
}

}  // namespace

bool entersFileSystemType(std::int64_t type) {
    // statfs types are 32-bit magic numbers; some platforms hand them out sign-extended.
    const std::int64_t magic = type & 0xFFFFFFFF;
    return std::find(std::begin(kKernelTypes), std::end(kKernelTypes), magic) == std::end(kKernelTypes);
}

std::string_view mountTypeIn(std::string_view mountinfo, std::uint64_t mountId) {
    // Each line: mount id, parent id, major:minor, root, mount point, options, optional fields,
    // "-", file-system type, source, super options.
    const std::string id = std::to_string(mountId);
    while (!mountinfo.empty()) {
        const std::string_view line = nextLine(mountinfo);
        if (field(line, 0) != id)
            continue;
        const std::size_t dash = line.find(" - ");
        return dash == std::string_view::npos ? std::string_view() : field(line.substr(dash + 3), 0);
    }
    return {};
}

std::unordered_set<std::string> kernelMountNames(std::string_view mountinfo) {
    std::unordered_set<std::string> names;
    while (!mountinfo.empty()) {
        const std::string_view line = nextLine(mountinfo);
        const std::size_t dash = line.find(" - ");
        if (dash == std::string_view::npos || !kKernelTypeNames.contains(field(line.substr(dash + 3), 0)))
            continue;
        const std::string point = unescape(field(line, 4));
        const std::size_t slash = point.rfind('/');
        if (slash != std::string::npos && slash + 1 < point.size())
            names.insert(point.substr(slash + 1));
    }
    return names;
}

KernelMounts::KernelMounts() {
    const std::string table = readMountTable();
    all_ = table.empty();
    names_ = kernelMountNames(table);
}

bool entersSubfolder(const KernelMounts& mounts, int parentFd, int fd, const std::string& name) {
    if (!mounts.mayHoldOne(name))
        return true;
    struct stat here {};
    struct stat parent {};
    if (::fstat(fd, &here) != 0 || ::fstat(parentFd, &parent) != 0 || here.st_dev == parent.st_dev)
        return true;
    return entersMountedFolder(fd);
}

bool entersMountedFolder(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0)
        return true;
    if (!entersFileSystemType(info.f_type))
        return false;
    const std::int64_t magic = info.f_type & 0xFFFFFFFF;
    if (magic == TMPFS_MAGIC || magic == RAMFS_MAGIC)
        return !isDeviceFileSystem(fd);
    return true;
}

}  // namespace foldrune::walk::detail
