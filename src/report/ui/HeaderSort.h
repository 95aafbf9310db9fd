// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace foldrune {

class ReportList;
class ReportView;

// Sorts a list when the user clicks a column header of its view, with one ClickSort for the list
// (the first click descending, every click flipping the order). While allowed() answers false a
// click changes nothing.
void sortOnHeaderClicks(ReportView* view, ReportList& list, std::function<bool()> allowed = {});

}  // namespace foldrune
