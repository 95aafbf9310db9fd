// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <QtGlobal>

#include "filelist/ApplyScan.h"
#include "filelist/FileList.h"
#include "fs/Trash.h"

// What the commands of the file list's menu do to its rows, without widgets.
namespace foldrune {

// The extension as the menu compares it: lower case (ASCII letters; other bytes as they are),
// without leading and trailing spaces.
std::string menuExtension(std::string_view ext);

// The extensions of the rows for the select-by-type entries: each once, non-empty, gathered
// through lv3, which keeps one row per extension sorted by its text, and answered in lv3's order.
std::vector<std::string> gatherExtensions(const FileList& lv1, TextReportList& lv3);

struct TypeSelection {
    std::size_t count = 0;  // rows selected
    std::size_t last = 0;   // position of the last of them, 0 when none
};

// Selects exactly the rows whose extension equals ext ignoring case and deselects all others.
TypeSelection selectByType(FileList& lv1, std::string_view ext);

// "您选中了N个文件。 "
std::string selectedFilesMessage(std::size_t count);

// The keys of the selected rows, first to last; rows without a key are left out.
std::vector<std::string> selectedKeys(const ReportList& rows);

// Moves each file to the trash, first to last, until stop is raised; answers the files still there
// afterwards, with the reason each stayed (a file that was gone already counts as deleted; a folder
// found in its place is not touched and the file counts as gone). Each file is reached from the
// root it was scanned under (roots: the list's scanRoots()) without following a link; a file that
// can no longer be reached so stays, and counts among those still there.
TrashFailures deleteFilesToTrash(const std::vector<std::string>& paths,
                                 const std::vector<fs::ScanRoot>& roots, const std::atomic<bool>& stop);

// Whether a folder of the list is still reached from the root it was scanned under without a link
// on the way (itself included); the list's folder is opened only then, else the message below says
// why not.
bool stillInScannedTree(const FileList& lv1, const std::string& folder);
inline constexpr const char* kFolderReplacedMessage =
    QT_TRANSLATE_NOOP("foldrune::ListCommands", "文件夹路径已被更改，无法打开！");

// "删除文件完成。", and when some files stayed, how many and, for the first few, why.
std::string deleteDoneMessage(const TrashFailures& failures);

// The removal pass: takes out every row whose key is one of acted and whose file is gone, lowering
// mScanTotalBytes by the row's file size in bytes (exactly, not the rounded KB the row shows). Rows whose
// files are still there stay, with their selection. Answers how many rows left.
std::size_t removeGoneRows(FileList& lv1, ScanTotals& totals, const std::unordered_set<std::string>& acted);

// The header texts after rows left: the file count and the size, other labels as they are.
ScanHeaderTexts remainingTotalsTexts(const FileList& lv1, const ScanTotals& totals);

}  // namespace foldrune
