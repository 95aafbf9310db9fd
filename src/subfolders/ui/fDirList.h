// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "subfolders/SubfolderList.h"
#include "subfolders/ui/SubfolderWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace foldrune {

class ScanRunner;
struct StatsCommand;

// The all-subfolders window: the subfolders of one parent folder down to the depth chosen in
// Combo1, with the catalogue's five statistics, opened maximised. Its popup opens further windows,
// scans the checked rows into the main window's file list, copies or opens a row's folder, runs the
// statistics, selects all, deletes and closes. Header clicks sort the list, except while one of
// this window's own operations runs.
class fDirList : public SubfolderWindow<SubfolderList> {
    Q_OBJECT
  public:
    // folder: the parent folder, ending with "/" (文件夹).
    fDirList(AppContext& context, SubfolderWindows& windows, ScanRunner& scan, std::string folder,
             QWidget* parent = nullptr);

    QComboBox* combo1() const { return combo1_; }

    // Opening: the scan at the chosen depth, then the lower-level subfolder and file counts; waits
    // while another operation runs.
    void load();
    // 扫描: the all-subfolders walk on the worker, then the rows; then, if given, `then`. False when
    // refused (another job runs).
    bool 扫描(std::function<void()> then = {});
    // One statistics command over every row; then `then`. False when refused.
    bool runStats(const StatsCommand& command, std::function<void()> then = {});

    void 主界面显示所有文件();  // menu主界面显示所有文件
    void 复制目录路径();        // menu复制目录路径
    void 打开目录();            // menu打开目录, menu查看该目录下文件, double-click
    void 全选();                // menu全选
    void 删除选中项();          // menu删除选中项
    void 打开();                // Command5

  private:
    void buildControls();
    void buildMenu();
    // The selected row's folder when it exists; empty (after the error box) when it is gone, or
    // when no row is selected.
    std::string selectedFolder();

    ScanRunner& scan_;
    // The keys of the rows of the last scan, by row id, for the statistics commands' worker.
    std::shared_ptr<const std::vector<std::string>> scanKeys_ = std::make_shared<std::vector<std::string>>();
    QLineEdit* text1_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QPushButton* command3_ = nullptr;
};

}  // namespace foldrune
