// SPDX-License-Identifier: GPL-3.0-or-later
// The exclusion rules file: kept whole, and set aside when it cannot be read.
#include "catalogue/ExclusionsFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestDir.h"

namespace foldrune {
namespace {

using test::TestDir;

// Takes one rules file through its states: absent, saved and loaded back, then damaged. A damaged
// file must give an empty table and a problem text, and must leave its original name while its
// bytes survive under another one.
TEST(ExclusionsFile, TheFileKeepsTheRulesAndADamagedOneIsSetAside) {
    TestDir dir;
    const std::string path = dir / "exclusions.txt";
    EXPECT_TRUE(loadExclusions(path).table.empty());  // no file yet: no rules, no problem
    EXPECT_TRUE(loadExclusions(path).problem.empty());

    ExclusionTable table;
    table.set("/data/照片", {"*.tmp", "缩略图"});
    table.set("/srv/a b", {".git"});
    ASSERT_TRUE(saveExclusions(path, table).replaced);
    const ExclusionLoad loaded = loadExclusions(path);
    EXPECT_TRUE(loaded.problem.empty());
    // Equal texts compare the whole table, while the next check looks up one folder with non-ASCII
    // names.
    EXPECT_EQ(loaded.table.text(), table.text());
    EXPECT_EQ(loaded.table.patternsOf("/data/照片"), (std::vector<std::string>{"*.tmp", "缩略图"}));

    // The first text has an indented line before any folder, the second a folder that is not an
    // absolute path.
    for (const char* damaged : {"\tnode_modules\n/x\n", "relative/folder\n\t*.tmp\n"}) {
        dir.write("exclusions.txt", damaged);
        const ExclusionLoad load = loadExclusions(path);
        EXPECT_TRUE(load.table.empty());
        EXPECT_NE(load.problem.find("排除规则文件无法读取"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(path));
        bool keptAside = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // The rest of the name is left open, so the copy is recognised by prefix and exact
            // bytes.
            if (name.starts_with("exclusions.txt.damaged-") &&
                TestDir::read(entry.path().string()) == damaged) {
                keptAside = true;
                // Removed so that the second round starts without the first one's copy.
                std::filesystem::remove(entry.path());
            }
        }
        EXPECT_TRUE(keptAside) << damaged;
    }
}

}  // namespace
}  // namespace foldrune
