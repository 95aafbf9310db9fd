// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "fs/UniqueFd.h"

// The file-system facility: existence tests and folder listings over POSIX, hidden entries
// included. Every failure is absorbed: tests answer false, listings end early and say so.
namespace foldrune::fs {

// True exactly when a folder exists at the path (a link to a folder counts; it is followed). Paths
// of any length are tested, also those longer than the system takes in one call.
bool FolderExists(const std::string& path);
// True exactly when something other than a folder exists there: a file, a link to a file or a
// dangling link (those are listed as files too).
bool FileExists(const std::string& path);
// Reads what stands at a path of any length without following a link in its last level, as
// lstat does; false when nothing is there or it cannot be reached.
bool lstatAnyLength(const std::string& path, struct stat& st);
// True when the folder's listing can be started and its first entry read (or it has none).
bool CanListSubfolders(const std::string& path);

// Opens the folder at a path of any length, following links as the system does. A path longer
// than the system takes in one call is opened in pieces that end at a separator, each relative to
// the folder before it. openFlags are those of the last piece (O_DIRECTORY is added); the pieces
// before it are opened only to be passed through. Holds nothing when there is no folder there.
UniqueFd openFolder(const std::string& path, int openFlags);

// The path with every link, "." and ".." resolved (realpath); the path as given when it cannot be
// resolved.
std::string realPath(const std::string& path);

// The text after the last "." of the last level; empty when there is none.
std::string GetExtensionName(std::string_view path);

// What a listing reports for one entry. Links are never followed for walking: a link to a
// folder is a subfolder that is not entered (FolderLink); any other link is a file.
enum class EntryKind : std::uint8_t { File, Folder, FolderLink };

// The properties the file list shows of one entry, read without following links.
struct FileInfo {
    std::uint64_t size = 0;       // logical size in bytes (a link's own size for a link)
    std::int64_t created = 0;     // birth time where the file system keeps one, else modification time
    std::int64_t modified = 0;    // seconds since the epoch
    std::int64_t modifiedNs = 0;  // the same in nanoseconds
    std::int64_t changedNs = 0;   // last change of content, name or attributes, nanoseconds
    std::uint64_t used = 0;       // bytes its blocks take on disk (st_blocks * 512)
    std::uint32_t links = 1;      // hard links to it
    bool regular = false;         // a regular file: not a link, device, pipe or socket
    std::uint64_t device = 0;     // with inode: the file itself, whatever its name
    std::uint64_t inode = 0;
};

// Reads one entry's properties relative to an open folder; false when it vanished or cannot be read.
bool statAt(int dirFd, const char* name, FileInfo& info);

}  // namespace foldrune::fs
