// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "TestDir.h"
#include "TestEnv.h"

namespace foldrune {
namespace {

// What a write of the settings cut short leaves beside the file goes at the next start; what
// merely resembles it, and a write still under way in another copy, stay.
TEST(SettingsStore, StaleTemporariesOfKilledWritesAreRemoved) {
    const std::string config = test::isolateUserFolders() + "/home/.config/Foldrune";
    test::removeTree(config);
    ASSERT_TRUE(userSettings()->setValue("Move", "Folder", "/tmp/a"));
    for (const char* name :
         {"Foldrune.ini.gapNlm", "Foldrune.ini.lock", "Foldrune.ini.ab", "Other.ini.gapNlm"})
        std::ofstream(config + "/" + name) << "x";

    EXPECT_EQ(removeStaleSettingsTemporaries(), 0u) << "a temporary written just now may be in use";
    EXPECT_EQ(removeStaleSettingsTemporaries(std::chrono::seconds(0)), 1u);
    EXPECT_FALSE(test::exists(config + "/Foldrune.ini.gapNlm"));
    for (const char* name : {"Foldrune.ini", "Foldrune.ini.lock", "Foldrune.ini.ab", "Other.ini.gapNlm"})
        EXPECT_TRUE(test::exists(config + "/" + name)) << name;
    EXPECT_EQ(userSettings()->value("Move", "Folder", ""), "/tmp/a");
}

}  // namespace
}  // namespace foldrune
