// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "fs/FileCopy.h"
#include "fs/SourceWatch.h"

// The safe copy: a whole copy of a file or link written under a temporary name in the folder where
// it is to go, refused when its source changes meanwhile, and given its name by the caller only
// once whole. The move across file systems and the trash's copy into the home trash both copy so.
namespace foldrune::fs {

// Temporary copies are named ".foldrune-" followed by six letters and digits (eight for the links of
// older runs).
bool isTemporaryCopyName(std::string_view name);

// Removes the temporary copies that runs killed midway left in the folder: the entries with a
// temporary copy's name that are files or links. Only while no run is writing into the folder, in
// this process or another (a run holds a shared lock on the folder, see FolderInUse); otherwise
// nothing is removed. Answers how many were.
std::size_t removeStaleCopies(const std::string& folder);
// The same in an open folder.
std::size_t removeStaleCopies(int folder);

// A shared lock on a destination folder for as long as a run may have a temporary copy there, so
// that removeStaleCopies never takes one that is still being written. A lock that cannot be had
// soon is done without: a temporary file removed meanwhile only makes that one copy fail.
class FolderInUse {
  public:
    explicit FolderInUse(int folder);
};

// A copy under a temporary name in the destination folder, removed with this object unless kept.
class TemporaryCopy {
  public:
    TemporaryCopy() = default;
    TemporaryCopy(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
    TemporaryCopy(TemporaryCopy&& other) noexcept;
    TemporaryCopy& operator=(TemporaryCopy&& other) noexcept;
    ~TemporaryCopy();

    const std::string& name() const { return name_; }
    // It has been given its real name: nothing to remove any more.
    void keep() { name_.clear(); }

  private:
    void remove();
    int folder_ = -1;
    std::string name_;
};

struct CopyOutcome {
    enum Kind {
        Done,
        Failed,   // error tells why
        Stopped,  // the stop flag was raised during the copy
        Changed,  // the source was written to, or replaced, while it was copied (error: ELOOP when a
                  // link took its place)
        InUse,    // the source is open for writing elsewhere: not copied at all
    } kind = Failed;
    int error = 0;
    TemporaryCopy copy;                // Done: the whole copy, waiting for its name
    std::optional<SourceWatch> watch;  // Done, a regular file: watches the source until its removal
};

// Whether the copy of a regular file goes to disk before writeTemporaryCopy answers (Now), or is
// left to the caller, who flushes many together (Later).
enum class CopyFlush { Later, Now };

// Copies the link (its folder, its name, and st from lstat) as the link itself to the entry as of
// the folder destination, with the link's owner and times. 0, or an errno: EAGAIN when the link was
// replaced since st was taken (its target no longer fits), EEXIST when as is taken.
int copyLinkAs(int sourceFolder, const std::string& name, const struct stat& st, int destination,
               const std::string& as);

// Writes a whole copy of a source (its folder's descriptor, its name, and st from lstat) into the
// destination folder under a temporary name. A link is copied as the link itself (copyLinkAs). A
// regular file is opened without following a link and only when it is still the file that st
// describes (a pipe or device put in its place is refused without blocking); it is read under a
// read lease, its holes kept, its owner, extended attributes, mode and times given to the copy
// (FileCopy), and the copy is refused when the source changed during it. flush tells whether the
// copy is flushed to disk here or by the caller.
CopyOutcome writeTemporaryCopy(int sourceFolder, const std::string& name, const struct stat& st,
                               int destination, const std::atomic<bool>& stop, const ChunkCopier& copier,
                               CopyFlush flush = CopyFlush::Later);

}  // namespace foldrune::fs
