#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace foldrune {

// Copies up to len bytes from in to out at their file offsets, as copy_file_range does: the count
// copied, 0 at the end of in, -1 with errno set on failure. Tests pass their own to inject faults.
using ChunkCopier = std::function<ssize_t(int in, int out, std::size_t len)>;

// copy_file_range (a reflink or an in-kernel copy where the file system offers one), falling back to
// read and write where the kernel cannot copy between the two files.
ssize_t copyChunk(int in, int out, std::size_t len);

// How a finished copy takes its name in the destination folder.
enum class Commit {
    NoReplace,  // the name, only while nothing holds it
    Replace,    // the name, replacing the file there in one rename
    FreeName,   // the first free one of base.ext, base[001].ext, base[002].ext ...
};

struct CopyResult {
    enum Outcome { Done, Failed, Stopped } outcome = Failed;
    int error = 0;           // errno of a failure
    std::string name;        // the name the copy took (Done)
    dev_t sourceDevice = 0;  // the source file that was copied (Done), to tell it from one put in
    ino_t sourceInode = 0;   // its place afterwards
};

struct CopyRequest {
    std::string source;  // the exact bytes of the source path
    std::string folder;  // destination folder, ending with "/"
    std::string base;    // the name to take, or for FreeName its base ...
    std::string ext;     // ... and extension (empty: none)
    Commit commit = Commit::NoReplace;
};

// Copies the source into the folder so that no data is ever lost: the bytes go to a temporary
// file in the destination folder, which gets the source's modification time and permission bits,
// is flushed to disk and has its size checked, and only then is renamed to its name. A link is
// copied as a link. Only a regular file is ever opened (a pipe or device put in its place is
// refused without blocking). On failure or stop (tested between chunks, so inside a large file too) the
// temporary file is removed and the source and anything under the target name stay as they were.
CopyResult SafeCopy(const CopyRequest& request, const std::atomic<bool>& stop,
                    const ChunkCopier& copier = copyChunk);

// Removes the temporary copies that runs killed midway left in the folder: the entries named
// ".foldrune-" followed by six or eight letters and digits that are files or links. Only while no
// copy into the folder is running, in this process or another (a copy holds a shared lock on the
// folder while its temporary file exists); otherwise nothing is removed. Answers how many were.
std::size_t removeStaleCopies(const std::string& folder);

// Flushes a folder's entries (a rename into it) to disk; false when that failed.
bool syncFolder(const std::string& folder);

}  // namespace foldrune
