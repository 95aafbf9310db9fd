// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>

#include "fs/FileSystem.h"

// Single entries of an open folder, read without following links.
namespace foldrune::fs {

// True when the first block of entries of the open folder can be read (or it has none).
bool canReadFirstEntries(int fd);

// Reads one entry's properties without following links; isFolder tells whether it is a folder.
bool statEntry(int dirFd, const char* name, FileInfo& info, bool& isFolder);

// The creation time of a statx answer: its birth time where the file system reports one that is
// not zero (some report a birth time of 0 for files they keep none for), else the modification time.
std::int64_t creationTime(const struct statx& sx);

}  // namespace foldrune::fs
