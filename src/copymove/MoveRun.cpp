// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/MoveRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "copymove/FileNames.h"
#include "copymove/Logging.h"
#include "copymove/NameTaking.h"
#include "copymove/RemovalBatch.h"
#include "copymove/SourceFolder.h"
#include "fs/ErrorText.h"
#include "fs/FileSystem.h"
#include "fs/SafeCopy.h"
#include "fs/Trash.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// Keeps whole seconds only, so two files changed within the same second look equally old to the
// same-name policy.
FileStamp stampOf(const struct stat& st) {
    return FileStamp{static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec, S_ISDIR(st.st_mode)};
}

// Inode numbers are unique only within one file system, so the device has to match too.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

struct FileIdHash {
    std::size_t operator()(const FileId& id) const { return std::hash<ino_t>()(id.inode) ^ (id.device << 1); }
};

// A copy this run made of a file with several hard links, so that its other links become links
// of the copy.
struct LinkedCopy {
    std::string name;
    ino_t inode;
};

const char* placementName(Placement placement) {
    switch (placement) {
        case Placement::Copy:
            return "placed under its own name";
        case Placement::Skip:
            return "skipped";
        case Placement::Overwrite:
            return "placed over it, the file there going to the trash";
        case Placement::Rename:
            return "placed under a numbered name";
    }
    return "";
}

// How one source takes its name in the destination.
struct Naming {
    // Starts as Copy in moveOne() and changes only when the name is already in use.
    Placement placement;
    std::string base, ext;  // for a numbered name: the base without its number
    bool dot = false;
};

// Carries one run from its list of sources to its summary. Each source goes through moveOne(),
// which places it by a rename or by a copy; the source of a copy is removed later, in batches. The
// request, stop flag, progress and options are held by reference and must outlive the runner.
class MoveRunner {
  public:
    MoveRunner(const MoveRequest& request, const std::atomic<bool>& stop, const MoveProgress& progress,
               const MoveOptions& options)
        : request_(request), stop_(stop), progress_(progress), options_(options), folders_(request.roots) {}

    MoveSummary run();

  private:
    // Next means the source is dealt with, whether placed, skipped or counted as failed; only Stop
    // ends the run.
    enum class Step { Next, Stop };

    Step moveOne(std::size_t position, const std::string& source);
    Step placeByCopy(std::shared_ptr<const SourceFolder> folder, const std::string& name,
                     const struct stat& st, const Naming& naming, const std::string& source);
    // True when the source is settled, which includes a failure already reported; false leaves the
    // cause in error for the caller to handle.
    bool placeByRename(const SourceFolder& folder, const std::string& name, const Naming& naming,
                       const std::string& source, int& error);
    std::string takeName(const Naming& naming, const std::string& name, const TakeName& take, int& error);
    bool trashTarget(const std::string& name);
    std::optional<LinkedCopy> linkedCopyOf(const struct stat& st) const;
    std::shared_ptr<const SourceFolder> folderOf(const std::string& source, int& error);
    bool openDestination();
    void notMoved(const std::string& path, NotMovedReason reason, int error = 0);
    void failed(const SourceFolder& folder, const std::string& name, const std::string& path, int error);
    void flushRemovals();
    // The decision for a source whose name is taken in the destination.
    void logSameName(const std::string& source, Placement placement, bool placedByRun) const;
    void logPlaced(const std::string& source, const std::string& name, const std::string& placed) const;

    const MoveRequest& request_;
    const std::atomic<bool>& stop_;
    const MoveProgress& progress_;
    const MoveOptions& options_;
    MoveSummary summary_;
    fs::UniqueFd destination_;
    struct stat destinationStat_ {};
    std::optional<std::uint64_t> destinationMount_;
    fs::ItemFolders folders_;
    // The folder of the latest source, kept so that neighbouring sources from one folder do not
    // open it again.
    std::shared_ptr<const SourceFolder> lastFolder_;
    int lastFolderError_ = 0;
    std::unordered_set<std::string> placedNames_;  // names this run gave in the destination
    // Keyed by the source's device and inode, so a second link is recognised whatever its name or
    // folder.
    std::unordered_map<FileId, LinkedCopy, FileIdHash> linkedCopies_;
    std::optional<RemovalBatch> removals_;
};

