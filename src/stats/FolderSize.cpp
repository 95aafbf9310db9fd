// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/FolderSize.h"

#include "walk/WalkTree.h"

namespace foldrune::stats {

namespace {

// The file loop of one folder: every file still there adds its size; the counter passes 10 every
// 11 files, and only then is the stop flag tested.
double sumFiles(const walk::Folder& folder, WalkContext& ctx) {
    double sum = 0;
    for (std::uint32_t i = 0; i < folder.fileCount(); ++i) {
        walk::FileEntry file = folder.file(i);
        if (file.present)
            sum += static_cast<double>(file.info.size);
        if (++ctx.yieldCount > 10) {
            ctx.yieldCount = 0;
            if (ctx.stop.load(std::memory_order_acquire))
                break;
        }
    }
    return sum;
}

}  // namespace

double GetFolderSize(const std::string& path, WalkContext& ctx) {
    if (!fs::FolderExists(path))
        return -1;
    double total = 0;
    SumTreeFileSizes(path, total, ctx);
    return total;
}

void SumTreeFileSizes(const std::string& path, double& accumulator, WalkContext& ctx) {
    walk::WalkOptions options;
    options.statFiles = true;
    walk::leaveOutByRules(options, path, ctx.leftOut);
    walk::walkTree(path, options, ctx.stop, [&](const walk::Folder& folder) {
        if (++ctx.yieldCount > 100)
            ctx.yieldCount = 0;
        ctx.progress.counted(1, folder.fileCount());
        // No level limit is set, so a folder that is not a link and was not listed could not be read.
        if (!folder.isLink() && !folder.listed() && ctx.unreadableFolders < UINT32_MAX)
            ++ctx.unreadableFolders;
        accumulator += sumFiles(folder, ctx);
        return true;
    });
}

double SumFolderFileSizes(const std::string& path, WalkContext& ctx) {
    walk::WalkOptions options;
    options.listLevels = 0;
    options.statFiles = true;
    double sum = 0;
    walk::leaveOutByRules(options, path, ctx.leftOut);
    walk::walkTree(path, options, ctx.stop, [&](const walk::Folder& folder) {
        sum = sumFiles(folder, ctx);
        return false;
    });
    return sum;
}

}  // namespace foldrune::stats
