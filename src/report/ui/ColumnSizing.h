// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QString;
class QTableView;

namespace foldrune {

// Fits a column to the larger of its header text and its widest cell.
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// Sets the width of a column (numbered from 1) in pixels, or fits it with LVSCW_AUTOSIZE_USEHEADER.
// Does nothing for a column outside 1..column count.
void SetColumnWidth(QTableView* view, int column, int width);
// Applies SetColumnWidth to every column, in order. Cells are measured on a bounded sample of
// rows, so a list of a million rows sizes as fast as a short one.
void AutoSizeColumns(QTableView* view, int width = LVSCW_AUTOSIZE_USEHEADER);

// AutoSizeColumns spread over turns of the event loop, one column a turn, so the interface answers
// between them on a long list; then `then`. Nothing more happens once the view is gone.
void autoSizeColumnsInTurns(QTableView* view, std::function<void()> then = {});

// Widens a column (numbered from 1) so that this text fits in a cell; never narrows it.
void widenColumnFor(QTableView* view, int column, const QString& text);

}  // namespace foldrune
