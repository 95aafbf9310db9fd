// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/ApplyScan.h"

#include <vector>

#include "base/Heap.h"
#include "text/NumberFormat.h"
#include "text/SizeFormat.h"
#include "text/TimeFormat.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// Lv1's kind of each kind of the result, each kind's icon looked up or made once.
std::vector<std::uint32_t> kindsInto(FileList& lv1, const std::vector<FileKind>& kinds,
                                     IconCache& imageList1) {
    std::vector<std::uint32_t> kindOf;
    kindOf.reserve(kinds.size());
    for (const FileKind& k : kinds) {
        const std::uint32_t kind = lv1.internKind(k.ext, k.type);
        // Image numbers start at 1 and 0 means no icon, so a kind that already has one in the list
        // skips the cache, while a kind whose icon failed earlier is tried again here.
        if (lv1.kindImage(kind) < 1) {
            const std::string key = IconCache::kindKey(k.ext, k.type);
            int image = imageList1.查找ImageList1(key);
            if (image < 1)
                image = imageList1.添加ICON到ImageList1(key, k.iconName, k.genericIconName);
            lv1.setKindImage(kind, image > 0 ? image : 0);
        }
        // One entry per entry of kinds, at the same index; applyStagedScan relies on this when it
        // pairs kindOf with rowKindOf.
        kindOf.push_back(kind);
    }
    return kindOf;
}

}  // namespace

void stageScan(StagedScan& out, ScanResult&& result, std::int64_t now) {
    out.now = now;
    out.totals = {result.mScanDirCount, result.mScanTotalBytes, std::move(result.unreadable), result.leftOut};
    // appendScan looks up the kind of each record in rowKindOf, so the table must be complete
    // before the rows are built. The kinds are read here and moved out only afterwards.
    out.rowKindOf.clear();
    out.rowKindOf.reserve(result.kinds.size());
    for (const FileKind& k : result.kinds)
        out.rowKindOf.push_back(out.rows.internKind(k.ext, k.type));
    out.rows.appendScan(result, out.rowKindOf, now);
    out.kinds = std::move(result.kinds);
    // Drops whatever appendScan and the moves above did not take over, before the heap is trimmed.
    result.release();
    trimHeap();
}

ScanTotals applyStagedScan(FileList& lv1, StagedScan& staged, IconCache& imageList1) {
    const std::vector<std::uint32_t> kindOf = kindsInto(lv1, staged.kinds, imageList1);
    // Indexed by the staged list's kind number, not by the result's. Result entries with the same
    // ext and type share one staged number: entries A, B, A give rowKindOf {0, 1, 0} in a fresh
    // list; with Lv1 numbers {4, 7, 4} kindMap becomes {4, 7}, the second A writing the same 4
    // again.
    std::vector<std::uint32_t> kindMap(staged.rows.kindCount(), 0);
    for (std::size_t k = 0; k < kindOf.size(); ++k)
        kindMap[staged.rowKindOf[k]] = kindOf[k];
    lv1.takeRows(staged.rows, kindMap);
    // Swapping with an empty vector gives the capacity back as well, which clear() would keep.
    std::vector<FileKind>().swap(staged.kinds);
    // A member reached through a reference is not moved implicitly on return; without std::move
    // the unreadable paths would be copied.
    return std::move(staged.totals);
}

ScanTotals applyScan(FileList& lv1, ScanResult&& result, IconCache& imageList1, std::int64_t now) {
    StagedScan staged;
    stageScan(staged, std::move(result), now);
    return applyStagedScan(lv1, staged, imageList1);
}

// One text of the file list's header strip: its caption pattern with the value in place of %1.
std::string headerText(const char* caption, const std::string& value) {
    return fillIn(translated("foldrune::HeaderStrip", caption), {value});
}

ScanHeaderTexts scanStartLabels() {
    return {headerText(kFilesCaption, ""), headerText(kFoldersCaption, ""), headerText(kSizeCaption, "KB"),
            "", headerText(kSecondsCaption, "")};
}

ScanHeaderTexts scanEndLabels(const ScanTotals& totals, std::size_t rows, int kinds, double seconds) {
    return {headerText(kFilesCaption, std::to_string(rows)),
            headerText(kFoldersCaption, std::to_string(totals.mScanDirCount)),
            headerText(kSizeCaption, 格式化文件大小(static_cast<double>(totals.mScanTotalBytes))),
            headerText(kKindsCaption, std::to_string(kinds)),
            headerText(kSecondsCaption, formatNumber(seconds, 1, false))};
}

std::string scanDoneStatus(std::int64_t now, const UnreadableFolders& unreadable, std::uint64_t leftOut) {
    std::string text = translated("foldrune::ScanTexts", "扫描目录完成.") + formatGeneralDateTime(now);
    if (unreadable.count > 0)
        text += fillIn(translated("foldrune::ScanTexts", "（%1 个文件夹无法读取）"),
                       {std::to_string(unreadable.count)});
    if (leftOut > 0)
        text += fillIn(translated("foldrune::ScanTexts", "（已按排除规则略过 %1 项）"),
                       {std::to_string(leftOut)});
    return text;
}

std::string unreadableFoldersTip(const UnreadableFolders& unreadable) {
    if (unreadable.count == 0)
        return {};
    std::string text =
        fillIn(translated("foldrune::ScanTexts", "%1 个文件夹无法读取（没有权限或读取出错）："),
               {std::to_string(unreadable.count)});
    for (const std::string& path : unreadable.first)
        text += "\n" + path;
    // The count can exceed the number of paths kept: a count of 12 with 5 paths gives five lines
    // and then the ellipsis line.
    if (unreadable.count > unreadable.first.size())
        text += "\n……";
    return text;
}

}  // namespace foldrune
