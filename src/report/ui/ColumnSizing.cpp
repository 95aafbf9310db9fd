// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/ColumnSizing.h"

#include "report/ReportListModel.h"

#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace foldrune {

namespace {

// The rows a list names as its widest, besides the first rows Qt measures itself.
std::vector<std::size_t> widestRowsOf(const QTableView* view) {
    if (const auto* table = qobject_cast<const ReportListModel*>(view->model()))
        return table->list().widestRows();
    return {};
}

// Rows measured from the top when the list names its widest rows as well: a text the estimate of
// those rows misjudges (narrow letters against wide ones) is still seen among the first rows, and a
// column of a hundred thousand rows is fitted in a few milliseconds.
constexpr int kSampleBesideWidest = 100;

void fitColumn(QTableView* view, int section, const std::vector<std::size_t>& widest) {
    // sizeHintForColumn looks at no more rows than the header's resize precision allows.
    QHeaderView* header = view->horizontalHeader();
    const int precision = header->resizeContentsPrecision();
    if (!widest.empty() && (precision < 0 || precision > kSampleBesideWidest))
        header->setResizeContentsPrecision(kSampleBesideWidest);
    int cells = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(section);
    header->setResizeContentsPrecision(precision);
    for (std::size_t pos : widest) {
        const QModelIndex cell = view->model()->index(static_cast<int>(pos) - 1, section);
        if (cell.isValid())
            cells = std::max(cells, static_cast<QAbstractItemView*>(view)->sizeHintForIndex(cell).width());
    }
    const int caption = header->sectionSizeHint(section);
    header->resizeSection(section, std::max(cells, caption) + 4);
}

void sizeColumnsFrom(QPointer<QTableView> view, int column, std::function<void()> then) {
    if (!view)
        return;
    if (!view->model() || column >= view->model()->columnCount()) {
        if (then)
            then();
        return;
    }
    SetColumnWidth(view, column + 1, LVSCW_AUTOSIZE_USEHEADER);
    QTimer::singleShot(0, view, [view, column, then = std::move(then)]() mutable {
        sizeColumnsFrom(view, column + 1, std::move(then));
    });
}

}  // namespace

void SetColumnWidth(QTableView* view, int column, int width) {
    if (!view || !view->model())
        return;
    if (column < 1 || column > view->model()->columnCount())
        return;
    if (width == LVSCW_AUTOSIZE_USEHEADER) {
        fitColumn(view, column - 1, widestRowsOf(view));
    } else if (width >= 0) {
        view->horizontalHeader()->resizeSection(column - 1, width);
    }
}

void AutoSizeColumns(QTableView* view, int width) {
    if (!view || !view->model())
        return;
    const int columns = view->model()->columnCount();
    if (width != LVSCW_AUTOSIZE_USEHEADER) {
        for (int column = 1; column <= columns; ++column)
            SetColumnWidth(view, column, width);
        return;
    }
    const std::vector<std::size_t> widest = widestRowsOf(view);
    for (int section = 0; section < columns; ++section)
        fitColumn(view, section, widest);
}

void autoSizeColumnsInTurns(QTableView* view, std::function<void()> then) {
    sizeColumnsFrom(view, 0, std::move(then));
}

void widenColumnFor(QTableView* view, int column, const QString& text) {
    if (!view || !view->model() || column < 1 || column > view->model()->columnCount())
        return;
    // The cell's margins as the view's delegate adds them to a text of no width.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    const int wanted = view->fontMetrics().horizontalAdvance(text) + margins;
    QHeaderView* header = view->horizontalHeader();
    if (header->sectionSize(column - 1) < wanted)
        header->resizeSection(column - 1, wanted);
}

}  // namespace foldrune
