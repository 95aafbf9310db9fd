// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "copymove/NotMoved.h"
#include "copymove/SourceFolder.h"
#include "fs/SourceWatch.h"

namespace foldrune {

// A source whose copy is in place in the destination, waiting for that copy to reach the disk
// before the source is removed.
struct PendingRemoval {
    std::shared_ptr<const SourceFolder> folder;
    std::string name;
    std::string path;  // as the run was given it
    dev_t device = 0;  // the file that was copied
    ino_t inode = 0;
    std::optional<fs::SourceWatch> watch;  // a regular file's: tells of writes since its copy began
    std::string placed;                    // the copy's name in the destination
    ino_t placedInode = 0;
};

// The sources of a run's copies, removed a batch at a time: one flush of the destination's file
// system (syncfs) puts a few hundred copies on disk together, where a flush per file would make
// small files slow; no source is removed before its copy is on disk.
class RemovalBatch {
  public:
    // What became of one source: removed (no reason), or left with the reason; copyRemoved tells
    // that its copy was taken back out of the destination.
    using Report =
        std::function<void(const PendingRemoval&, std::optional<NotMovedReason>, bool copyRemoved)>;

    RemovalBatch(int destination, std::size_t maxFiles, std::uint64_t maxBytes)
        : destination_(destination), maxFiles_(maxFiles), maxBytes_(maxBytes) {}

    // Adds a source of the given size; true when the batch is now due to be flushed.
    bool add(PendingRemoval removal, std::uint64_t bytes);

    // Flushes the destination to disk, then removes every source that is still, unchanged, the
    // file that was copied. A source that was written to since its copy began, or cannot be
    // removed, keeps its place and its copy is taken back out of the destination; one that was
    // replaced or removed by someone else keeps its copy (it may be the only one left). When the
    // flush fails, every source stays and every copy is taken back.
    void flush(const Report& report);

  private:
    void takeBack(const PendingRemoval& removal) const;

    int destination_;
    std::size_t maxFiles_;
    std::uint64_t maxBytes_;
    std::uint64_t bytes_ = 0;
    std::vector<PendingRemoval> pending_;
};

}  // namespace foldrune
