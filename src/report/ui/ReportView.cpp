// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/ReportView.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "report/ReportListModel.h"
#include "report/ui/ReportViewAccessible.h"

namespace foldrune {

namespace {

// Paints the rows the model marks as dimmed in the palette's disabled text colour, and the cells it
// marks as emphasised in the emphasis colour.
class DimmingDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(ReportListModel::kDimmedRole).toBool()) {
            const QColor grey = option->palette.color(QPalette::Disabled, QPalette::Text);
            option->palette.setColor(QPalette::Text, grey);
        } else if (index.data(ReportListModel::kEmphasisRole).toBool()) {
            option->palette.setColor(QPalette::Text, emphasisColor(option->palette));
        }
    }
};

}  // namespace

QColor emphasisColor(const QPalette& palette) {
    // A deep red on a light background, a soft red on a dark one: both well above 4.5:1 contrast.
    const bool dark = palette.color(QPalette::Base).lightnessF() < 0.5;
    return dark ? QColor(0xFF, 0x8A, 0x80) : QColor(0xB0, 0x1E, 0x1E);
}

ReportView::ReportView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new DimmingDelegate(this));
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
    // Tab moves between the window's controls; the arrow keys move the current row.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setResizeContentsPrecision(1000);
    setIconSize(QSize(16, 16));
}

void ReportView::setEmptyText(const QString& text) {
    emptyText_ = text;
    describeEmptiness();
    viewport()->update();
}

void ReportView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    if (!model)
        return;
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &ReportView::describeEmptiness);
    connect(model, &QAbstractItemModel::modelReset, this, &ReportView::describeEmptiness);
    describeEmptiness();
}

void ReportView::describeEmptiness() {
    const bool empty = !model() || model()->rowCount() == 0;
    setAccessibleDescription(empty ? emptyText_ : QString());
}

void ReportView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (emptyText_.isEmpty() || (model() && model()->rowCount() > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = fontMetrics().height() / 2;
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, emptyText_);
}

void ReportView::fitRowHeight() {
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), iconSize().height()) + 4);
}

void ReportView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
}

void ReportView::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        Q_EMIT rightPressed(event->globalPosition().toPoint());
}

void ReportView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Reached from the keyboard with nothing selected, the current row is selected too: the commands
    // act on the selected row, and a list of one row could not be selected from the keyboard
    // otherwise (Space checks a row's box, and the arrow keys have nowhere to move).
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
        return;
    QItemSelectionModel* selection = selectionModel();
    if (!selection || !model() || model()->rowCount() == 0 || selection->hasSelection())
        return;
    QModelIndex current = currentIndex();
    if (!current.isValid())
        current = model()->index(0, 0);
    selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    const bool plainSpace = (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) &&
                            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainSpace && toggleCheck(currentIndex())) {
        event->accept();
        return;
    }
    // Copying is the menus' business (the file list copies files); the view's own copy of one
    // cell's text would answer the key where the menu item rests.
    if (event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    // Ctrl+Tab and Ctrl+Shift+Tab leave the list too, as they leave controls that take Tab.
    const bool ctrlTab = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
                         (event->modifiers() & Qt::ControlModifier);
    if (ctrlTab) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(!back);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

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
