#include "copymove/MoveRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "copymove/FileNames.h"
#include "util/fs/FileSystem.h"

namespace foldrune {

namespace {

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat st;
    if (!fs::lstatAnyLength(path, st))
        return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec, S_ISDIR(st.st_mode)};
}

bool sameObject(const std::string& a, const std::string& b, bool follow) {
    struct stat sa, sb;
    const auto look = follow ? ::stat : ::lstat;
    return look(a.c_str(), &sa) == 0 && look(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// True when the source's folder is the destination folder, by name or as the same folder.
bool alreadyInDestination(const SplitPath& split, const std::string& destination) {
    return split.folder == destination ||
           sameObject(split.folder.empty() ? "." : split.folder, destination, true);
}

// The copy under the first free name of the base without its numeric suffix.
CopyRequest freeNameRequest(const std::string& source, const SplitPath& split, const std::string& folder) {
    return CopyRequest{source, folder, StripNumberSuffix(split.base), split.ext, Commit::FreeName};
}

// True when the source is still the file that was copied: only that file is ever removed, never
// one put in its place while it was copied.
bool stillTheCopiedFile(const std::string& source, const CopyResult& copied) {
    struct stat st;
    return ::lstat(source.c_str(), &st) == 0 && st.st_dev == copied.sourceDevice &&
           st.st_ino == copied.sourceInode;
}

}  // namespace

bool PresentForMove(const std::string& path) {
    struct stat st;
    if (!fs::lstatAnyLength(path, st) || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        return false;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return nameStart < path.size() && path[nameStart] != '.';
}

bool 复制相同文件自动重命名(const std::string& 源文件长路径, const std::string& 目的文件夹,
                            std::string& 文件名, std::string& 新纯文件名, const std::atomic<bool>& stop,
                            const ChunkCopier& copier) {
    if (!PresentForMove(源文件长路径))
        return false;
    const CopyRequest request = freeNameRequest(源文件长路径, SplitFilePath(源文件长路径), 目的文件夹);
    const CopyResult copied = SafeCopy(request, stop, copier);
    if (copied.outcome != CopyResult::Done)
        return false;
    新纯文件名 = request.ext.empty() ? copied.name
                                     : copied.name.substr(0, copied.name.size() - request.ext.size() - 1);
    if (copied.name != JoinName(request.base, request.ext))
        文件名 = copied.name;
    return true;
}

MoveSummary RunMove(const MoveRequest& request, const std::atomic<bool>& stop, const MoveProgress& progress,
                    const ChunkCopier& copier) {
    MoveSummary summary;
    // Copies of an earlier run that was killed midway go first; they are never a user's file.
    removeStaleCopies(request.destination);
    std::vector<const std::string*> sources;
    for (const std::string& source : request.sources) {
        if (PresentForMove(source))
            sources.push_back(&source);
    }
    summary.considered = sources.size();
    if (sources.empty())
        return summary;
    if (progress.started)
        progress.started(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (stop.load()) {
            summary.stopped = true;
            break;
        }
        const std::string& source = *sources[i];
        const SplitPath split = SplitFilePath(source);
        if (alreadyInDestination(split, request.destination)) {
            if (progress.file)
                progress.file(i + 1, {});
            continue;
        }
        const std::string targetName = JoinName(split.base, split.ext);
        if (progress.file)
            progress.file(i + 1, targetName);
        const std::optional<FileStamp> from = stampOf(source);
        if (!from || from->folder || !PresentForMove(source))
            continue;  // vanished or replaced by a folder before its turn: nothing to move
        const std::string target = request.destination + targetName;
        if (sameObject(source, target, false))
            continue;  // the destination reaches this very file under its own name
        CopyRequest copy{source, request.destination, split.base, split.ext, Commit::NoReplace};
        switch (DecidePlacement(request.policy, *from, stampOf(target))) {
            case Placement::Skip:
                continue;
            case Placement::Copy:
                break;
            case Placement::Overwrite:
                copy.commit = Commit::Replace;
                break;
            case Placement::Rename:
                copy = freeNameRequest(source, split, request.destination);
                break;
        }
        const CopyResult copied = SafeCopy(copy, stop, copier);
        if (copied.outcome == CopyResult::Stopped) {
            summary.stopped = true;
            break;
        }
        if (copied.outcome != CopyResult::Done) {
            ++summary.failed;
            continue;
        }
        ++summary.placed;
        if (!request.moveFiles)
            continue;
        if (stillTheCopiedFile(source, copied) && ::unlink(source.c_str()) == 0) {
            ++summary.removed;
        } else {
            ++summary.failed;
        }
    }
    return summary;
}

std::string MoveDoneMessage(const MoveSummary& summary) {
    std::string text = "移动文件完成！";
    if (summary.failed > 0)
        text += "\r\n" + std::to_string(summary.failed) + "个文件无法移动。";
    return text;
}

}  // namespace foldrune
