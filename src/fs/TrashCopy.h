// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

#include "fs/FileCopy.h"

namespace foldrune {

// Puts a copy of an item (the entry item of the open folder parent) into a trash's files/ folder under a name
// reserved there, then removes the item: for an item on a file system that has no trash of its own, which may
// go to the home trash by copy. A file is copied by the safe copy (fs/SafeCopy.h) as a move across file
// systems copies it, under a temporary name, flushed to disk and only then given its name; a link is copied
// as the link itself and an empty folder as an empty folder with its owner, mode and times. The item is
// removed only while it is still the one copied. A folder with entries is refused (ENOTEMPTY). On any
// failure nothing is left in files/ and the item stays. 0 or an errno (EAGAIN: the item changed or was
// replaced meanwhile; ETXTBSY: the file is open for writing elsewhere). copier copies the file's bytes
// (tests pass their own).
int copyIntoTrash(int files, const std::string& name, int parent, const std::string& item,
                  const struct stat& st, const fs::ChunkCopier& copier = fs::copyChunk);

// True when name (relative to the open folder parent, or a path with AT_FDCWD) is a folder, not a
// link, with no entries at all.
bool isEmptyFolder(int parent, const std::string& name);

}  // namespace foldrune
