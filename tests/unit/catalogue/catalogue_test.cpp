#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>

namespace foldrune {
namespace {

TEST(Catalogue, CheckedPathsAreThePathColumnsOfTheCheckedRowsInOrder) {
    Catalogue lv2;
    lv2.appendFolder("one", "/path/one", true);
    lv2.appendFolder("two", "/path/two", false);
    lv2.appendFolder("three", "/path/three", true);
    EXPECT_EQ(lv2.checkedPaths(), (std::vector<std::string>{"/path/one", "/path/three"}));
    lv2.setChecked(1, false);
    lv2.setChecked(3, false);
    EXPECT_TRUE(lv2.checkedPaths().empty());
}

}  // namespace
}  // namespace foldrune
