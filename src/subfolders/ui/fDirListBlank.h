// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "subfolders/SubfolderList.h"
#include "subfolders/ui/SubfolderWindow.h"

class QCheckBox;
class QPushButton;
class QTimer;

namespace foldrune {

// The empty-subfolders window: every empty folder below one parent folder, at any depth. The first
// scan starts from Timer1 once the window is on the screen; the selected folders are deleted to the
// trash and the tree scanned again, so folders that became empty appear at once.
class fDirListBlank : public SubfolderWindow<EmptyFolderList> {
    Q_OBJECT
  public:
    // folder: the parent folder, ending with "/" (文件夹).
    fDirListBlank(AppContext& context, SubfolderWindows& windows, std::string folder,
                  QWidget* parent = nullptr);

    // 扫描: the empty-folder walk on the worker, then the rows. False when refused (another job runs).
    bool 扫描();

    void 扫描空子文件夹();  // Command3: scan, then clear 全选
    void 删除选中项();      // Command1: trash the selected folders, then scan again

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();

    QCheckBox* check1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command3_ = nullptr;
    QTimer* timer1_ = nullptr;
};

}  // namespace foldrune
