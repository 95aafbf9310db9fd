// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/ReportViewAccessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "report/ui/ReportView.h"

namespace foldrune {

namespace {

// One cell of a ReportView, or one of its header cells (row -1: a column header, column -1: a row
// header, both: the corner). Addressed by position: the table forgets its cells when rows move.
class ReportCellAccessible : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
  public:
    // The position is not checked here. isValid() compares it with the model at each query,
    // because a cell can be held while rows go away or the view is destroyed.
    ReportCellAccessible(ReportView* view, int row, int column) : view_(view), row_(row), column_(column) {}

    // Only the upper bounds are tested, so header cells with their -1 pass as valid. A cell of row
    // 5 stops being valid once the model has just 5 rows.
    bool isValid() const override {
        return view_ && view_->model() && row_ < view_->model()->rowCount() &&
               column_ < view_->model()->columnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // The table is looked up through the view each time, so the cell keeps no pointer to it.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const QAbstractItemModel* model = view_->model();
        if (isDataCell()) {
            if (t == QAccessible::Description)
                return index().data(Qt::AccessibleDescriptionRole).toString();
            if (t != QAccessible::Name)
                return {};
            // ReportListModel answers both roles with the same text; the fallback serves a model
            // that has no accessible text of its own.
            const QString name = index().data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? index().data(Qt::DisplayRole).toString() : name;
        }
        if (t != QAccessible::Name)
            return {};
        if (row_ < 0 && column_ >= 0)
            return model->headerData(column_, Qt::Horizontal).toString();
        // ReportListModel returns nothing for vertical headers, so with that model a row header
        // has an empty name.
        if (column_ < 0 && row_ >= 0)
            return model->headerData(row_, Qt::Vertical).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        if (isDataCell()) {
            // visualRect is relative to the viewport, while accessibility wants screen
            // coordinates. A null rectangle, from a cell the view does not lay out, is passed on
            // unmapped.
            const QRect r = view_->visualRect(index());
            return r.isNull() ? r : QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
        }
        if (row_ < 0 && column_ >= 0) {
            const QHeaderView* h = view_->horizontalHeader();
            // sectionViewportPosition takes the horizontal scrolling into account, so the
            // rectangle follows the header as it moves.
            return QRect(h->mapToGlobal(QPoint(h->sectionViewportPosition(column_), 0)),
                         QSize(h->sectionSize(column_), h->height()));
        }
        // Row headers and the corner get an empty rectangle; ReportView hides its vertical header.
        return {};
    }

    QAccessible::Role role() const override {
        if (isDataCell())
            return QAccessible::Cell;
        if (row_ < 0 && column_ >= 0)
            return QAccessible::ColumnHeader;
        if (column_ < 0 && row_ >= 0)
            return QAccessible::RowHeader;
        return QAccessible::Pane;
    }

    QAccessible::State state() const override {
        QAccessible::State st;
        if (!isValid())
            return st;
        // The corner and the row headers take their visibility from the vertical header, so in a
        // ReportView they are reported as invisible.
        if (!isDataCell()) {
            const QHeaderView* h =
                row_ < 0 && column_ >= 0 ? view_->horizontalHeader() : view_->verticalHeader();
            st.invisible = !h->isVisible();
            return st;
        }
        const QModelIndex i = index();
        QRect visible = view_->viewport()->rect();
        // A cell scrolled out of the viewport is still valid, but reported as invisible.
        st.invisible = !visible.intersects(view_->visualRect(i));
        const QItemSelectionModel* selection = view_->selectionModel();
        st.selected = selection && selection->isSelected(i);
        st.focused = selection && selection->currentIndex() == i;
        const Qt::ItemFlags flags = i.flags();
        st.checkable = (flags & Qt::ItemIsUserCheckable) != 0;
        // A cell without a check box yields an empty value, which converts to 0, that is
        // Unchecked.
        st.checked = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        if (flags & Qt::ItemIsSelectable) {
            st.selectable = true;
            st.focusable = true;
            st.extSelectable = view_->selectionMode() == QAbstractItemView::ExtendedSelection;
            st.multiSelectable = view_->selectionMode() == QAbstractItemView::MultiSelection;
        }
        st.disabled = !(flags & Qt::ItemIsEnabled);
        return st;
    }

