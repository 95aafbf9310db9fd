// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "copymove/NotMoved.h"
#include "copymove/SameNamePolicy.h"
#include "fs/FileCopy.h"
#include "fs/ItemFolders.h"

namespace foldrune {

// One run of the move dialog: the sources in the caller's order, the destination folder (ending
// with "/"), the same-name policy and whether each source is removed once its copy is in place.
// Each source's folder is reached from the root it was scanned under (roots, see fs::ItemFolders)
// without following a link; the destination is the folder opened as destinationFolder where one is
// given (as makeFolderPathOpen found or made it), else the folder at destination.
struct MoveRequest {
    std::vector<std::string> sources;
    std::string destination;
    SameNamePolicy policy = kDefaultPolicy;
    bool moveFiles = true;
    std::vector<fs::ScanRoot> roots;
    std::shared_ptr<const fs::UniqueFd> destinationFolder;
};

// How many of the files not moved the summary names.
inline constexpr std::size_t kListedNotMoved = 10;

struct MoveSummary {
    std::size_t considered = 0;  // sources present when the run began
    std::size_t placed = 0;      // files put in the destination (renamed there or copied)
    std::size_t removed = 0;     // sources gone from their folders because they are in place
    std::size_t failed = 0;      // sources not moved, their files left where they were
    bool stopped = false;
    std::vector<NotMovedFile> notMoved;  // the first kListedNotMoved of the failed ones, in order
};

// Told on the worker as the run goes: first the number of sources it will walk, then each
// position (from 1) with the name being written there; an empty name for a source that is left
// alone (already in the destination folder).
struct MoveProgress {
    std::function<void(std::size_t total)> started;
    std::function<void(std::size_t position, const std::string& targetName)> file;
};

// How a run does its work. Tests change it to reach on one disk what a run meets only across two.
struct MoveOptions {
    fs::ChunkCopier copier = fs::copyChunk;
    bool renameWithinFileSystem = true;    // false: copy even where a rename would do
    std::size_t batchFiles = 128;          // copies flushed to disk together before their sources go ...
    std::uint64_t batchBytes = 64u << 20;  // ... or once they hold this many bytes
};

// Whether a path is present as the move's listing sees it: a file or a link (not a folder), whose
// name does not begin with "." (the hidden files, which a move leaves alone).
bool presentForMove(const std::string& path);

// Runs the move, never destroying a byte:
// - Sources not present are dropped; a source whose folder is the destination folder is left alone.
//   A source whose folder can no longer be reached from its root without a link is not moved.
// - A file keeps its exact name; only the renaming policies (and a name this run already filled)
//   give it a numbered one. A file this run placed is never replaced by another source of the run.
// - Within one file system a source is renamed into place; across file systems it is copied by the
//   safe copy (fs::writeTemporaryCopy) and renamed into place when whole, and its source is removed
//   only after its batch of copies is flushed to disk and only while it is the file copied, unchanged.
// - A file that a policy replaces goes to the trash first. A link to the file it would replace is
//   never moved. A source that its folder would not let go is not moved.
// Each source not moved is counted with its reason and the run goes on with the next; a stop ends
// the run before the next file, or inside the current one, whose copy is then abandoned. The
// temporary copies that killed runs left in the destination are removed first (fs::removeStaleCopies).
MoveSummary runMove(const MoveRequest& request, const std::atomic<bool>& stop,
                    const MoveProgress& progress = {}, const MoveOptions& options = {});

// 复制相同文件自动重命名: copies the source into the folder (ending with "/") under the first free
// name of its base with any numeric bracket suffix removed: base.ext, base[001].ext, ... The name
// is taken without ever replacing a file. 新纯文件名 gets the base of the name taken and 文件名
// the name, set only when a number was needed. False when nothing was copied.
bool 复制相同文件自动重命名(const std::string& 源文件长路径, const std::string& 目的文件夹,
                            std::string& 文件名, std::string& 新纯文件名, const std::atomic<bool>& stop,
                            const fs::ChunkCopier& copier = fs::copyChunk);

// The completion message of a run: "移动文件完成！"; when files were not moved, a line counting them,
// then one line for each listed file with its reason, and "……" when there were more.
std::string moveDoneMessage(const MoveSummary& summary);

}  // namespace foldrune
