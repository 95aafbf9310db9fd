// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/FolderLookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "fs/UniqueFd.h"

namespace foldrune::fs {

namespace {

// A parent is listed only for at least this many paths, and only when its listing is not much
// larger than they are (bytes of folder per path asked), so a huge folder is not read for a few.
constexpr std::size_t kMinPathsPerParent = 32;
constexpr std::int64_t kFolderBytesPerPath = 256;
constexpr std::size_t kBufferSize = 256 * 1024;

struct Split {
    std::string_view parent;
    std::string_view name;
};

// The parent folder and the last name of a path ("/a/b/" gives "/a" and "b"); false when the last
// level is no plain name ("." or ".."), the path has no parent written in it, or is too long for
// one system call.
bool splitPath(std::string_view path, Split& out) {
    if (path.size() >= PATH_MAX)
        return false;
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    const std::size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
    if (end == 0 || slash == std::string_view::npos)
        return false;
    out.name = path.substr(slash + 1, end - slash - 1);
    if (out.name.empty() || out.name == "." || out.name == "..")
        return false;
    std::size_t parentEnd = slash;
    while (parentEnd > 0 && path[parentEnd - 1] == '/')
        --parentEnd;
    out.parent = parentEnd == 0 ? std::string_view("/") : path.substr(0, parentEnd);
    return true;
}

// Opens a parent folder for listing when looking names up in it answers as lookups of the paths
// would: the folder may be searched, and it is not an automounter's folder (whose entries are
// mounted, or fail to, only when looked up).
UniqueFd openListable(const std::string& parent, std::size_t paths) {
    if (::faccessat(AT_FDCWD, parent.c_str(), X_OK, AT_EACCESS) != 0)
        return UniqueFd();
    UniqueFd fd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid())
        return fd;
    struct stat st {};
    struct statfs sfs {};
    if (::fstat(fd.get(), &st) != 0 || st.st_size > static_cast<std::int64_t>(paths) * kFolderBytesPerPath ||
        ::fstatfs(fd.get(), &sfs) != 0 || sfs.f_type == AUTOFS_SUPER_MAGIC) {
        return UniqueFd();
    }
    return fd;
}

// The paths of one parent by name, in one table of indexes (no allocation per name).
class NameTable {
  public:
    NameTable(const std::vector<Split>& splits, std::size_t count) : splits_(splits) {
        std::size_t size = 16;
        while (size < count * 2)
            size *= 2;
        slots_.assign(size, kEmpty);
    }
    // The index of the path first added with this name, or kEmpty.
    std::uint32_t find(std::string_view name) const {
        for (std::size_t i = slotOf(name);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == kEmpty || splits_[slots_[i]].name == name)
                return slots_[i];
        }
    }
    // Adds index under its name; false when the name was there already.
    bool add(std::uint32_t index) {
        const std::string_view name = splits_[index].name;
        for (std::size_t i = slotOf(name);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == kEmpty) {
                slots_[i] = index;
                return true;
            }
            if (splits_[slots_[i]].name == name)
                return false;
        }
    }

    static constexpr std::uint32_t kEmpty = UINT32_MAX;

  private:
    std::size_t slotOf(std::string_view name) const {
        return std::hash<std::string_view>{}(name) & (slots_.size() - 1);
    }

    const std::vector<Split>& splits_;
    std::vector<std::uint32_t> slots_;
};

}  // namespace

void findFoldersByListing(std::span<const std::string_view> paths, std::vector<unsigned char>& found) {
    found.assign(paths.size(), 0);
    // The paths of each parent: the first index, and the next index of the same parent.
    constexpr std::uint32_t kEnd = UINT32_MAX;
    std::vector<Split> splits(paths.size());
    std::vector<std::uint32_t> next(paths.size(), kEnd);
    struct Group {
        std::uint32_t first = kEnd, last = kEnd;
        std::size_t count = 0;
    };
    std::unordered_map<std::string_view, Group> groups;
    Group* last = nullptr;  // neighbours mostly share their parent
    std::string_view lastParent;
    for (std::uint32_t i = 0; i < paths.size(); ++i) {
        if (!splitPath(paths[i], splits[i]))
            continue;
        if (!last || splits[i].parent != lastParent) {
            lastParent = splits[i].parent;
            last = &groups[lastParent];
        }
        Group& g = *last;
        if (g.first == kEnd) {
            g.first = i;
        } else {
            next[g.last] = i;
        }
        g.last = i;
        ++g.count;
    }

    std::unique_ptr<char[]> buffer;
    for (const auto& [parent, group] : groups) {
        if (group.count < kMinPathsPerParent)
            continue;
        const UniqueFd fd = openListable(std::string(parent), group.count);
        if (!fd.valid())
            continue;
        NameTable byName(splits, group.count);
        // Paths of a name already in the table: they differ only in separators.
        std::vector<std::uint32_t> sameName;
        for (std::uint32_t i = group.first; i != kEnd; i = next[i]) {
            if (!byName.add(i))
                sameName.push_back(i);
        }
        if (!buffer)
            buffer = std::make_unique<char[]>(kBufferSize);
        for (;;) {
            const long n = ::syscall(SYS_getdents64, fd.get(), buffer.get(), kBufferSize);
            if (n <= 0)
                break;
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.get() + at);
                at += entry->d_reclen;
                if (entry->d_type != DT_DIR)
                    continue;
                if (const std::uint32_t i = byName.find(std::string_view(entry->d_name));
                    i != NameTable::kEmpty)
                    found[i] = 1;
            }
        }
        for (std::uint32_t i : sameName)
            found[i] = found[byName.find(splits[i].name)];
    }
}

}  // namespace foldrune::fs