    // The casts matter: each base class sits at its own address within the object, and the caller
    // turns the void pointer straight back into the interface it asked for. Header cells offer no
    // action interface.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface && isDataCell())
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && isDataCell() && state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QAccessibleInterface* table = parent();
        // The table's children start with the header row, and child 0 is the corner, so the header
        // of column 2 is child 3. This must agree with ReportViewAccessible::indexOf.
        return table && column_ >= 0 ? QList<QAccessibleInterface*>{table->child((column_ + 1))}
                                     : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override { return {toggleAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Toggle: a row's check box checks or unchecks the row; any other cell selects the row or
    // takes it out of the selection.
    void doAction(const QString& name) override {
        if (name != toggleAction() || !isValid() || !isDataCell())
            return;
        const QModelIndex i = index();
        if (i.flags() & Qt::ItemIsUserCheckable) {
            // toggleCheck goes through the model's setData, the same path the Space key takes.
            view_->toggleCheck(i);
            return;
        }
        QItemSelectionModel* selection = view_->selectionModel();
        if (!selection)
            return;
        const bool on = selection->isSelected(i);
        // The Rows flag widens the change from this cell to its whole row. Other selected rows are
        // left as they are, since nothing is cleared first.
        selection->select(i, (on ? QItemSelectionModel::Deselect : QItemSelectionModel::Select) |
                                 QItemSelectionModel::Rows);
    }

  private:
    bool isDataCell() const { return row_ >= 0 && column_ >= 0; }
    // Call this only after isValid() has answered true: neither the view nor its model is tested
    // here.
    QModelIndex index() const { return view_->model()->index(row_, column_); }

    QPointer<ReportView> view_;
    int row_;
    int column_;
};

// Qt offers the factory the class names of an object from its own class up through its bases, so a
// class derived from ReportView is matched too. A null result lets Qt try other factories.
QAccessibleInterface* reportViewFactory(const QString& className, QObject* object) {
    if (object && className == QLatin1String(ReportView::staticMetaObject.className()))
        return new ReportViewAccessible(static_cast<ReportView*>(object));
    return nullptr;
}

}  // namespace

ReportViewAccessible::ReportViewAccessible(ReportView* view) : QAccessibleWidget(view, QAccessible::Table) {}

ReportViewAccessible::~ReportViewAccessible() {
    // The cells are registered with Qt one by one and would otherwise outlive the table.
    forgetChildren();
}

// ReportView's constructor calls this through a static local, so later views do not install the
// factory again.
void ReportViewAccessible::install() {
    QAccessible::installFactory(&reportViewFactory);
}

// The cast holds because the constructor accepts nothing but a ReportView.
ReportView* ReportViewAccessible::view() const {
    return static_cast<ReportView*>(widget());
}

void* ReportViewAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// Counts the model's columns alone; childCount() adds the header column and header row.
int ReportViewAccessible::columnCount() const {
    return view()->model() ? view()->model()->columnCount() : 0;
}

int ReportViewAccessible::rowCount() const {
    return view()->model() ? view()->model()->rowCount() : 0;
}

// Numbers the children row by row, with the header row and the header column in front. With 3
// columns a line has 4 children: the corner is 0, the header of column 1 is 2, and the cell at row
// 2, column 1 is 3 * 4 + 1 + 1 = 14. child() reverses this.
int ReportViewAccessible::indexOf(int row, int column) const {
    return (row + 1) * (columnCount() + 1) + column + 1;
}

// Ten rows of 3 columns give 11 * 4 = 44 children. Without a model there are none, and child()
// then refuses each index.
int ReportViewAccessible::childCount() const {
    return view()->model() ? (rowCount() + 1) * (columnCount() + 1) : 0;
}

QAccessibleInterface* ReportViewAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // A cell asked for before is returned again, so a position keeps one interface until
    // forgetChildren().
    if (const auto found = children_.constFind(index); found != children_.constEnd())
        return QAccessible::accessibleInterface(*found);
    const int stride = columnCount() + 1;
    // The reverse of indexOf(): with 3 columns, index 14 gives row 14 / 4 - 1 = 2 and column 14 %
    // 4 - 1 = 1. Cells are made only on request, so a long list costs nothing up front.
    auto* cell = new ReportCellAccessible(view(), index / stride - 1, index % stride - 1);
    // Registering hands the cell over to Qt; only its id is kept here, for finding and deleting it
    // later.
    children_.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

// The index is worked out from the cell's own position, without searching children_. An interface
// that is not a table cell gives -1.
int ReportViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    return cell ? indexOf(cell->rowIndex(), cell->columnIndex()) : -1;
}

QAccessibleInterface* ReportViewAccessible::childAt(int x, int y) const {
    const QPoint global(x, y);
    const QHeaderView* header = view()->horizontalHeader();
    // The header lies outside the viewport, so it is tested first and in its own coordinates.
    if (header->isVisible() && header->rect().contains(header->mapFromGlobal(global))) {
        const int column = header->logicalIndexAt(header->mapFromGlobal(global));
        // Right of the last column logicalIndexAt answers -1, and there is no child there.
        return column >= 0 ? child(indexOf(-1, column)) : nullptr;
    }
    const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(global));
    return at.isValid() ? cellAt(at.row(), at.column()) : nullptr;
}

