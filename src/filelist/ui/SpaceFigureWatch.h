// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class QAbstractItemModel;
class QItemSelectionModel;

namespace foldrune {

class FileList;
class HeaderStrip;

// Keeps the strip's space figures (the space the rows take, and what deleting the selected rows
// would free) in step with the file list: counted again a moment after rows come, go or change
// their selection, so that a run of changes (a scan's batches, a select-all) counts once.
class SpaceFigureWatch : public QObject {
    Q_OBJECT
  public:
    SpaceFigureWatch(const FileList& list, QAbstractItemModel* model, QItemSelectionModel* selection,
                     HeaderStrip* strip);

  private:
    void count();

    const FileList& list_;
    HeaderStrip* strip_;
    QTimer pending_;
};

}  // namespace foldrune
