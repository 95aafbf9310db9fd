// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <string>
#include <vector>

#include "filelist/FileList.h"
#include "filelist/FileRecord.h"
#include "filelist/IconCache.h"

// The second phase of the file scan and the texts around it.
//
// A scan command runs, in this order:
//   interface thread: show the busy panel; start the elapsed timer; set the header labels to
//     scanStartLabels(); if Check1 is checked, lv1.clear(); take the folders to scan
//   worker:           result = 扫描文件2文件列表(folders, ctx)         (FileScan.h; writes the status texts)
//                     stageScan(staged, std::move(result), now)
//   interface thread: totals = applyStagedScan(lv1, staged, imageList1); size the columns;
//                     status scanDoneStatus(now); labels scanEndLabels(totals, lv1.count(), kinds,
//                     seconds); hide the busy panel
//
// Every scan takes this one way from the walk's result to the rows of Lv1, whatever Lv1 holds:
// - stageScan, on the worker, does the costly part: it builds the rows into a list of its own
//   (FileList::appendScan into an unused list: row fields, the folder texts, a key met twice by
//   the walk left out, the widest rows) and the totals, and frees the records.
// - applyStagedScan, on the interface thread, does what only it may: each kind of the result gets
//   its kind in Lv1 and its icon through ImageList1 (IconCache lives on the interface thread), in
//   the result's order, so a kind met twice (two types of one description) is looked up once and
//   tried again only while it has no icon. Then Lv1 takes the staged rows over with a map from
//   the staged kinds to its own (FileList::takeRows): an empty Lv1 takes their storage, key index
//   and widest rows as they are, in one pass that sets each row's kind and icon; an Lv1 that keeps
//   the rows of earlier scans (Check1 unchecked) gets the staged rows appended in one batch, each
//   whose key it already holds left out, with a key look-up a row.
namespace foldrune {

// The totals of the last scan, kept by the main window; the file-list commands lower
// mScanTotalBytes when rows leave the list.
struct ScanTotals {
    std::int32_t mScanDirCount = 0;
    std::uint64_t mScanTotalBytes = 0;  // in bytes, exactly: removals take off each row's own size
    UnreadableFolders unreadable;       // of the last scan
    std::uint64_t leftOut = 0;          // entries the exclusion rules left out of the last scan
};

// A scan's rows built away from Lv1, with what applyStagedScan needs to hand them over.
struct StagedScan {
    FileList rows;                         // one row per record, in walk order, each key once
    std::vector<FileKind> kinds;           // the result's kinds, with their icon names
    std::vector<std::uint32_t> rowKindOf;  // each of the result's kinds as rows numbers it
    ScanTotals totals;                     // the walk's totals
    std::int64_t now = 0;                  // when the rows were built, seconds since the epoch
};

// On the worker: builds the rows of the walk's result and its totals; the records are released.
// Ages count the minutes up to now (seconds since the epoch).
void stageScan(StagedScan& out, ScanResult&& result, std::int64_t now);
// On the interface thread: the kinds' icons into ImageList1 (each kind met is looked up by its
// key, "K" + ext + "." + type, and added when missing; a kind whose icon cannot be made gives rows
// without icon and is tried again by the next scan), then the staged rows into Lv1 after its own,
// each row whose key Lv1 already holds left out. Returns the totals; staged is left spent.
ScanTotals applyStagedScan(FileList& lv1, StagedScan& staged, IconCache& imageList1);

// Both steps on the calling thread.
ScanTotals applyScan(FileList& lv1, ScanResult&& result, IconCache& imageList1, std::int64_t now);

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
