// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Progress.h"
#include "filelist/FileRecord.h"
#include "report/ReportList.h"

// The walk of the file scan: every file under a set of folders, recorded as numbers without
// touching any list. It runs on the worker; the rows are built afterwards on the interface thread
// (ApplyScan.h).
namespace foldrune {

class FileTypes;

// What the scan takes from its caller: the stop flag it tests at its fixed points, the sink for its
// status texts, and the counter that paces those points (gYieldCount: the scan resets it to 0).
struct ScanContext {
    const std::atomic<bool>& stop;
    ProgressSink& progress;
    std::int32_t yieldCount = 0;
    FileTypes* types = nullptr;  // type descriptions; the process-wide FileTypes when null
};

// 扫描文件2文件列表, the walk: writes "开始扫描目录..." and then, for each folder in turn, walks its
// tree (ScanFolderTree) and records its files (RecordFolderFiles), testing ctx.stop after each
// folder of the list. Per folder reached it writes "搜索目录：" + path.
//
// Walk order and stop points: pre-order, each folder's files (in listing order) before its
// subfolders; stop is tested after each subfolder's walk and, in the file loop, each time the
// shared counter passes 10 (it also counts folders, reset past 100). A folder that does not exist
// is skipped and not counted; a link to a folder below a root is neither entered nor counted; any
// other link, dangling ones included, is a file with the link's own size and times. A folder whose
// listing cannot be read is counted and gives no files.
//
// Records: folder text (path with one trailing "/"), name, size, creation time (birth time where
// kept, else modification time), lower-case extension and type description; mScanDirCount counts
// folders visited, mScanTotalBytes the sizes of the files recorded (also of files that will not
// get a row because the list already holds them).
ScanResult 扫描文件2文件列表(const std::vector<std::string>& folders, ScanContext& ctx);

}  // namespace foldrune