// The current cell counts as the focused one, selected or not, in line with the focused state a
// cell reports.
QAccessibleInterface* ReportViewAccessible::focusChild() const {
    const QModelIndex current = view()->currentIndex();
    return current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
}

// The bounds must be checked before indexOf(), which would turn a bad column into another valid
// child: with 3 columns, row 0 and column 3 give 8, the header of row 1. Header positions are
// refused here too, so childAt() calls child() directly for them.
QAccessibleInterface* ReportViewAccessible::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    return child(indexOf(row, column));
}

// Counts cells, not rows: two selected rows of three columns make six.
int ReportViewAccessible::selectedCellCount() const {
    return view()->selectionModel() ? static_cast<int>(view()->selectionModel()->selectedIndexes().size())
                                    : 0;
}

QList<QAccessibleInterface*> ReportViewAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    if (view()->selectionModel()) {
        // Each selected cell gets an interface that stays registered until forgetChildren(), so a
        // large selection creates many.
        for (const QModelIndex& i : view()->selectionModel()->selectedIndexes())
            cells.append(cellAt(i.row(), i.column()));
    }
    return cells;
}

QString ReportViewAccessible::columnDescription(int column) const {
    return view()->model() ? view()->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

QString ReportViewAccessible::rowDescription(int row) const {
    return view()->model() ? view()->model()->headerData(row, Qt::Vertical).toString() : QString();
}

int ReportViewAccessible::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

QList<int> ReportViewAccessible::selectedRows() const {
    QList<int> rows;
    if (view()->selectionModel()) {
        // Qt lists a row here only when it is selected across its columns, not for a single
        // selected cell.
        for (const QModelIndex& i : view()->selectionModel()->selectedRows())
            rows.append(i.row());
    }
    return rows;
}

bool ReportViewAccessible::isRowSelected(int row) const {
    return view()->selectionModel() && view()->selectionModel()->isRowSelected(row, {});
}

bool ReportViewAccessible::selectRow(int row) {
    if (!view()->model() || !view()->selectionModel() || row < 0 || row >= rowCount())
        return false;
    // Where the view allows several rows, the row joins the selection; in the other modes it
    // replaces what was selected, so that a single selection stays single.
    const auto mode = view()->selectionMode() == QAbstractItemView::ExtendedSelection ||
                              view()->selectionMode() == QAbstractItemView::MultiSelection
                          ? QItemSelectionModel::Select
                          : QItemSelectionModel::ClearAndSelect;
    view()->selectionModel()->select(view()->model()->index(row, 0), mode | QItemSelectionModel::Rows);
    return true;
}

// Other rows keep their selection. True means the request was valid, even if the row was not
// selected to begin with.
bool ReportViewAccessible::unselectRow(int row) {
    if (!view()->model() || !view()->selectionModel() || row < 0 || row >= rowCount())
        return false;
    view()->selectionModel()->select(view()->model()->index(row, 0),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

// Changed data keeps the cells, because they read their text and state from the model at each
// query.
void ReportViewAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    // Cells are addressed by position: after rows or columns come or go, or a sort, the old ones
    // would name other rows.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        forgetChildren();
}

void ReportViewAccessible::forgetChildren() {
    // children_ is emptied before the first deletion, so a lookup in between cannot find an id
    // that is already gone. Pointers handed out earlier by child() must not be used after this.
    const QHash<int, QAccessible::Id> children = std::exchange(children_, {});
    for (QAccessible::Id id : children)
        QAccessible::deleteAccessibleInterface(id);
}

}  // namespace foldrune
