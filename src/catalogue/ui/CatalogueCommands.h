// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

class QAbstractItemView;
class QWidget;

namespace foldrune {

class AppContext;
class Catalogue;

// The catalogue commands of the main window: add, edit and remove folders, open one in the file
// manager, check all or none, and start the file scan of the checked folders. Each acts on the
// selected row of LV2 where it needs one and does nothing when none is selected. While a long
// operation runs, the commands that change rows or start a scan are quietly refused, the LV2 key
// and double-click included.
//
// The constructor registers the commands in the context's command table and hooks LV2 itself: the
// Delete key removes the selected row, a double-click anywhere in the list checks only the
// selected row and scans it, and folders dropped on it from a file manager are added.
class CatalogueCommands : public QObject {
    Q_OBJECT
  public:
    // Runs the file scan of these folders; false when it was refused.
    using ScanFolders = std::function<bool(std::vector<std::string> folders)>;
    // Fits LV2's columns to their texts.
    using AutoSize = std::function<void()>;

    // The dialogs open over dialogParent.
    CatalogueCommands(AppContext& context, Catalogue& catalogue, QAbstractItemView* view, ScanFolders scan,
                      AutoSize autoSizeColumns, QWidget* dialogParent, QObject* parent = nullptr);

    void addFolder();         // menu添加文件夹
    void editFolder();        // menu编辑文件夹
    void removeFolder();      // menu_移走文件夹, Delete in LV2
    void openFolder();        // menu_打开目录
    void checkAll();          // menu选择全部
    void checkNone();         // menu全部不选
    void scanChecked();       // menu扫描勾选的文件夹
    void scanOnlySelected();  // double-click in LV2
    // menu排除规则: edits the names the selected folder's walks leave out and keeps them in the
    // rules file; refused while a job runs, since its walks read the rules.
    void editExclusions();
    // Folders dropped on LV2: each added by the add dialog's rules with its name as description;
    // anything that is not a folder is refused with one message. Refused while a job runs.
    void dropFolders(const QList<QUrl>& urls);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    AppContext& context_;
    Catalogue& catalogue_;
    QAbstractItemView* view_;
    ScanFolders scan_;
    AutoSize autoSizeColumns_;
    QWidget* dialogParent_;
};

}  // namespace foldrune
