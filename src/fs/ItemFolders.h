// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "fs/UniqueFd.h"

// Reaching the items of a scanned tree again when an action comes to them: from the folder the
// tree was scanned from, one level at a time, never through a link, so that a folder of the path
// replaced by a link since the scan cannot lead an action out of the tree.
namespace foldrune::fs {

// A folder a scan walked from, and which folder it was then (device and inode; known false when
// it was not looked at), so that a root put elsewhere since is not taken for it.
struct ScanRoot {
    std::string path;  // ending with "/"
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;

    // The root at path as it is now (a link given as a root is followed, as the walk does).
    static ScanRoot of(std::string_view path);
    // The root at path, not looked at: whatever folder is there when an action comes is the root.
    static ScanRoot unchecked(std::string_view path);
};

// Opens, with O_PATH, the folder at below (levels separated by "/"; empty for root itself) under
// the open folder root, one level at a time without following a link and without leaving root:
// openat2 with RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH, or openat with O_NOFOLLOW | O_DIRECTORY per
// level where the kernel lacks openat2. Holds nothing on failure, and error tells why: ELOOP or
// ENOTDIR when a level is a link now or no folder, ENOENT when it is gone, EXDEV for a "..".
UniqueFd openBeneath(int root, std::string_view below, int& error);

// Whether openBeneath may use openat2; tests turn it off to try the level-by-level way.
void allowOpenat2(bool allowed);

// The path an open folder really has (links resolved), as the kernel tells it; empty when it
// cannot tell (no /proc, or the folder is removed).
std::string realPathOf(int fd);

// The folders that hold the items of scans, reached from the roots they were scanned under. An
// item's root is the longest root its path begins with; an item under none of them is reached
// by its folder's path, links followed, as a path given by hand is.
class ItemFolders {
  public:
    explicit ItemFolders(std::vector<ScanRoot> roots = {});

    // Opens (O_PATH) the folder holding the last level of path, the part of path up to and
    // including its last "/" (so "a/b/" opens a/b itself). Holds nothing when it cannot be reached
    // so, with error: as openBeneath, or ESTALE when the root is no longer the folder scanned.
    UniqueFd open(std::string_view path, int& error);

    // The same folder, kept until a path of another folder is asked for: for actions that walk
    // many items of one folder. -1 with error when it cannot be reached.
    int folderOf(std::string_view path, int& error);
    // The path the folder that folderOf answered last really has (links resolved), for records
    // such as the trash's; empty when it cannot be told.
    const std::string& realPathOfLast();

    // The last level of a path.
    static std::string_view nameOf(std::string_view path);

  private:
    struct Root {
        ScanRoot root;
        UniqueFd fd;
        int error = 0;
        bool opened = false;
    };
    int rootFd(Root& root);

    std::vector<Root> roots_;  // longest path first
    std::string lastFolder_;
    UniqueFd lastFd_;
    int lastError_ = 0;
    bool haveLast_ = false;
    std::string lastReal_;
    bool realKnown_ = false;
};

}  // namespace foldrune::fs
