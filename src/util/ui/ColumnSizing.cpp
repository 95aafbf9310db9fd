#include "util/ui/ColumnSizing.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace foldrune {

void SetColumnWidth(QTableView* view, int column, int width) {
    if (!view || !view->model())
        return;
    QHeaderView* header = view->horizontalHeader();
    const int columns = view->model()->columnCount();
    if (column < 1 || column > columns)
        return;
    const int section = column - 1;
    if (width == LVSCW_AUTOSIZE_USEHEADER) {
        // sizeHintForColumn looks at no more rows than the header's resize precision allows.
        const int cells = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(section);
        const int caption = header->sectionSizeHint(section);
        width = std::max(cells, caption) + 4;
    }
    if (width >= 0)
        header->resizeSection(section, width);
}

void AutoSizeColumns(QTableView* view, int width) {
    if (!view || !view->model())
        return;
    const int columns = view->model()->columnCount();
    for (int column = 1; column <= columns; ++column)
        SetColumnWidth(view, column, width);
}

}  // namespace foldrune
