// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <QtGlobal>

#include "report/ReportList.h"

namespace foldrune {

// The folder catalogue: the rows of the main window's list LV2. Column 1, the path, is the row's
// identity; columns 2 to 7 are display text only and never stored.
class Catalogue : public TextReportList {
  public:
    enum Column : int {
        kDescription = 0,   // 文件夹说明
        kPath = 1,          // 文件夹路径
        kSize = 2,          // 大小(KB)
        kTotalFolders = 3,  // 子目录总数
        kTotalFiles = 4,    // 文件总数
        kLevelFolders = 5,  // 下层目录数
        kLevelFiles = 6,    // 下层文件数
        kGrowth = 7,        // 较上次: the change in size since the figure before, "+1.20 GB"
    };
    static constexpr int kFolderIcon = 1;

    Catalogue();

    // Appends a row with the folder icon and empty statistic columns; returns its position. A row
    // whose folder was not there when the list was loaded (an unplugged disk, an unmounted share)
    // is kept, greyed, and left out of the walks, until an edit gives it a folder that exists.
    std::size_t appendFolder(std::string description, std::string path, bool checked, bool available = true);

    std::string description(std::size_t pos) const { return text(pos, kDescription); }
    std::string path(std::size_t pos) const { return text(pos, kPath); }
    bool available(std::size_t pos) const { return !dimmed(pos); }
    void setAvailable(std::size_t pos, bool on) { setDimmed(pos, !on); }
    // The rows whose folders are available.
    std::size_t availableCount() const;
    // The paths of the checked rows whose folders are available, first to last: the folders a
    // scan of the catalogue walks.
    std::vector<std::string> checkedPaths() const;

  protected:
    std::string toolTipOf(RowId id) const override;
    // A growth cell that tells of growth ("+..."), in the growth colour.
    bool emphasisedOf(RowId id, int col) const override;
};

// The tooltip of a row whose folder is not available now.
inline constexpr const char* kUnavailableFolderTip =
    QT_TRANSLATE_NOOP("foldrune::Catalogue", "该文件夹现在不可用（磁盘未连接或未挂载），扫描和统计时跳过。");

// The duplicate rule: true when some row's path equals ml. An empty ml is never a duplicate.
// Paths compare exactly, as Linux file systems tell letter case apart.
bool 在LV2中查找重复(const Catalogue& catalogue, const std::string& ml);
// The same, skipping the row at position index (from 1).
bool 在LV2中查找重复2(const Catalogue& catalogue, const std::string& ml, std::size_t index);

}  // namespace foldrune
