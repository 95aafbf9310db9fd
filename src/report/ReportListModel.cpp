// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportListModel.h"

#include <QCoreApplication>

#include <QTimer>

namespace foldrune {

// Adapts a ReportList, whose positions count from 1, to a Qt table model, whose rows count from 0.
// The constructor registers the model as the list's observer, and the list's begin and end calls
// are passed on as the matching Qt model notifications. Selection travels both ways: a change in
// the view is written to the list at once, while changes in the list are gathered and pushed to
// the view on a later turn of the event loop. syncing_ is set during either transfer, so that the
// echo of one is not taken for a new change. The list is held by reference and must outlive the
// model, whose destructor still calls it.
ReportListModel::ReportListModel(ReportList& list, bool checkable, QObject* parent)
    : QAbstractTableModel(parent), list_(list), checkable_(checkable) {
    list_.setObserver(this);
}

ReportListModel::~ReportListModel() {
    // Another observer may have been set since; its registration must stay.
    if (list_.observer() == this)
        list_.setObserver(nullptr);
}

void ReportListModel::attach(QItemSelectionModel* selection) {
    selection_ = selection;
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& on, const QItemSelection& off) { pullSelectionFromView(on, off); });
    // Position 0 stands for no current row, so an invalid index becomes 0 and row 0 becomes 1.
    connect(selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!syncing_)
            list_.setCurrentPosition(current.isValid() ? static_cast<std::size_t>(current.row()) + 1 : 0);
    });
    // The list's state wins here: whatever the view had selected before is replaced.
    pushSelectionToView();
}

int ReportListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.count());
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.columnCount();
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const std::size_t pos = static_cast<std::size_t>(index.row()) + 1;
    // A row beyond the list's end gets an empty value before the list is asked for its text or
    // state.
    if (!list_.validPosition(pos))
        return {};
    switch (role) {
        // A row without a tooltip of its own shows the view's, as empty space does.
        case Qt::ToolTipRole: {
            const std::string tip = list_.toolTip(pos);
            return tip.empty() ? QVariant() : QVariant(QString::fromStdString(tip));
        }
        case kDimmedRole:
            return list_.dimmed(pos);
        case kEmphasisRole:
            return list_.emphasised(pos, index.column());
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(list_.text(pos, index.column()));
        case Qt::CheckStateRole:
            if (checkable_ && index.column() == 0)
                return list_.checked(pos) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::DecorationRole:
            // Icon numbers start at 1; 0 or less means the row has no icon.
            if (index.column() == 0 && icons_ && list_.icon(pos) > 0)
                return icons_(list_.icon(pos));
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::AlignVCenter |
                (list_.column(index.column()).align == Align::Right ? Qt::AlignRight : Qt::AlignLeft));
        default:
            return {};
    }
}

bool ReportListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || !checkable_ || index.column() != 0)
        return false;
    // The state may arrive as a Qt::CheckState or as an int, which is what ReportView::toggleCheck
    // sends. Anything but Checked, a partial check included, unchecks the row. No dataChanged is
    // emitted here; that comes from rowsChanged when the list calls it.
    list_.setChecked(static_cast<std::size_t>(index.row()) + 1,
                     value.value<Qt::CheckState>() == Qt::Checked || value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (checkable_ && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= list_.columnCount())
        return {};
    // The caption itself is the lookup key for its translation, and is shown unchanged when there
    // is none.
    if (role == Qt::DisplayRole)
        return QCoreApplication::translate("foldrune::Columns", list_.column(section).caption.c_str());
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (list_.column(section).align == Align::Right ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

void ReportListModel::beginReset() {
    beginResetModel();
}
void ReportListModel::endReset() {
    endResetModel();
    // A model reset empties Qt's selection model, so the selection is put back from the list, once
    // the new row count is in force.
    pushSelectionToView();
}
// Both ends are inclusive: positions 3 to 5 are announced as rows 2 to 4.
void ReportListModel::beginInsert(std::size_t first, std::size_t last) {
    beginInsertRows({}, static_cast<int>(first) - 1, static_cast<int>(last) - 1);
}
void ReportListModel::endInsert() {
    endInsertRows();
}
// The rows must still exist when this is called. Qt's selection model deselects the leaving rows
// inside beginRemoveRows, and that reaches list_.setSelected through pullSelectionFromView with
// their old positions.
void ReportListModel::beginRemove(std::size_t first, std::size_t last) {
    beginRemoveRows({}, static_cast<int>(first) - 1, static_cast<int>(last) - 1);
}
void ReportListModel::endRemove() {
    endRemoveRows();
}
void ReportListModel::rowsChanged(std::size_t first, std::size_t last) {
    Q_EMIT dataChanged(index(static_cast<int>(first) - 1, 0),
                       index(static_cast<int>(last) - 1, list_.columnCount() - 1));
}
void ReportListModel::beginReorder() {
    Q_EMIT layoutAboutToBeChanged();
}
void ReportListModel::endReorder() {
    // Rows keep no persistent indexes of their own here; the views repaint from the new order.
    Q_EMIT layoutChanged();
    // The view still marks the old row numbers; they are replaced by where the selected rows stand
    // now.
    pushSelectionToView();
}

void ReportListModel::selectionChanged() {
    // Many rows may change one after another (select by type); the view is told once, afterwards.
    if (syncing_ || selectionPushPending_ || !selection_)
        return;
    // Further changes before the timer fires find this flag set and add no second push.
    selectionPushPending_ = true;
    QTimer::singleShot(0, this, [this] {
        selectionPushPending_ = false;
        pushSelectionToView();
    });
}

void ReportListModel::pushSelectionToView() {
    if (!selection_ || syncing_)
        return;
    syncing_ = true;
    QItemSelection ranges;
    const int columns = list_.columnCount();
    std::size_t n = list_.count();
    // Neighbouring selected rows are joined into one range. With positions 2, 3, 4 and 7 selected,
    // the ranges are rows 1 to 3 and row 6, two instead of four.
    for (std::size_t pos = 1; pos <= n;) {
        if (!list_.selected(pos)) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end + 1 <= n && list_.selected(end + 1))
            ++end;
        ranges.select(index(static_cast<int>(pos) - 1, 0), index(static_cast<int>(end) - 1, columns - 1));
        pos = end + 1;
    }
    // Clearing first, then selecting: ClearAndSelect in one step compares the old ranges with the
    // new ones pairwise, which takes seconds when a type is scattered over a million rows.
    selection_->clearSelection();
    selection_->select(ranges, QItemSelectionModel::Select);
    std::size_t current = list_.currentPosition();
    if (current > 0) {
        // NoUpdate moves the current row without touching the selection just made. A current
        // position of 0 leaves the view's current row where it was.
        selection_->setCurrentIndex(index(static_cast<int>(current) - 1, 0), QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;
}

void ReportListModel::pullSelectionFromView(const QItemSelection& selected,
                                            const QItemSelection& deselected) {
    if (syncing_)
        return;
    syncing_ = true;
    auto apply = [this](const QItemSelection& ranges, bool on) {
        for (const QItemSelectionRange& r : ranges) {
            for (int row = r.top(); row <= r.bottom(); ++row)
                list_.setSelected(static_cast<std::size_t>(row) + 1, on);
        }
    };
    // Deselected ranges go first, so a row found in both ends up selected.
    apply(deselected, false);
    apply(selected, true);
    syncing_ = false;
}

}  // namespace foldrune
