// The exclusion rules of catalogue folders: which names they leave out, which folder's rules a walk
// takes, and the rules file, kept whole and set aside when it cannot be read.
#include "util/ExclusionRules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestDir.h"

namespace foldrune {
namespace {

using test::TestDir;

// A star may stand for nothing, so "*.tmp" takes ".tmp" itself. A question mark needs exactly one
// character, counted as a character and not as bytes: "cache?" takes "cache中", whose last
// character is three bytes in UTF-8, but neither "cache" nor "cache12". Letter case counts.
TEST(ExclusionRules, PatternsMatchWholeNamesExactly) {
    const ExclusionPatterns rules({"node_modules", ".git", "*.tmp", "cache?", "构建*"});
    const struct {
        const char* name;
        bool leftOut;
    } cases[] = {
        {"node_modules", true}, {"node_modules2", false}, {"my_node_modules", false},
        {".git", true},         {".gitignore", false},    {"a.tmp", true},
        {".tmp", true},         {"a.TMP", false},         {"a.tmp.txt", false},
        {"cache1", true},       {"cache", false},         {"cache12", false},
        {"cache中", true},      {"构建输出", true},       {"Node_Modules", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules.leavesOut(c.name), c.leftOut) << c.name;
}

TEST(ExclusionRules, AWalkTakesTheRulesOfTheNearestRuledFolder) {
    ExclusionTable table;
    // The trailing slash is not part of the folder's identity, since patternsOf finds the rules
    // without it. Of the four patterns two stay: "*.o" loses its spaces, while the empty one and
    // the one holding a slash are dropped.
    table.set("/home/u/src/", {"node_modules", "  *.o  ", "", "a/b"});  // as the catalogue writes it
    table.set("/home/u/src/web", {"dist"});
    table.set("/", {"lost+found"});
    EXPECT_EQ(table.patternsOf("/home/u/src"), (std::vector<std::string>{"node_modules", "*.o"}));
    const struct {
        const char* path;
        const char* firstPattern;  // nullptr: none
    } cases[] = {
        {"/home/u/src", "node_modules"},
        {"/home/u/src/", "node_modules"},
        {"/home/u/src/lib/x", "node_modules"},
        {"/home/u/src/web", "dist"},
        {"/home/u/src/web/a", "dist"},
        {"/home/u/srcs", "lost+found"},
        {"/etc", "lost+found"},
    };
    // Ancestors are matched by whole path components: "/home/u/srcs" begins with the text
    // "/home/u/src" but is not inside it, so it falls through to the rules of "/".
    for (const auto& c : cases) {
        const auto rules = table.rulesFor(c.path);
        ASSERT_TRUE(rules) << c.path;
        EXPECT_EQ(rules->patterns().front(), c.firstPattern) << c.path;
    }
    // Setting an empty list takes the folder's rules away. No ruled folder is then left above
    // "/etc", and rulesFor gives null.
    table.set("/", {});
    EXPECT_FALSE(table.rulesFor("/etc"));
}

TEST(ExclusionRules, TheFileKeepsTheRulesAndADamagedOneIsSetAside) {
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
    EXPECT_EQ(loaded.table.text(), table.text());
    EXPECT_EQ(loaded.table.patternsOf("/data/照片"), (std::vector<std::string>{"*.tmp", "缩略图"}));

    // The first text has an indented pattern before any folder, the second a folder whose path is
    // not absolute. Either one makes the whole file unreadable, so the table comes back empty and
    // not half filled.
    for (const char* damaged : {"\tnode_modules\n/x\n", "relative/folder\n\t*.tmp\n"}) {
        dir.write("exclusions.txt", damaged);
        const ExclusionLoad load = loadExclusions(path);
        EXPECT_TRUE(load.table.empty());
        EXPECT_NE(load.problem.find("排除规则文件无法读取"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(path));
        bool keptAside = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // The end of the set-aside name is not fixed, so the copy is looked for by prefix and
            // then compared with the exact text written.
            if (name.starts_with("exclusions.txt.damaged-") &&
                TestDir::read(entry.path().string()) == damaged) {
                keptAside = true;
                std::filesystem::remove(entry.path());
            }
        }
        EXPECT_TRUE(keptAside) << damaged;
    }
}

}  // namespace
}  // namespace foldrune
