// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fs/ItemFolders.h"
#include "fs/UniqueFd.h"

namespace foldrune {

// The folder of a run's sources, opened once for the files in it: its descriptor, the mount it is
// on, and whether entries can be removed from it.
struct SourceFolder {
    std::string path;  // ending with "/"
    fs::UniqueFd fd;
    struct stat st {};
    std::optional<std::uint64_t> mount;  // the mount's id where the kernel tells it
    int removeError = 0;                 // why no entry can be removed from it (0: nothing known)
};

// Opens the folder of a source path (the part up to and including its last "/"); nothing when it
// cannot be opened.
std::shared_ptr<const SourceFolder> openSourceFolder(const std::string& path);
// The same, reached from the source's root without following a link; nothing, with error, when it
// cannot be reached so (see fs::ItemFolders::open).
std::shared_ptr<const SourceFolder> openSourceFolder(fs::ItemFolders& folders, const std::string& path,
                                                     int& error);

// The mount id of an open file or folder, where the kernel tells it (statx, Linux 5.8).
std::optional<std::uint64_t> mountOf(int fd);

// Why the entry name (st: its lstat) could not be removed from the folder, as far as can be told
// without trying: 0 when nothing stands in the way. Sees a folder that is not writable, is
// immutable or append-only, or is sticky and owned by another; a file that is immutable or
// append-only.
int removalBlocker(const SourceFolder& folder, const std::string& name, const struct stat& st);

}  // namespace foldrune