// Opens the destination once for the run; every name in it is then taken relative to it.
bool MoveRunner::openDestination() {
    if (request_.destinationFolder) {
        // A description of its own, so that the run's lock on the folder is not the caller's.
        destination_.reset(
            ::openat(request_.destinationFolder->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    } else {
        destination_.reset(::open(request_.destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    // The destination's identity is needed later, to recognise sources that already lie in it and
    // to compare devices, so a failed fstat counts as a failed open.
    return destination_.valid() && ::fstat(destination_.get(), &destinationStat_) == 0;
}

MoveSummary MoveRunner::run() {
    // Copies of an earlier run that was killed midway go first; they are never a user's file.
    if (request_.destinationFolder)
        fs::removeStaleCopies(request_.destinationFolder->get());
    else
        fs::removeStaleCopies(request_.destination);
    // Points into the request's own list, which stays in place for the whole run. Filtering first
    // lets progress_.started give the number of files that will really be tried.
    std::vector<const std::string*> sources;
    for (const std::string& source : request_.sources) {
        if (presentForMove(source))
            sources.push_back(&source);
    }
    summary_.considered = sources.size();
    if (sources.empty())
        return summary_;
    if (!openDestination()) {
        // Saved at once, because the logging below may change errno.
        const int error = errno;
        qCDebug(lcMove, "the destination %s cannot be opened: %s", request_.destination.c_str(),
                fs::errorText(error).c_str());
        const NotMovedReason reason = reasonOfError(error);
        // Every source is reported with the same reason, so the summary shows them all as failed
        // instead of an empty run.
        for (const std::string* source : sources)
            notMoved(*source, reason, error);
        return summary_;
    }
    destinationMount_ = mountOf(destination_.get());
    // Lives until run() returns, so it also covers the last flush of removals.
    const fs::FolderInUse inUse(destination_.get());
    // Built only now because it needs the open destination. flushRemovals() uses it without a
    // test, so nothing may call that before this point.
    removals_.emplace(destination_.get(), options_.batchFiles, options_.batchBytes);
    if (progress_.started)
        progress_.started(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Progress counts from 1, hence i + 1. The flag is tested between files here, and the
        // copier receives it as well, so a long copy can end with Step::Stop.
        if (stop_.load() || moveOne(i + 1, *sources[i]) == Step::Stop) {
            summary_.stopped = true;
            break;
        }
    }
    // Needed after a stop too: copies already placed still have their sources waiting in the
    // batch.
    flushRemovals();
    // A copy-only run queues no removals, so its files are pushed to the disk here, once for the
    // whole run and not once per file.
    if (!request_.moveFiles && summary_.placed > 0)
        ::syncfs(destination_.get());
    return summary_;
}

// A failed open leaves lastFolder_ empty, so the next source of that folder tries again; only
// success is remembered. The path keeps its trailing slash: /a/b/c.txt is looked up as /a/b/.
std::shared_ptr<const SourceFolder> MoveRunner::folderOf(const std::string& source, int& error) {
    const std::size_t slash = source.rfind('/');
    const std::string path = slash == std::string::npos ? "./" : source.substr(0, slash + 1);
    if (!lastFolder_ || lastFolder_->path != path)
        lastFolder_ = openSourceFolder(folders_, source, lastFolderError_);
    error = lastFolder_ ? 0 : lastFolderError_;
    return lastFolder_;
}

void MoveRunner::notMoved(const std::string& path, NotMovedReason reason, int error) {
    qCDebug(lcMove, "%s not moved: %s%s%s", path.c_str(), notMovedText(reason), error != 0 ? ", " : "",
            error != 0 ? fs::errorText(error).c_str() : "");
    // Counts every failure, while the list below stops growing at kListedNotMoved.
    // moveDoneMessage() tells from the difference that some are left out.
    ++summary_.failed;
    if (summary_.notMoved.size() < kListedNotMoved)
        summary_.notMoved.push_back({path, reason});
}

// A step failed with error: the source is counted as not moved, unless it is simply gone (removed
// by another program since the run began), which is no failure of the run.
void MoveRunner::failed(const SourceFolder& folder, const std::string& name, const std::string& path,
                        int error) {
    struct stat st {};
    // This test overwrites errno, which is why the original failure comes in as a parameter. Only
    // ENOENT means gone; if the test fails in another way, the source is still reported.
    if (::fstatat(folder.fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return;
    notMoved(path, reasonOfError(error), error);
}

void MoveRunner::logSameName(const std::string& source, Placement placement, bool placedByRun) const {
    if (placedByRun) {
        qCDebug(lcMove, "%s: this run already placed a file of its name in the destination: %s",
                source.c_str(), placementName(placement));
        return;
    }
    qCDebug(lcMove, "%s: its name is taken in the destination; the same-name policy %d (%s): %s",
            source.c_str(), static_cast<int>(request_.policy),
            policyCaption(static_cast<int>(request_.policy)), placementName(placement));
}

void MoveRunner::logPlaced(const std::string& source, const std::string& name,
                           const std::string& placed) const {
    if (placed != name)
        qCDebug(lcMove, "%s: placed as %s", source.c_str(), placed.c_str());
}

void MoveRunner::flushRemovals() {
    // The batch answers for each removal. A failure with copyRemoved undoes the placing: the count
    // goes down and the name is freed, so a later source of that name is not numbered because of
    // it. Without copyRemoved the copy stays, and the file counts both as placed and as failed.
    removals_->flush(
        [this](const PendingRemoval& removal, std::optional<NotMovedReason> failure, bool copyRemoved) {
            if (!failure) {
                ++summary_.removed;
                return;
            }
            if (copyRemoved) {
                qCDebug(lcMove, "%s: its copy %s is taken back out of the destination", removal.path.c_str(),
                        removal.placed.c_str());
                --summary_.placed;
                placedNames_.erase(removal.placed);
            }
            notMoved(removal.path, *failure);
        });
}

bool MoveRunner::trashTarget(const std::string& name) {
    struct stat st {};
    if (::fstatat(destination_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return true;  // gone meanwhile: nothing to keep
    // Reached also when the test above failed for a reason other than ENOENT; the trash call then
    // decides.
    return moveToTrashAt(destination_.get(), name) == 0;
}

std::string MoveRunner::takeName(const Naming& naming, const std::string& name, const TakeName& take,
                                 int& error) {
    // Only a numbered name may be tried repeatedly. Otherwise there is one attempt under the exact
    // name, and an empty result with error set tells the caller it failed.
    if (naming.placement == Placement::Rename)
        return takeFreeName(destination_.get(), naming.base, naming.ext, naming.dot, take, error);
    error = take(name);
    return error == 0 ? name : std::string();
}

// Settles one source in a fixed order: reach its folder, look at the file again, rule out the
// destination itself, choose the name, then rename or copy. The file is looked at again because it
// may have changed since run() listed it, and everything that can refuse the move comes before the
// first change on disk where possible.
MoveRunner::Step MoveRunner::moveOne(std::size_t position, const std::string& source) {
    int reachError = 0;
    const std::shared_ptr<const SourceFolder> folder = folderOf(source, reachError);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is the name.
    const std::string name = source.substr(source.rfind('/') + 1);
    if (!folder &&
        (reachError == ELOOP || reachError == ENOTDIR || reachError == ESTALE || reachError == EXDEV)) {
        // Its folder is no longer reached from the root without a link: left where it is.
        notMoved(source, NotMovedReason::SourceReplaced);
        return Step::Next;
    }
    struct stat st {};
    if (!folder || ::fstatat(folder->fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
        return Step::Next;  // vanished or replaced by a folder before its turn: nothing to move
    }
    // The file already lies in the destination. Progress still moves on, with an empty name, but
    // nothing is counted as placed or failed.
    if (sameFile(folder->st, destinationStat_)) {
        if (progress_.file)
            progress_.file(position, {});
        return Step::Next;
    }
    if (progress_.file)
        progress_.file(position, name);

    struct stat target {};
    // Links are not followed, so a link in the destination whose target is missing still takes the
    // name.
    const bool taken = ::fstatat(destination_.get(), name.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0;
    if (taken && sameFile(st, target))
        return Step::Next;  // the destination reaches this very file under its own name
    const SplitPath split = SplitFilePath(name);
    // The number is stripped beforehand for a possible rename: report[007].txt keeps report as its
    // base, so it becomes report[001].txt and not report[007][001].txt.
    Naming naming{Placement::Copy, StripNumberSuffix(split.base), split.ext, split.dot};
    const bool placedByRun = placedNames_.contains(name);
    // Comes before the policy, which might answer Overwrite. With /a/x.txt and /b/x.txt in one
    // run, the second would otherwise send the first to the trash.
    if (placedByRun)
        naming.placement = Placement::Rename;  // never replace what this run put there
    else if (taken)
        naming.placement = decidePlacement(request_.policy, stampOf(st), stampOf(target));
    if (placedByRun || taken)
        logSameName(source, naming.placement, placedByRun);
    // A skip is a decision and not a failure, so no counter changes.
    if (naming.placement == Placement::Skip)
        return Step::Next;
    struct stat resolved {};
    // The source is a link to the very file it would replace. With that file in the trash, the
    // link would lead nowhere, or to itself once placed under that name. The last argument 0 makes
    // fstatat follow the link.
    if (naming.placement == Placement::Overwrite && S_ISLNK(st.st_mode) &&
        ::fstatat(folder->fd.get(), name.c_str(), &resolved, 0) == 0 && sameFile(resolved, target)) {
        notMoved(source, NotMovedReason::LinkToTarget);
        return Step::Next;
    }
    // Mounts are compared when both are known, because rename() refuses to cross mount points even
    // when they show the same file system, as bind mounts do. Device numbers are the fallback.
    const bool oneMount = folder->mount && destinationMount_ ? *folder->mount == *destinationMount_
                                                             : folder->st.st_dev == destinationStat_.st_dev;
    const bool renaming = request_.moveFiles && options_.renameWithinFileSystem && oneMount;
    // A rename that the source's folder refuses changes nothing, so it needs no look ahead; a copy,
    // or a file sent to the trash first, would be undone, so they are not begun.
    const auto blocker = [&] { return request_.moveFiles ? removalBlocker(*folder, name, st) : 0; };
    if (!renaming || naming.placement == Placement::Overwrite) {
        if (const int blocked = blocker(); blocked != 0) {
            notMoved(source, NotMovedReason::CannotRemoveSource, blocked);
            return Step::Next;
        }
    }
    if (renaming) {
        int error = 0;
        if (placeByRename(*folder, name, naming, source, error))
            return Step::Next;
        // Either folder may have caused these errors. The blocker tells whether it is the source's
        // side; if it finds nothing, the error is reported as it came.
        if (error == EPERM || error == EACCES) {
            if (const int blocked = blocker(); blocked != 0) {
                notMoved(source, NotMovedReason::CannotRemoveSource, blocked);
                return Step::Next;
            }
        }
        // EXDEV means the two sides were not one mount after all, so the file is copied instead.
        // If an overwrite has already sent the target to the trash, trashTarget() finds the name
        // gone during the copy and goes on.
        if (error != EXDEV) {
            failed(*folder, name, source, error);
            return Step::Next;
        }
    }
    return placeByCopy(folder, name, st, naming, source);
}

bool MoveRunner::placeByRename(const SourceFolder& folder, const std::string& name, const Naming& naming,
                               const std::string& source, int& error) {
    // The target has to leave first, because the rename below does not replace an existing file.
    if (naming.placement == Placement::Overwrite && !trashTarget(name)) {
        notMoved(source, NotMovedReason::CannotTrashTarget);
        return true;
    }
    const std::string placed = takeName(
        naming, name,
        [&](const std::string& as) { return renameNoReplace(folder.fd.get(), name, destination_.get(), as); },
        error);
    if (placed.empty())
        return false;
    logPlaced(source, name, placed);
    placedNames_.insert(placed);
    ++summary_.placed;
    // A rename places the file and takes it from its source in one step, so both counts rise and
    // no removal is queued.
    ++summary_.removed;
    return true;
}

std::optional<LinkedCopy> MoveRunner::linkedCopyOf(const struct stat& st) const {
    const auto found = linkedCopies_.find(FileId{st.st_dev, st.st_ino});
    if (found == linkedCopies_.end())
        return std::nullopt;
    // Only while the copy is there and the file has not been written to since it was made.
    struct stat copy {};
    // The inode shows that the name still leads to the copy this run made. Size and time, down to
    // the nanosecond, are compared with the source as it is now; any difference gives no result,
    // and the source is then copied in full.
    if (::fstatat(destination_.get(), found->second.name.c_str(), &copy, AT_SYMLINK_NOFOLLOW) != 0 ||
        copy.st_ino != found->second.inode || copy.st_size != st.st_size ||
        copy.st_mtim.tv_sec != st.st_mtim.tv_sec || copy.st_mtim.tv_nsec != st.st_mtim.tv_nsec) {
        return std::nullopt;
    }
    return found->second;
}

MoveRunner::Step MoveRunner::placeByCopy(std::shared_ptr<const SourceFolder> folder, const std::string& name,
                                         const struct stat& st, const Naming& naming,
                                         const std::string& source) {
    // A file with a single link cannot have been copied under another name, so the lookup is left
    // out for it.
    const std::optional<LinkedCopy> linked = st.st_nlink > 1 ? linkedCopyOf(st) : std::nullopt;
    fs::CopyOutcome copied;
    if (linked) {
        // Another link of a file this run copied: a link of that copy, watched like a copy.
        fs::UniqueFd in(::openat(folder->fd.get(), name.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        // The name may lead to another file by now, so what was opened is compared with the file
        // examined before. If it differs, watch stays empty.
        if (in.valid() && ::fstat(in.get(), &opened) == 0 && sameFile(opened, st))
            copied.watch.emplace(std::move(in), opened);
        // No bytes were written; take makes a link in the destination instead of renaming a
        // temporary copy.
        copied.kind = fs::CopyOutcome::Done;
    } else {
        copied =
            fs::writeTemporaryCopy(folder->fd.get(), name, st, destination_.get(), stop_, options_.copier);
    }
    switch (copied.kind) {
        case fs::CopyOutcome::Done:
            break;
        // The only outcome that ends the run. The source is not counted as failed, since the stop
        // was asked for.
        case fs::CopyOutcome::Stopped:
            return Step::Stop;
        case fs::CopyOutcome::Changed:
            qCDebug(lcMove,
                    "%s: the copy across file systems is refused, the source changed while it was copied",
                    source.c_str());
            notMoved(source, NotMovedReason::ChangedDuringCopy);
            return Step::Next;
        case fs::CopyOutcome::InUse:
            notMoved(source, NotMovedReason::InUse);
            return Step::Next;
        case fs::CopyOutcome::Failed:
            failed(*folder, name, source, copied.error);
            return Step::Next;
    }
    // Comes only after the copy is complete, so a copy that fails, is stopped or is refused leaves
    // the target where it was.
    if (naming.placement == Placement::Overwrite && !trashTarget(name)) {
        notMoved(source, NotMovedReason::CannotTrashTarget);
        return Step::Next;
    }
    const int destination = destination_.get();
    // Both ways refuse a name that exists and give back the error code, or 0. That lets
    // takeFreeName() try names directly, without a separate test that another program could
    // outrun.
    const TakeName take = [&](const std::string& as) {
        if (linked)
            return ::linkat(destination, linked->name.c_str(), destination, as.c_str(), 0) == 0 ? 0 : errno;
        return renameNoReplace(destination, copied.copy.name(), destination, as);
    };
    int error = 0;
    const std::string placed = takeName(naming, name, take, error);
    if (placed.empty()) {
        notMoved(source, reasonOfError(error));
        return Step::Next;
    }
    // Called only once the name is taken, so none of the early returns above keeps a copy.
    copied.copy.keep();
    logPlaced(source, name, placed);
    placedNames_.insert(placed);
    ++summary_.placed;
    // Read for its inode, which later tells this copy from another file under the same name. If
    // the call fails, the inode stays 0 from the initialiser.
    struct stat copy {};
    ::fstatat(destination, placed.c_str(), &copy, AT_SYMLINK_NOFOLLOW);
    // Remembers the first full copy for the other links to come. When linkedCopyOf() has turned an
    // outdated copy down, the newer one takes its entry here.
    if (S_ISREG(st.st_mode) && st.st_nlink > 1 && !linked)
        linkedCopies_[FileId{st.st_dev, st.st_ino}] = LinkedCopy{placed, copy.st_ino};
    if (!request_.moveFiles)
        return Step::Next;
    // The removal holds a share of the folder, so its descriptor stays open until the flush even
    // after lastFolder_ has moved on to another one.
    PendingRemoval removal{std::move(folder),       name,   source,     st.st_dev, st.st_ino,
                           std::move(copied.watch), placed, copy.st_ino};
    // The file is already counted as placed and listed in placedNames_, as it must be, because a
    // flush may take both back for this very file.
    if (removals_->add(std::move(removal), static_cast<std::uint64_t>(st.st_size)))
        flushRemovals();
    return Step::Next;
}

}  // namespace

bool presentForMove(const std::string& path) {
    struct stat st;
    if (!fs::lstatAnyLength(path, st) || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        return false;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Leaves out names that begin with a dot, such as .bashrc, and paths that end in a slash,
    // where nameStart equals the size.
    return nameStart < path.size() && path[nameStart] != '.';
}

MoveSummary runMove(const MoveRequest& request, const std::atomic<bool>& stop, const MoveProgress& progress,
                    const MoveOptions& options) {
    // The runner lasts only for this call, so the references it holds cannot outlive the
    // arguments.
    return MoveRunner(request, stop, progress, options).run();
}

// Copies one file into the folder and leaves the source in place. It uses the same temporary copy
// and name taking as a run, but has no same-name policy. On false neither 文件名 nor 新纯文件名 has been
// changed.
bool 复制相同文件自动重命名(const std::string& 源文件长路径, const std::string& 目的文件夹,
                            std::string& 文件名, std::string& 新纯文件名, const std::atomic<bool>& stop,
                            const fs::ChunkCopier& copier) {
    if (!presentForMove(源文件长路径))
        return false;
    const std::shared_ptr<const SourceFolder> folder = openSourceFolder(源文件长路径);
    const std::string name = 源文件长路径.substr(源文件长路径.rfind('/') + 1);
    struct stat st {};
    const fs::UniqueFd destination(::open(目的文件夹.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder || !destination.valid() ||
        ::fstatat(folder->fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const fs::FolderInUse inUse(destination.get());
    fs::CopyOutcome copied =
        fs::writeTemporaryCopy(folder->fd.get(), name, st, destination.get(), stop, copier);
    // A stop, a change during the copy and a failure all give the same false; the caller learns no
    // reason.
    if (copied.kind != fs::CopyOutcome::Done)
        return false;
    const SplitPath split = SplitFilePath(name);
    const std::string base = StripNumberSuffix(split.base);
    int error = 0;
    const std::string placed = takeFreeName(
        destination.get(), base, split.ext, split.dot,
        [&](const std::string& as) {
            return renameNoReplace(destination.get(), copied.copy.name(), destination.get(), as);
        },
        error);
    if (placed.empty())
        return false;
    copied.copy.keep();
    ::syncfs(destination.get());
    // Cuts the extension and its dot: report[001].txt has 15 characters, less 4 leaves
    // report[001]. Without a dot nothing is cut.
    新纯文件名 = placed.substr(0, placed.size() - (split.dot ? split.ext.size() + 1 : 0));
    // Compared with the name without its number, not with the source's name. If report[007].txt is
    // placed as report.txt, 文件名 keeps what the caller passed in.
    if (placed != joinName(base, split.ext, split.dot))
        文件名 = placed;
    return true;
}

std::string moveDoneMessage(const MoveSummary& summary) {
    std::string text = translated("foldrune::MoveRun", "移动文件完成！");
    if (summary.failed == 0)
        return text;
    text += "\r\n" +
            fillIn(translated("foldrune::MoveRun", "%1个文件无法移动。"), {std::to_string(summary.failed)});
    for (const NotMovedFile& file : summary.notMoved)
        text += "\r\n" + fillIn(translated("foldrune::MoveRun", "%1：%2"),
                                {file.path, translated("foldrune::NotMoved", notMovedText(file.reason))});
    // With 5 failures and 3 of them listed, the closing dots show that the list is not complete.
    if (summary.failed > summary.notMoved.size())
        text += "\r\n……";
    return text;
}

}  // namespace foldrune
