// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <unordered_set>
#include <vector>

class QMenu;
class QModelIndex;
class QWidget;

namespace foldrune {

class AppContext;
class BusyPanel;
class FileList;
class HeaderStrip;
class ReportView;
class TextReportList;
struct ScanTotals;
struct TypeSelection;

// What the file-list commands work on: the rows of Lv1 and its view, the scratch list Lv3, the
// header strip with the totals it shows, the busy panel Picture1, and the menu menu_LV1 whose
// select-by-type entries are rebuilt each time it opens.
struct FileListTarget {
    FileList& rows;
    ReportView* view;
    TextReportList& lv3;
    HeaderStrip* strip;
    BusyPanel* busyPanel;
    ScanTotals& totals;
    QMenu* menu;
};

// The commands of the file-list menu menu_LV1: open the current row's folder or file (also the
// double-click) or open it as plain text; select all or by type; copy the selected files to the
// clipboard; move them with the move dialog; delete them to the trash on the worker with the busy
// panel; clear the list. Rows leave only when their files are gone, and the header's file count
// and size follow. The constructor registers the commands and hooks the menu and the view.
class FileListCommands : public QObject {
    Q_OBJECT
  public:
    // The move dialog opens over dialogParent.
    FileListCommands(AppContext& context, FileListTarget target, QWidget* dialogParent,
                     QObject* parent = nullptr);

    void refreshMenu();        // menu_LV1 opening: the type entries and the select submenu
    void selectEntry(int k);   // menu_全选 entry k: 0 all, else the entry's extension
    void openFolder();         // menu_打开所在目录
    void openFile();           // menu_打开文件, double-click
    void openAsText();         // menu_用记事本打开文件
    void copyToClipboard();    // menu复制选中项到资源管理器
    void moveSelected();       // menu移动选中的文件到
    void deleteSelected();     // menu_删除选中项
    void clearList();          // menu清空列表
    void selectByCondition();  // menu按条件选择
    void exportList();         // menu导出文件列表

    // The extensions of the type entries, in menu order (after the last refresh).
    const std::vector<std::string>& typeEntries() const { return typeEntries_; }

  private:
    std::size_t currentRow() const;
    // After a selection command: the last selected row in view and "您选中了N个文件。".
    void showSelection(const TypeSelection& selection);
    void openFileAt(std::size_t pos);
    void removeGoneRows(const std::vector<std::string>& acted);

    AppContext& context_;
    FileListTarget target_;
    QWidget* dialogParent_;
    std::vector<std::string> typeEntries_;
};

}  // namespace foldrune
