// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/FolderWalks.h"

#include <algorithm>

#include "text/Translate.h"
#include "walk/WalkTree.h"

namespace foldrune::stats {

namespace {

constexpr const char* kSearching = QT_TRANSLATE_NOOP("foldrune::Walks", "搜索目录：");
constexpr const char* kCounting = QT_TRANSLATE_NOOP("foldrune::Walks", "统计目录：");

// Folders at levels 0 to 下几层 are processed; their subfolders are walked below level 下几层.
bool withinDepth(const walk::Folder& folder, std::int32_t 下几层) {
    return folder.level() < 下几层;
}

// The collectors count their folders like the other walks, pacing nothing but the shared counter.
void countFolder(WalkContext& ctx) {
    if (++ctx.yieldCount > 100)
        ctx.yieldCount = 0;
}

// The walk of 统计全部子文件夹数目 and 统计全部子文件夹文件数目: adds what `count` gives per folder.
template <typename Count>
void addPerFolder(const std::string& ml, std::int32_t 下几层, WalkContext& ctx, std::int32_t& total,
                  Count count) {
    walk::WalkOptions options;
    options.listLevels = std::max<std::int32_t>(下几层, 0);
    const std::string counting = translated("foldrune::Walks", kCounting);
    options.statusPrefix = counting;
    walk::leaveOutByRules(options, ml, ctx.leftOut);
    walk::walkTree(ml, options, ctx.stop, [&](const walk::Folder& folder) {
        ctx.progress.status(folder.status());
        ctx.progress.counted(1, folder.fileCount());
        addCount(total, count(folder));
        return withinDepth(folder, 下几层);
    });
}

}  // namespace

void 查找空的子文件夹(const std::string& ml, WalkContext& ctx, std::vector<std::string>& list) {
    walk::WalkOptions options;
    const std::string searching = translated("foldrune::Walks", kSearching);
    options.statusPrefix = searching;
    walk::leaveOutByRules(options, ml, ctx.leftOut);
    walk::walkTree(ml, options, ctx.stop, [&](const walk::Folder& folder) {
        ctx.progress.status(folder.status());
        // A folder whose only entries were left out by the rules is not empty.
        if (folder.listed() && folder.fileCount() == 0 && folder.folderCount() == 0 &&
            !folder.leftSomethingOut()) {
            list.emplace_back(folder.path());
        }
        countFolder(ctx);
        return true;
    });
}

void 查找全部子文件夹(const std::string& ml, std::int32_t 下几层, WalkContext& ctx,
                      std::vector<std::string>& list) {
    walk::WalkOptions options;
    // Only folders whose subfolders are walked need their listing.
    options.listLevels = std::max<std::int32_t>(下几层, 0) - 1;
    const std::string searching = translated("foldrune::Walks", kSearching);
    options.statusPrefix = searching;
    walk::leaveOutByRules(options, ml, ctx.leftOut);
    walk::walkTree(ml, options, ctx.stop, [&](const walk::Folder& folder) {
        ctx.progress.status(folder.status());
        list.emplace_back(folder.path());
        countFolder(ctx);
        return withinDepth(folder, 下几层);
    });
}

void 统计全部子文件夹数目(const std::string& ml, std::int32_t 下几层, WalkContext& ctx,
                          std::int32_t& 子目录总数) {
    addPerFolder(ml, 下几层, ctx, 子目录总数,
                 [](const walk::Folder& folder) { return folder.folderCount(); });
}

void 统计全部子文件夹文件数目(const std::string& ml, std::int32_t 下几层, WalkContext& ctx,
                              std::int32_t& 子文件总数) {
    addPerFolder(ml, 下几层, ctx, 子文件总数, [](const walk::Folder& folder) { return folder.fileCount(); });
}

}  // namespace foldrune::stats
