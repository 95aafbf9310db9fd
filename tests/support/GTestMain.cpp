// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "TestEnv.h"

// Points the user folders at a temporary home, then runs the tests.
int main(int argc, char** argv) {
    foldrune::test::isolateUserFolders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
