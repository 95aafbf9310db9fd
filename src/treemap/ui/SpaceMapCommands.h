// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

#include "treemap/ui/SpaceMapWindow.h"

class QAbstractItemView;
class QWidget;

namespace foldrune {

class AppContext;
class Catalogue;
class FileList;

// The commands that open the space map: menu查看空间分布图 (file list menu) over every folder of the
// last scan, and menu查看目录空间分布图 (catalogue menu) over the selected catalogue row. Each is
// available once the file list holds files (under that row, for the second) and no other operation
// runs. One window: opened again, it builds its tree again for the folders asked. A file clicked in
// the map becomes the selected row of the file list view.
class SpaceMapCommands : public QObject {
    Q_OBJECT
  public:
    SpaceMapCommands(AppContext& context, Catalogue& catalogue, FileList& list, QAbstractItemView* listView,
                     QWidget* owner, QObject* parent = nullptr);
    ~SpaceMapCommands() override;

    // Opens the map of these folders (empty: all scanned ones), or builds the open one again.
    SpaceMapWindow* open(std::vector<std::string> roots);
    SpaceMapWindow* window() const { return window_; }
    // Selects the file list's row of path and shows it; false when the list has no such row.
    bool selectFile(const QString& path);

  private:
    // The selected catalogue row's folder when scanned files lie under it; empty otherwise.
    std::string selectedScannedRow() const;

    AppContext& context_;
    Catalogue& catalogue_;
    FileList& list_;
    QAbstractItemView* listView_;
    QWidget* owner_;
    QPointer<SpaceMapWindow> window_;
};

}  // namespace foldrune
