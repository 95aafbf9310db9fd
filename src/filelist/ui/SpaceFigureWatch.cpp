// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/ui/SpaceFigureWatch.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

#include "filelist/FileList.h"
#include "filelist/ui/HeaderStrip.h"

namespace foldrune {

namespace {

// Starts a timer when rows or the selection change and, once 150 ms pass without another change,
// reads the figures from the list and writes them to the strip.
constexpr int kSettleMs = 150;

}  // namespace

// The strip is the parent and so outlives the watch; the list is held by reference and must
// outlive it too.
SpaceFigureWatch::SpaceFigureWatch(const FileList& list, QAbstractItemModel* model,
                                   QItemSelectionModel* selection, HeaderStrip* strip)
    : QObject(strip), list_(list), strip_(strip) {
    pending_.setSingleShot(true);
    pending_.setInterval(kSettleMs);
    connect(&pending_, &QTimer::timeout, this, &SpaceFigureWatch::count);
    // Starting a running timer restarts it: changes at 0, 100 and 200 ms give one count at 350 ms.
    const auto later = [this] { pending_.start(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    connect(model, &QAbstractItemModel::rowsRemoved, this, later);
    connect(model, &QAbstractItemModel::modelReset, this, later);
    connect(selection, &QItemSelectionModel::selectionChanged, this, later);
}

void SpaceFigureWatch::count() {
    const FileList::SpaceFigures figures = list_.spaceFigures();
    strip_->setSpace(figures.used, figures.freedBySelection);
}

}  // namespace foldrune
