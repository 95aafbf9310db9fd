// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace foldrune::fs {

// Copies up to len bytes from in to out at their file offsets, as copy_file_range does: the count
// copied, 0 at the end of in, -1 with errno set on failure. Tests pass their own to inject faults.
using ChunkCopier = std::function<ssize_t(int in, int out, std::size_t len)>;

// copy_file_range (a reflink or an in-kernel copy where the file system offers one), falling back to
// read and write where the kernel cannot copy between the two files.
ssize_t copyChunk(int in, int out, std::size_t len);

enum class DataCopy { Done, Failed, Interrupted };

// Copies the bytes of in (of the given size) into the empty file out: only the stretches that
// hold data, so that the holes of a sparse file stay holes, in chunks of a few megabytes through
// copier; keepGoing is asked before every chunk and a false ends the copy as Interrupted. out ends
// at exactly size bytes. error is set on Failed.
DataCopy copyData(int in, int out, off_t size, const ChunkCopier& copier,
                  const std::function<bool()>& keepGoing, int& error);

// Gives the open copy out of a regular file what a move keeps of the source in: owner and group
// where this process may set them (a run as root hands each file back to its owner), its extended
// attributes (ACLs among them) where the destination takes them, its permission bits with
// set-user-id, set-group-id and sticky (after the owner, which would clear them), and its access
// and modification times to the nanosecond. What the destination refuses is left out; it never
// fails the copy.
void copyFileAttributes(int in, int out, const struct stat& st);

// The same for a link copied as a link (folder and name of the copy): owner and times.
void copyLinkAttributes(int folder, const char* name, const struct stat& st);

}  // namespace foldrune::fs
