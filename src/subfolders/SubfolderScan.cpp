// SPDX-License-Identifier: GPL-3.0-or-later
#include "subfolders/SubfolderScan.h"

#include <algorithm>
#include <cstdlib>

#include "stats/FolderWalks.h"
#include "text/Translate.h"

namespace foldrune {

FoundFolders findEmptySubfolders(const std::string& parent, const std::atomic<bool>& stop,
                                 ProgressSink& progress) {
    stats::WalkContext ctx{stop, progress};
    FoundFolders found;
    stats::查找空的子文件夹(parent, ctx, found.folders);
    // The walk adds to the count in its context, so the total is read once the walk has returned.
    // A raised stop leaves the count of what was passed until then.
    found.leftOut = ctx.leftOut.load();
    return found;
}

FoundFolders findAllSubfolders(const std::string& parent, int depth, const std::atomic<bool>& stop,
                               ProgressSink& progress) {
    stats::WalkContext ctx{stop, progress};
    FoundFolders found;
    stats::查找全部子文件夹(parent, depth, ctx, found.folders);
    found.leftOut = ctx.leftOut.load();
    return found;
}

std::string notDeletedText(std::size_t count) {
    return fillIn(translated("foldrune::SubfolderWindows", "有 %1 个文件夹无法删除。"),
                  {std::to_string(count)});
}

int depthOfChoice(const std::string& text) {
    // Text without a leading number reads as 0 and becomes depth 1; "7" stays 7 and "250" becomes
    // 100. Clamping comes before the cast, so a huge value cannot wrap when it is narrowed to int.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(value, 1L, 100L));
}

}  // namespace foldrune
