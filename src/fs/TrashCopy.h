// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

namespace foldrune {

// Puts a copy of an item (the entry item of the open folder parent) into a trash's files/ folder under a name
// reserved there, then removes the item: for an item on a file system that has no trash of its own, which may
// go to the home trash by copy. The copy is the one a move makes across file systems (holes, owner, extended
// attributes, mode and times kept, the source watched by a read lease and its stamps), written
// under a temporary name, flushed to disk and only then given its name; the item is removed only
// while it is still the one copied, unchanged. Files, links and empty folders are copied; a
// folder with entries is refused (ENOTEMPTY). On any failure nothing is left in files/ and the item
// stays. 0 or an errno (EAGAIN: the item changed or was replaced meanwhile).
int copyIntoTrash(int files, const std::string& name, int parent, const std::string& item,
                  const struct stat& st);

// True when name (relative to the open folder parent, or a path with AT_FDCWD) is a folder, not a
// link, with no entries at all.
bool isEmptyFolder(int parent, const std::string& name);

}  // namespace foldrune
