// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>

namespace foldrune {
namespace {

// Checks two behaviours of the catalogue's rows: which paths count as checked, and how the change
// column is ordered. Both tests fill a fresh catalogue through appendFolder and then address rows
// by position, counted from 1.
TEST(Catalogue, CheckedPathsAreThePathColumnsOfTheCheckedRowsInOrder) {
    Catalogue catalogue;
    catalogue.appendFolder("one", "/path/one", true);
    catalogue.appendFolder("two", "/path/two", false);
    catalogue.appendFolder("three", "/path/three", true);
    EXPECT_EQ(catalogue.checkedPaths(), (std::vector<std::string>{"/path/one", "/path/three"}));
    // Row 2 was never checked, so clearing rows 1 and 3 leaves nothing checked.
    catalogue.setChecked(1, false);
    catalogue.setChecked(3, false);
    EXPECT_TRUE(catalogue.checkedPaths().empty());
}

// The change column sorts by the bytes its texts stand for, rows without an earlier figure first.
TEST(Catalogue, TheChangeColumnSortsBySize) {
    Catalogue catalogue;
    // The units matter here: comparing the numbers alone would put 1.20 GB below 350.00 MB.
    const std::vector<std::string> changes{"+1.20 GB", "+350.00 MB", "", "-2.00 KB", "0 Byte", "+999.00 KB"};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        catalogue.appendFolder("f" + std::to_string(i), "/f" + std::to_string(i) + "/", false);
        // The list counts from 0 and the rows from 1, so changes[0] goes to row 1.
        catalogue.setText(i + 1, Catalogue::kGrowth, changes[i]);
    }
    catalogue.sortByColumn(Catalogue::kGrowth, SortOrder::Ascending);
    std::vector<std::string> sorted;
    for (std::size_t pos = 1; pos <= catalogue.count(); ++pos)
        sorted.push_back(catalogue.text(pos, Catalogue::kGrowth));
    EXPECT_EQ(sorted,
              (std::vector<std::string>{"", "-2.00 KB", "0 Byte", "+999.00 KB", "+350.00 MB", "+1.20 GB"}));
}

}  // namespace
}  // namespace foldrune
