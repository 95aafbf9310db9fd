// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpLinks.h"

#include <gtest/gtest.h>

#include "TestDir.h"

namespace foldrune {
namespace {

// Lays out a small install prefix and finds the guide starting from its bin folder, under the
// sibling share/doc; a candidate whose file is missing gives an empty path.
TEST(UserGuide, FoundAtItsRealPath) {
    test::TestDir dir;
    dir.write("prefix/share/doc/foldrune/guide/index.html", "<html></html>");
    dir.mkdir("prefix/bin");
    const UserGuide found = findUserGuide(userGuideCandidates(dir / "prefix/bin"));
    EXPECT_EQ(found.path, dir / "prefix/share/doc/foldrune/guide/index.html");
    EXPECT_TRUE(found.installed);
    EXPECT_EQ(findUserGuide({{dir / "missing/index.html", true}}).path, "");
}

}  // namespace
}  // namespace foldrune
