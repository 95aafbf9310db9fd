// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <atomic>
#include <string>
#include <vector>

#include "context/CommandTable.h"
#include "subfolders/SubfolderList.h"

class QCloseEvent;
class QLabel;
class QMenu;

namespace foldrune {

class AppContext;
class ReportListModel;
class ReportView;
class WindowJobs;
class SubfolderWindows;

// What the two subfolder windows have in common: the parent folder (文件夹), the rows and the list
// Lv1 that shows them, the row count Label3, the popup menuLV1 with the window's command table, and
// the window's own operations on the program's one worker. Rows is the window's kind of list.
template <class Rows>
class SubfolderWindow : public QWidget {
  public:
    ~SubfolderWindow() override;

    const std::string& 文件夹() const { return folder_; }
    // The parent folder as the last listing found it: the deletes reach the rows from it.
    const fs::ScanRoot& scanRoot() const { return root_; }
    Rows& rows() { return rows_; }
    ReportView* lv1() const { return lv1_; }
    QMenu* menuLV1() const { return menuLV1_; }
    CommandTable& commands() { return commands_; }
    // One of this window's own operations runs.
    bool running() const;

    void 停止();  // Command2 of fDirList, Command4 of fDirListBlank

  protected:
    // folder: the parent folder, ending with "/". name: the window's design name, as objectName.
    SubfolderWindow(AppContext& context, SubfolderWindows& windows, std::string folder, const QString& name,
                    QWidget* parent, Qt::WindowFlags flags);

    // Lv1 over the rows, several rows selectable at once, with the given accessible name.
    void buildList(bool checkable, const QString& accessibleName);
    // The popup menuLV1, whose submenu 查看该目录下 starts with the two items that open new windows;
    // answers that submenu.
    QMenu* buildPopup();
    // Adds the commands of those two items and, last in the popup, the export of the list as CSV
    // (the save dialog's title and suggested file name given); binds the popup's items to the
    // window's command table (the window has added its own commands by then) and opens the popup on
    // a right click in Lv1.
    void bindPopup(const char* exportTitle, const char* exportFile);
    // Saves the rows as CSV: the columns as shown and each folder's full path, written on the worker
    // from a copy, so a window closed meanwhile takes nothing from under the export.
    void exportList(const char* title, const char* file);
    // The selected row's key; empty when no row is selected.
    std::string selectedKey() const;
    // Takes the rows a scan listed on the worker, in one piece, then tells the scan's end in the
    // status text, shows the count in Label3 and sizes the columns, one a turn of the event loop.
    // Shows the rows a walk made; leftOut: the entries the exclusion rules left out of it.
    void showScan(Rows& staged, std::uint64_t leftOut);

    // A walk or loop still running ends at its next test and never touches this window.
    void closeEvent(QCloseEvent* event) override;

    AppContext& context_;
    SubfolderWindows& windows_;
    const std::string folder_;
    fs::ScanRoot root_;
    Rows rows_;
    CommandTable commands_;
    WindowJobs* jobs_ = nullptr;
    ReportListModel* model_ = nullptr;
    ReportView* lv1_ = nullptr;
    QLabel* label3_ = nullptr;
    QMenu* menuLV1_ = nullptr;
};

extern template class SubfolderWindow<SubfolderList>;
extern template class SubfolderWindow<EmptyFolderList>;

}  // namespace foldrune
