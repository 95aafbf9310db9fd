#pragma once

#include <QWidget>
#include <string>

#include "app/context/CommandTable.h"
#include "subfolders/SubfolderList.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace foldrune {

class AppContext;
class ReportListModel;
class ReportView;
class SubfolderJobs;
class SubfolderWindows;

// The empty-subfolders window: every empty folder below one parent folder, at any depth. The first
// scan starts from Timer1 once the window is on the screen; the selected folders are deleted to the
// trash and the tree scanned again, so folders that became empty appear at once.
class fDirListBlank : public QWidget {
    Q_OBJECT
  public:
    // folder: the parent folder, ending with "/" (文件夹).
    fDirListBlank(AppContext& context, SubfolderWindows& windows, std::string folder,
                  QWidget* parent = nullptr);
    ~fDirListBlank() override;

    const std::string& 文件夹() const { return folder_; }
    EmptyFolderList& rows() { return rows_; }
    ReportView* lv1() const { return lv1_; }
    QMenu* menuLV1() const { return menuLV1_; }
    CommandTable& commands() { return commands_; }
    // One of this window's own operations runs.
    bool running() const;

    // 扫描: the empty-folder walk on the worker, then the rows. False when refused (another job runs).
    bool 扫描();

    void 扫描空子文件夹();  // Command3: scan, then clear 全选
    void 删除选中项();      // Command1: trash the selected folders, then scan again
    void 停止();            // Command4

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void buildMenu();
    // Takes the rows a scan made on the worker.
    void showScan(EmptyFolderList& staged);
    std::string selectedKey() const;

    AppContext& context_;
    SubfolderWindows& windows_;
    const std::string folder_;
    EmptyFolderList rows_;
    CommandTable commands_;
    SubfolderJobs* jobs_ = nullptr;
    ReportListModel* model_ = nullptr;
    ReportView* lv1_ = nullptr;
    QLabel* label3_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command3_ = nullptr;
    QTimer* timer1_ = nullptr;
    QMenu* menuLV1_ = nullptr;
};

}  // namespace foldrune
