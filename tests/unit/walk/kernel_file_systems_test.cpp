// SPDX-License-Identifier: GPL-3.0-or-later
// Which mounted file systems the walks enter: the rule by type, the mount-table lookup, and the
// mounts of this machine.
#include "walk/detail/KernelFileSystems.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "TestDir.h"
#include "walk/WalkTree.h"

namespace foldrune::walk::detail {
namespace {

// A type that is not on the kernel's list is entered, even 0. The sign-extended row covers a
// 32-bit type number with its top bit set: 0xcafe4a11 held in a signed 32-bit field turns negative
// when widened to 64 bits, and must still be recognised as bpf.
TEST(KernelFileSystems, EntersEveryTypeButTheKernelsVirtualOnes) {
    const struct {
        std::int64_t type;
        const char* name;
        bool enters;
    } cases[] = {
        {0x9fa0, "proc", false},
        {0x62656572, "sysfs", false},
        {0x1cd1, "devpts", false},
        {0x27e0eb, "cgroup", false},
        {0x63677270, "cgroup2", false},
        {0x64626720, "debugfs", false},
        {0x74726163, "tracefs", false},
        {0x73636673, "securityfs", false},
        {0x6165676c, "pstore", false},
        {0xcafe4a11, "bpf", false},
        {static_cast<std::int32_t>(0xcafe4a11), "bpf, sign-extended", false},
        {0x62656570, "configfs", false},
        {0x65735543, "fusectl", false},
        {0x19800202, "mqueue", false},
        {0xef53, "ext4", true},
        {0x01021994, "tmpfs (devtmpfs is told apart by its mount)", true},
        {0x858458f6, "ramfs", true},
        {0x9123683e, "btrfs", true},
        {0x58465342, "xfs", true},
        {0x6969, "nfs", true},
        {0x65735546, "fuse", true},
        {0x794c7630, "overlay", true},
        {0x4d44, "vfat", true},
        {0, "unknown", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entersFileSystemType(c.type), c.enters) << c.name;
}

// The lookup goes by the first field, the mount's own ID, compared whole: 2 must not pick the
// lines of 22, 221 or 23, and 1, which occurs only as a parent ID, finds nothing. The type is the
// field after the lone dash, whose position shifts with the number of optional fields: none for
// 221, two for 23. The dash inside the escaped path of 221 is no separator.
TEST(KernelFileSystems, FindsAMountsTypeInTheMountTable) {
    const std::string table =
        "2 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "22 2 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw,size=8000k\n"
        "221 22 0:25 / /dev/a\\040-\\040b rw - tmpfs tmpfs rw\n"
        "23 22 0:20 / /dev/pts rw,nosuid master:3 propagate_from:1 - devpts devpts rw";
    EXPECT_EQ(mountTypeIn(table, 2), "ext4");
    EXPECT_EQ(mountTypeIn(table, 22), "devtmpfs");
    EXPECT_EQ(mountTypeIn(table, 221), "tmpfs");
    EXPECT_EQ(mountTypeIn(table, 23), "devpts");  // optional fields, last line without a newline
    EXPECT_EQ(mountTypeIn(table, 1), "");
    EXPECT_EQ(mountTypeIn("", 2), "");
}

// Only the last component of each kernel mount point is kept, with its octal escapes decoded:
// "/dev/pts" gives "pts" and "my\040sys" gives "my sys". The ext4, tmpfs and vfat mounts give no
// name.
TEST(KernelFileSystems, NamesTheirMountPoints) {
    const std::string table =
        "2 1 254:0 / / rw - ext4 /dev/vda rw\n"
        "22 2 0:5 / /dev rw - devtmpfs udev rw\n"
        "23 22 0:20 / /dev/pts rw master:3 - devpts devpts rw\n"
        "24 2 0:21 / /proc rw - proc proc rw\n"
        "25 2 0:22 / /mnt/my\\040sys rw - sysfs sysfs rw\n"
        "26 2 0:23 / /mnt/data rw - tmpfs tmpfs rw\n"
        "27 2 0:24 / /media/usb rw shared:9 - vfat /dev/sdb1 rw";
    EXPECT_EQ(kernelMountNames(table), (std::unordered_set<std::string>{"dev", "pts", "proc", "my sys"}));
    EXPECT_TRUE(kernelMountNames("").empty());
}

struct Mount {
    std::string point, type;
};

// The mounts of this machine below the system's own folders, from its mount table.
std::vector<Mount> systemMounts() {
    std::vector<Mount> mounts;
    std::string text = test::TestDir::read("/proc/self/mountinfo");
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        std::vector<std::string> fields;
        // Running up to and including the line's length lets the last field end the loop: q
        // becomes the size and p goes one past it. An empty line gives a single empty field, which
        // the size check below drops.
        for (std::size_t p = 0; p <= line.size();) {
            std::size_t q = line.find(' ', p);
            if (q == std::string::npos)
                q = line.size();
            fields.push_back(line.substr(p, q - p));
            p = q + 1;
        }
        // The search stops at a field that is exactly "-", since the optional fields before it
        // vary in number. Without one, dash ends at the field count and the line is skipped.
        std::size_t dash = 0;
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        // Field 4 is the mount point. Points holding an escape are left out because the path is
        // used undecoded, both to open the folder and to compare it with the walk's paths.
        if (fields.size() < 5 || dash + 1 >= fields.size() || fields[4].find('\\') != std::string::npos)
            continue;
        const std::string& point = fields[4];
        // The added slash keeps a sibling such as "/devices" from counting as below "/dev".
        for (const char* system : {"/proc", "/sys", "/dev", "/run"}) {
            if (point == system || point.starts_with(std::string(system) + "/")) {
                mounts.push_back({point, fields[dash + 1]});
                break;
            }
        }
    }
    return mounts;
}

// The types refused by number in the first test, plus devtmpfs, which shares its number with tmpfs
// and so can only be told by its name in the mount table.
const std::set<std::string> kKernelTypeNames = {"proc",    "sysfs",    "devtmpfs", "devpts",     "cgroup",
                                                "cgroup2", "debugfs",  "tracefs",  "securityfs", "pstore",
                                                "bpf",     "configfs", "fusectl",  "mqueue"};

TEST(KernelFileSystems, TellsTheMountsOfThisMachine) {
    int checked = 0;
    for (const Mount& m : systemMounts()) {
        // Mount points that are not folders, or that this user may not open, fail here and are
        // passed over rather than failing the test.
        const int fd = ::open(m.point.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        EXPECT_EQ(entersMountedFolder(fd), !kKernelTypeNames.contains(m.type)) << m.point << " " << m.type;
        ::close(fd);
        ++checked;
    }
    // With nothing opened, no expectation has run, so the test reports a skip instead of a pass.
    if (checked == 0)
        GTEST_SKIP() << "no system mounts to check";
}

// A walk of the folder holding a kernel file system's mount visits the mount point as a folder it
// does not enter; a real file system mounted there is listed.
TEST(KernelFileSystems, WalksDoNotEnterThem) {
    int walked = 0;
    for (const Mount& m : systemMounts()) {
        // A mount directly below the root, such as "/proc", has its only slash at 0 and would
        // leave an empty parent path, so it is passed over. "/dev/pts" gives the parent "/dev".
        const std::size_t slash = m.point.rfind('/');
        if (slash == 0 || slash == std::string::npos)
            continue;
        const std::string parent = m.point.substr(0, slash);
        bool seen = false;
        std::atomic<bool> stop{false};
        WalkOptions options;
        // The parent is level 0 and the mount point level 1, so this limit still lets a real file
        // system's own folder be listed.
        options.listLevels = 1;
        walkTree(parent, options, stop, [&](const Folder& f) {
            if (f.path() == m.point) {
                seen = true;
                const bool kernel = kKernelTypeNames.contains(m.type);
                // A kernel mount is reported the way a link is: visited, but unlisted and with
                // both counts zero.
                EXPECT_EQ(f.isLink(), kernel) << m.point << " " << m.type;
                EXPECT_EQ(f.listed(), !kernel) << m.point;
                if (kernel) {
                    EXPECT_EQ(f.fileCount() + f.folderCount(), 0u) << m.point;
                }
            }
            // Only the parent is entered; refusing at level 1 keeps the walk out of everything
            // below the mount point and its siblings.
            return f.level() < 1;
        });
        // A mount counts only if the walk reached it, since an unreadable parent shows none of its
        // folders.
        if (seen)
            ++walked;
    }
    if (walked == 0)
        GTEST_SKIP() << "no system mounts below a readable folder";
}

}  // namespace
}  // namespace foldrune::walk::detail
