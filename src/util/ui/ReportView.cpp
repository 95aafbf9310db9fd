/*
 * Sets up a table that looks like a report: whole rows selected, no grid, no row numbers, uniform
 * row height. The row height follows the font, right presses are announced with a signal, and the
 * space key toggles a row's check box from whichever column has the focus. A delegate greys the
 * rows the model marks as dimmed.
 */
#include "util/ui/ReportView.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

#include "util/ReportListModel.h"
#include "util/ui/ReportViewAccessible.h"

namespace foldrune {

namespace {

// Paints the rows the model marks as dimmed in the palette's disabled text colour.
class DimmingDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call must come first: it fills the palette, including a text colour supplied by
        // the model, which the grey then replaces. The highlighted text role is left alone.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(ReportListModel::kDimmedRole).toBool()) {
            const QColor grey = option->palette.color(QPalette::Disabled, QPalette::Text);
            option->palette.setColor(QPalette::Text, grey);
        }
    }
};

}  // namespace

ReportView::ReportView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new DimmingDelegate(this));
    // The static's initialiser runs install() once, when the first view is built; the comma
    // expression merely gives it a value.
    static const bool accessible = (ReportViewAccessible::install(), true);
    Q_UNUSED(accessible);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    fitRowHeight();
    rows->setMinimumSectionSize(1);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // Qt measures at most 1000 rows when fitting a column, which bounds the cost on long lists.
    header()->setResizeContentsPrecision(1000);
    setIconSize(QSize(16, 16));
}

void ReportView::fitRowHeight() {
    // The taller of text and icon decides: a 20-pixel font beside 16-pixel icons gives rows of 24.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), iconSize().height()) + 4);
}

void ReportView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
}

void ReportView::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so its handling of the press is done before rightPressed is
    // emitted.
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        Q_EMIT rightPressed(event->globalPosition().toPoint());
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out; with Shift, Ctrl or Alt held, the key goes to the base class.
    const bool plainSpace = (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) &&
                            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainSpace && toggleCheck(currentIndex())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Toggles the first enabled, checkable cell in column order and returns whether the model accepted
// the change. On false, keyPressEvent hands the key to the base class. A partially checked cell
// becomes checked.
bool ReportView::toggleCheck(const QModelIndex& index) {
    if (!index.isValid() || !model())
        return false;
    // The row's check box, wherever in the row the focus is.
    for (int col = 0; col < model()->columnCount(index.parent()); ++col) {
        const QModelIndex cell = index.siblingAtColumn(col);
        const Qt::ItemFlags flags = cell.flags();
        if ((flags & Qt::ItemIsUserCheckable) && (flags & Qt::ItemIsEnabled)) {
            const bool checked = cell.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return model()->setData(cell, static_cast<int>(checked ? Qt::Unchecked : Qt::Checked),
                                    Qt::CheckStateRole);
        }
    }
    return false;
}

}  // namespace foldrune
