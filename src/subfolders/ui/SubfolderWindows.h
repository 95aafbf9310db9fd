// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <string>

#include "subfolders/SubfolderList.h"

class QWidget;

namespace foldrune {

class AppContext;
class Catalogue;
class ScanRunner;
class fDirList;
class fDirListBlank;

// Opens the subfolder windows: from the catalogue menu ("查看该单个目录下" ▸ "全部子文件夹" and
// "全部空子文件夹", for the selected catalogue row) and from the windows' own popups. Each opening
// makes a new, independent window for one parent folder; several may be open at once. The windows
// close with this group.
class SubfolderWindows : public QObject {
    Q_OBJECT
  public:
    // Registers menu_全部子文件夹 and menu_空子文件夹 in the context's command table. The
    // all-subfolders windows scan their checked rows into the main window's file list with scan.
    SubfolderWindows(AppContext& context, Catalogue& catalogue, ScanRunner& scan, QObject* parent = nullptr);
    ~SubfolderWindows() override;

    // A new window for this folder ("/" appended when missing); nothing for an empty path.
    fDirList* openAll(const std::string& path);
    fDirListBlank* openEmpty(const std::string& path);

    // The windows still open, oldest first.
    QList<QWidget*> openWindows() const;

    // Brings the window that owns this group (the main window) to the front with the focus.
    void activateOwner() const;

    // How the windows move a folder to the trash: reached from the window's parent folder without
    // following a link (trashBeneath; the empty-subfolders window's only while still empty,
    // trashEmptyBeneath), unless a stand-in was set.
    TrashFolder trash(const fs::ScanRoot& parent) const { return trash_ ? trash_ : trashBeneath(parent); }
    TrashFolder trashEmpty(const fs::ScanRoot& parent) const {
        return trashEmpty_ ? trashEmpty_ : trashEmptyBeneath(parent);
    }
    void setTrash(TrashFolder trash, TrashFolder trashEmpty) {
        trash_ = std::move(trash);
        trashEmpty_ = std::move(trashEmpty);
    }

  private:
    void track(QWidget* window);

    AppContext& context_;
    Catalogue& catalogue_;
    ScanRunner& scan_;
    QList<QPointer<QWidget>> windows_;
    TrashFolder trash_;
    TrashFolder trashEmpty_;
};

}  // namespace foldrune
