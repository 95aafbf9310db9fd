// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "fs/FileCopy.h"
#include "fs/SourceWatch.h"

namespace foldrune {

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
        Changed,  // the source was written to, or replaced, while it was copied
        InUse,    // the source is open for writing elsewhere: not copied at all
    } kind = Failed;
    int error = 0;
    TemporaryCopy copy;                    // Done: the whole copy, waiting for its name
    std::optional<fs::SourceWatch> watch;  // Done, a regular file: watches the source until its removal
};

// Writes a whole copy of a source (its folder's descriptor, its name, and st from lstat) into the
// destination folder under a temporary name. A link is copied as the link itself. A regular file
// is opened without following a link and only when it is still the file that st describes (a pipe
// or device put in its place is refused without blocking); it is read under a read lease, its
// holes kept, its owner, extended attributes, mode and times given to the copy (FileCopy), and the
// copy is refused when the source changed during it. The copy is not flushed to disk: the run
// flushes its copies in batches before it removes their sources.
CopyOutcome writeTemporaryCopy(int sourceFolder, const std::string& name, const struct stat& st,
                               int destination, const std::atomic<bool>& stop, const fs::ChunkCopier& copier);

}  // namespace foldrune
