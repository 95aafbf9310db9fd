#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>

namespace foldrune {
namespace {

TEST(Catalogue, CheckedPathsAreThePathColumnsOfTheCheckedRowsInOrder) {
    Catalogue catalogue;
    catalogue.appendFolder("one", "/path/one", true);
    catalogue.appendFolder("two", "/path/two", false);
    catalogue.appendFolder("three", "/path/three", true);
    EXPECT_EQ(catalogue.checkedPaths(), (std::vector<std::string>{"/path/one", "/path/three"}));
    catalogue.setChecked(1, false);
    catalogue.setChecked(3, false);
    EXPECT_TRUE(catalogue.checkedPaths().empty());
}

}  // namespace
}  // namespace foldrune
