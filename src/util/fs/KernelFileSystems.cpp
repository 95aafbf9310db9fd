#include "util/fs/KernelFileSystems.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace foldrune::fs {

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

// devtmpfs reports the type of the memory file system it is built on, like any tmpfs holding real
// files; only the mount table tells it apart.
bool isDeviceFileSystem(int fd) {
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID))
        return false;
    const int table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (table < 0)
        return false;
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(table, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(table);
    return mountTypeIn(text, sx.stx_mnt_id) == "devtmpfs";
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
        const std::size_t end = std::min(mountinfo.find('\n'), mountinfo.size());
        std::string_view line = mountinfo.substr(0, end);
        mountinfo.remove_prefix(std::min(end + 1, mountinfo.size()));
        if (!line.starts_with(id) || line.size() == id.size() || line[id.size()] != ' ')
            continue;
        const std::size_t dash = line.find(" - ");
        if (dash == std::string_view::npos)
            return {};
        std::string_view rest = line.substr(dash + 3);
        return rest.substr(0, rest.find(' '));
    }
    return {};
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

}  // namespace foldrune::fs
