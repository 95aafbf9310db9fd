// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "fs/ItemFolders.h"
#include "report/ReportList.h"

// The rows of the two subfolder windows: one row per folder, keyed by its full path, its text the
// path relative to the window's parent folder.
namespace foldrune {

// The list of fDirList: the relative path and the five statistics, every one of them numeric.
class SubfolderList : public TextReportList {
  public:
    enum Column : int {
        kFolder = 0,        // 文件夹
        kSize = 1,          // 大小(KB)
        kTotalFolders = 2,  // 子目录总数
        kTotalFiles = 3,    // 文件总数
        kLevelFolders = 4,  // 下层目录数
        kLevelFiles = 5,    // 下层文件数
    };
    SubfolderList();
};

// The list of fDirListBlank: the relative path alone.
class EmptyFolderList : public TextReportList {
  public:
    EmptyFolderList();
};

// The parent folder as a window keeps it (文件夹): the path with "/" appended when it does not end
// with one. An empty path stays empty.
std::string parentFolderOf(std::string path);

// A full path relative to the parent folder: the path without the parent's length of characters.
// A path not below the parent is returned whole.
std::string relativeTo(const std::string& parent, const std::string& full);

// Replaces the rows with one per walk entry, in order, skipping empty entries and the parent itself
// (with or without its trailing "/"). When stop is given, it is tested after each row added and
// the listing ends once it is raised. Answers the number of rows.
std::size_t listFolders(TextReportList& lv1, const std::vector<std::string>& entries,
                        const std::string& parent, const std::atomic<bool>* stop = nullptr);

// Moves a folder to the trash; answers whether it was moved.
using TrashFolder = std::function<bool(const std::string& path)>;

// The trash of the windows' deletes: each folder is reached from the window's parent folder (as its
// last listing found it) without following a link on the way, and one that can only be reached through a link
// now stays (moveToTrash and trashEmptyFolder with fs::ItemFolders). The second trashes a folder only while
// it is empty.
TrashFolder trashBeneath(const fs::ScanRoot& parent);
TrashFolder trashEmptyBeneath(const fs::ScanRoot& parent);

// The deletion of the subfolder windows: trashes the folder of every selected row, first to last
// (when stop is given and raised after a deletion, nothing more is trashed), then removes each
// selected row whose folder is gone. A link to a folder is trashed as the link; anything else found
// under a row's path (a file put in the folder's place) is not touched and the folder counts as
// gone. Paths of any length are tested. Answers the number of rows removed.
std::size_t deleteSelectedFolders(TextReportList& lv1, const TrashFolder& trash,
                                  const std::atomic<bool>* stop = nullptr);

}  // namespace foldrune
