#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "copymove/SafeCopy.h"
#include "copymove/SameNamePolicy.h"

namespace foldrune {

// One run of the move dialog: the sources in the caller's order, the destination folder (ending
// with "/"), the same-name policy and whether each source is removed once its copy is in place.
struct MoveRequest {
    std::vector<std::string> sources;
    std::string destination;
    SameNamePolicy policy = kDefaultPolicy;
    bool moveFiles = true;
};

struct MoveSummary {
    std::size_t considered = 0;  // sources present when the run began
    std::size_t placed = 0;      // copies written
    std::size_t removed = 0;     // sources removed after their copy was in place
    std::size_t failed = 0;      // sources that could not be copied, or not removed after the copy
    bool stopped = false;
};

// Told on the worker as the run goes: first the number of sources it will walk, then each
// position (from 1) with the name being written there; an empty name for a source that is left
// alone (already in the destination folder).
struct MoveProgress {
    std::function<void(std::size_t total)> started;
    std::function<void(std::size_t position, const std::string& targetName)> file;
};

// Whether a path is present as the move's listing sees it: a file or a link (not a folder), whose
// name does not begin with "." (the hidden files, which a move leaves alone).
bool PresentForMove(const std::string& path);

// Runs the move. The temporary copies that killed runs left in the destination are removed first
// (removeStaleCopies). Sources not present are dropped; a source whose folder is the destination
// folder (the same folder, however named) is left alone. Each other source is copied with
// SafeCopy under the policy; with moveFiles, its file is removed only once the copy is in place,
// and only while it is still the file that was copied (another put in its place stays, and counts
// as failed). A source too long to be copied by its path is counted as failed too.
// A failed file is counted and the run goes on with the next; a stop ends the run before the next
// file, or inside the current one, whose copy is then abandoned.
MoveSummary RunMove(const MoveRequest& request, const std::atomic<bool>& stop,
                    const MoveProgress& progress = {}, const ChunkCopier& copier = copyChunk);

// 复制相同文件自动重命名: copies the source into the folder (ending with "/") under the first free
// name of its base with any numeric bracket suffix removed: base.ext, base[001].ext, ... The name
// is taken without ever replacing a file. 新纯文件名 gets the base of the name taken and 文件名
// the name, set only when a number was needed. False when nothing was copied.
bool 复制相同文件自动重命名(const std::string& 源文件长路径, const std::string& 目的文件夹,
                            std::string& 文件名, std::string& 新纯文件名, const std::atomic<bool>& stop,
                            const ChunkCopier& copier = copyChunk);

// The completion message of a run: "移动文件完成！", with a second line counting the files that
// could not be moved when there are any.
std::string MoveDoneMessage(const MoveSummary& summary);

}  // namespace foldrune
