// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <string>

#include "filelist/FileList.h"
#include "filelist/FileRecord.h"
#include "filelist/IconCache.h"

// The second phase of the file scan and the texts around it, on the interface thread.
//
// A scan command runs, in this order:
//   interface thread: show the busy panel; start the elapsed timer; set the header labels to
//     scanStartLabels(); if Check1 is checked, lv1.clear(); take the folders to scan
//   worker:           result = 扫描文件2文件列表(folders, ctx)         (FileScan.h; writes the status texts)
//   interface thread: totals = applyScan(lv1, std::move(result), imageList1, now); size the columns;
//                     status scanDoneStatus(now); labels scanEndLabels(totals, lv1.count(), kinds,
//                     seconds); hide the busy panel
namespace foldrune {

// The totals of the last scan, kept by the main window; the file-list commands lower
// mScanTotalBytes when rows leave the list.
struct ScanTotals {
    std::int32_t mScanDirCount = 0;
    std::uint64_t mScanTotalBytes = 0;  // in bytes, exactly: removals take off each row's own size
    UnreadableFolders unreadable;       // of the last scan
    std::uint64_t leftOut = 0;          // entries the exclusion rules left out of the last scan
};

// Builds the rows of a scan in one batch: one row per record, in walk order, with its kind's icon.
// Each kind met is looked up in ImageList1 by its key ("K" + ext + "." + type) and added when
// missing; a kind whose icon cannot be made gives rows without icon and is tried again by the next
// scan. A record whose key the list already holds gives no row. Ages count the minutes up to now
// (seconds since the epoch). The records are released; the walk's totals are returned.
ScanTotals applyScan(FileList& lv1, ScanResult&& result, IconCache& imageList1, std::int64_t now);

// The rows of a scan built away from the interface thread: stageScan runs on the worker right after
// the walk and does the costly part of applyScan (row fields, key index, widest rows) into a list
// of its own; applyStagedScan then gives the rows to Lv1 on the interface thread in about the time
// of one pass over them. The outcome equals applyScan(lv1, result, imageList1, now).
struct StagedScan {
    FileList rows;         // built when staged is true
    ScanResult result;     // the kinds and totals (and the records when not staged)
    std::int64_t now = 0;  // when the rows were built, seconds since the epoch
    bool staged = false;
};

// On the worker: takes the walk's result; builds the rows apart when forFreshList is true (Lv1 was
// unused when the scan started), else keeps the result for applyScan.
void stageScan(StagedScan& out, ScanResult&& result, std::int64_t now, bool forFreshList);
// On the interface thread: the rows into Lv1, the kinds' icons into ImageList1; the totals.
ScanTotals applyStagedScan(FileList& lv1, StagedScan& staged, IconCache& imageList1);

// The five totals of the file list's header strip: files, folders, size, file kinds and the time
// the scan took (Label8, Label9, Label10, Label3, Label11). An empty text leaves its label as it is.
struct ScanHeaderTexts {
    std::string files, folders, size, kinds, seconds;
};

// The captions of the five labels, each with %1 where its value goes (the header strip shows them
// before the first scan too).
inline constexpr const char* kFilesCaption = QT_TRANSLATE_NOOP("foldrune::HeaderStrip", "文件总数：%1");
inline constexpr const char* kFoldersCaption = QT_TRANSLATE_NOOP("foldrune::HeaderStrip", "目录总数：%1");
inline constexpr const char* kSizeCaption = QT_TRANSLATE_NOOP("foldrune::HeaderStrip", "目录大小：%1");
inline constexpr const char* kKindsCaption = QT_TRANSLATE_NOOP("foldrune::HeaderStrip", "文件种类：%1");
inline constexpr const char* kSecondsCaption =
    QT_TRANSLATE_NOOP("foldrune::HeaderStrip", "扫描文件所用时间：%1秒");

// The captions alone, set when a scan starts; the file kinds keep their value (kinds is empty).
ScanHeaderTexts scanStartLabels();
// The totals after a scan: the rows now in the list, the folders and bytes of the walk, the
// number of file kinds cached, and the seconds the scan took ("#0.0").
ScanHeaderTexts scanEndLabels(const ScanTotals& totals, std::size_t rows, int kinds, double seconds);

// Status texts: when the walk starts, and when the scan is finished (with the date and time now).
inline constexpr const char* kScanStartStatus = QT_TRANSLATE_NOOP("foldrune::ScanTexts", "开始扫描目录...");
// When some folders could not be read, the finished text says how many.
// When the exclusion rules left entries out, it says how many.
std::string scanDoneStatus(std::int64_t now, const UnreadableFolders& unreadable = {},
                           std::uint64_t leftOut = 0);
// The tooltip of the file list's header strip after a scan: how many folders could not be read and
// the first few of them; empty when every folder was read.
std::string unreadableFoldersTip(const UnreadableFolders& unreadable);

}  // namespace foldrune
