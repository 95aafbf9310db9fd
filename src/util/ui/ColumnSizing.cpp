/*
 * Sets table column widths, either to a given pixel width or to fit the caption and the contents.
 * The public functions count columns from 1, while the header's sections inside count from 0. Both
 * do nothing without a view or a model.
 */
#include "util/ui/ColumnSizing.h"

#include "util/ReportListModel.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace foldrune {

namespace {

// The rows a list names as its widest, besides the first rows Qt measures itself.
std::vector<std::size_t> widestRowsOf(const QTableView* view) {
    if (const auto* table = qobject_cast<const ReportListModel*>(view->model()))
        return table->list().widestRows();
    return {};
}

// The casts are needed because QTableView makes sizeHintForColumn protected, while
// QAbstractItemView has it public; the virtual call still reaches the table's version.
void fitColumn(QTableView* view, int section, const std::vector<std::size_t>& widest) {
    // sizeHintForColumn looks at no more rows than the header's resize precision allows.
    int cells = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(section);
    for (std::size_t pos : widest) {
        // The named positions count from 1, so 1 is model row 0. A position past the end gives an
        // invalid index and is skipped.
        const QModelIndex cell = view->model()->index(static_cast<int>(pos) - 1, section);
        if (cell.isValid())
            cells = std::max(cells, static_cast<QAbstractItemView*>(view)->sizeHintForIndex(cell).width());
    }
    const int caption = view->horizontalHeader()->sectionSizeHint(section);
    // The wider of the two wins: cells of 80 and a caption of 95 give 99 pixels.
    view->horizontalHeader()->resizeSection(section, std::max(cells, caption) + 4);
}

}  // namespace

void SetColumnWidth(QTableView* view, int column, int width) {
    if (!view || !view->model())
        return;
    if (column < 1 || column > view->model()->columnCount())
        return;
    // A negative width other than this constant leaves the column as it is.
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
    // Looked up once here and shared by all columns, instead of once per column through
    // SetColumnWidth.
    const std::vector<std::size_t> widest = widestRowsOf(view);
    for (int section = 0; section < columns; ++section)
        fitColumn(view, section, widest);
}

}  // namespace foldrune
