// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "fs/FileSystem.h"

namespace foldrune {
class ExclusionPatterns;
}

// The one folder-walk engine behind the counts, the collectors, the folder size and the file scan.
//
// walkTree visits the root and its subfolders depth first, in pre-order, each folder's subfolders in
// the order the file system lists them, exactly as this recursive procedure would:
//
//     walk(folder):
//         if the folder does not exist: return            (nothing is visited)
//         descend = visit(folder)                         (the caller's callback)
//         if !descend or the folder could not be listed: return
//         for each subfolder s of the folder, in listing order:
//             walk(s)
//             if stop is raised: return                   (tested after each subfolder's walk only)
//
// It is iterative with an explicit stack, so any depth of nesting is walked (also paths longer than
// PATH_MAX: folders are opened relative to their parent), with a bounded number of open descriptors.
//
// Links: the root is followed when it is a link. Below it, a link to a folder is a subfolder that is
// visited (isLink(), never listed, never entered); every other link, dangling ones included, is a file.
//
// Mounts: file systems mounted below the root are walked, except the kernel's virtual ones (proc,
// sysfs, devtmpfs, devpts, cgroup, debugfs, tracefs and the like): the root of such a mount counts
// as a link to a folder. Only subfolders named like such a mount point when the walk began are
// checked (their device against their parent's, then their file-system type), so the walk makes no
// extra system call for any other folder.
//
// The callback runs on the calling thread, in the order above. On a large tree the engine may read
// folders ahead on a second thread, and on a tree that is not in the kernel's caches it reads
// subtrees ahead on many threads; what the callback sees and the order it sees it in do not
// change.
//
// Usage (count the files of the whole tree, stopping at the fixed points):
//
//     walk::WalkOptions opt;
//     opt.listLevels = 100;                 // read folders at levels 0..100
//     opt.statusPrefix = "统计目录：";
//     long long files = 0;
//     walk::walkTree(root, opt, gStop, [&](const walk::Folder& f) {
//         sink.status(f.status());          // "统计目录：" + path
//         files += f.fileCount();
//         return f.level() < 100;           // whether to walk its subfolders
//     });
//
// A file scan asks for names and properties of the files (statFiles, fileNames) and reads them from
// Folder::file(i) in listing order.
namespace foldrune::walk {

namespace detail {
class TreeWalker;
}

inline constexpr int kNoLevelLimit = INT_MAX;

// Gives each file a number of the caller's choosing (FileEntry::tag) on the thread that reads its
// folder, so that work decided by a name alone spreads over the threads reading ahead instead of
// waiting for the visit. Each thread that reads folders for a walk makes its own tagger
// (WalkOptions::makeTagger), so a tagger is used by one thread only.
class FileTagger {
  public:
    virtual ~FileTagger() = default;
    virtual std::uint32_t tag(std::string_view name) = 0;
};

struct WalkOptions {
    // Folders at levels 0 (the root) to listLevels are listed; a folder deeper than that is still
    // visited when its parent's callback asks for a descent, but unlisted (listed() is false,
    // counts are 0). Folders that will never be listed must not be read ahead, so set this to the
    // deepest level whose listing the callback uses.
    int listLevels = kNoLevelLimit;
    // Read each file's properties (FileInfo, present) while listing.
    bool statFiles = false;
    // Keep each file's name (FileEntry::name).
    bool fileNames = false;
    // With fileNames: makes the tagger of each thread that reads folders, on that thread.
    std::function<std::unique_ptr<FileTagger>()> makeTagger;
    // Put in front of the path in Folder::status(), e.g. "统计目录：".
    std::string_view statusPrefix;
    // Allow reading ahead on a second thread (results are the same either way).
    bool readAhead = true;
    // When reading ahead: read whole subtrees ahead on many threads once the walk's own reads are
    // seen to go to the disk (WhenCold), from the start (Always, for tests and benchmarks) or
    // never. Results are the same in every case.
    enum class SubtreeReading { WhenCold, Always, Never };
    SubtreeReading subtreeReading = SubtreeReading::WhenCold;
    // Entries whose names these patterns leave out are neither counted, nor listed, nor entered;
    // leftOut (when given) counts them, from whichever thread read their folder.
    std::shared_ptr<const ExclusionPatterns> leaveOut;
    std::atomic<std::uint64_t>* leftOut = nullptr;
};

// Sets options to leave out what the exclusion rules of the catalogue folder holding root name,
// counting in leftOut.
void leaveOutByRules(WalkOptions& options, std::string_view root, std::atomic<std::uint64_t>& leftOut);

// One direct file of a folder, as the listing found it.
struct FileEntry {
    std::string_view name;  // empty unless WalkOptions::fileNames
    bool present = false;   // statFiles: it could be read and is not a folder (vanished files: false)
    std::uint32_t tag = 0;  // WalkOptions::makeTagger's number for it; 0 without a tagger
    fs::FileInfo info;      // statFiles and present only
};

// One folder as the walk reaches it. Valid only during the callback.
class Folder {
  public:
    // The folder's full path: the root exactly as given, below it parent + "/" + name.
    std::string_view path() const { return path_; }
    // WalkOptions::statusPrefix followed by path().
    std::string_view status() const { return status_; }
    // 0 for the root, 1 for its direct subfolders, and so on.
    int level() const { return level_; }
    // A link to a folder, or the root of a kernel virtual file system below the walk's root: counted
    // as a folder, never listed or entered.
    bool isLink() const { return isLink_; }
    // The listing was read completely. False for links, unreadable folders, failed reads and
    // folders deeper than WalkOptions::listLevels; their counts are then 0.
    bool listed() const { return listed_; }
    // Number of direct files (every entry that is not a folder or a link to a folder).
    std::uint32_t fileCount() const { return fileCount_; }
    // Number of direct subfolders, links to folders included.
    std::uint32_t folderCount() const { return folderCount_; }
    // Its listing left entries out by WalkOptions::leaveOut: it is not empty, whatever its counts.
    bool leftSomethingOut() const { return leftOut_; }
    // The i-th direct file in listing order, 0 <= i < fileCount().
    FileEntry file(std::uint32_t i) const;

  private:
    friend class detail::TreeWalker;
    Folder() = default;

    const void* node_ = nullptr;
    std::string_view status_;
    std::string_view path_;
    int level_ = 0;
    bool isLink_ = false;
    bool listed_ = false;
    std::uint32_t fileCount_ = 0;
    std::uint32_t folderCount_ = 0;
    bool leftOut_ = false;
};

// Called once per folder reached, in pre-order; returns whether to walk its subfolders.
using FolderVisitor = std::function<bool(const Folder&)>;

// Walks the tree under root (see above). A root that is not an existing folder visits nothing.
// `stop` is tested after each subfolder's walk returns; the callback tests it wherever else the
// caller's procedure does (for instance in a file loop).
void walkTree(const std::string& root, const WalkOptions& options, const std::atomic<bool>& stop,
              const FolderVisitor& visit);

}  // namespace foldrune::walk
