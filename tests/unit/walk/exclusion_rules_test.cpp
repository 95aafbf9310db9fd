// SPDX-License-Identifier: GPL-3.0-or-later
// The exclusion rules of catalogue folders: which names they leave out and which folder's rules a
// walk takes.
#include "walk/ExclusionRules.h"

#include <gtest/gtest.h>

namespace foldrune {
namespace {

// Matching is by whole name and by case, so "a.TMP" and "my_node_modules" stay in. A star may
// stand for nothing, which is why ".tmp" falls to "*.tmp", while a question mark takes exactly one
// character, not one byte: "cache中" matches though its last character is three bytes long in
// UTF-8.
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

// The nearest ruled folder's patterns replace those further up instead of adding to them. Nearness
// goes by whole path components, so "/home/u/srcs" is not below "/home/u/src" and falls back to
// the rules of "/".
TEST(ExclusionRules, AWalkTakesTheRulesOfTheNearestRuledFolder) {
    ExclusionTable table;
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
    for (const auto& c : cases) {
        const auto rules = table.rulesFor(c.path);
        ASSERT_TRUE(rules) << c.path;
        EXPECT_EQ(rules->patterns().front(), c.firstPattern) << c.path;
    }
    // Setting an empty list takes the folder's rules away, which leaves "/etc" with no ruled
    // folder above it.
    table.set("/", {});
    EXPECT_FALSE(table.rulesFor("/etc"));
}

}  // namespace
}  // namespace foldrune
