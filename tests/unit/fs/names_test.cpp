// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/Names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TestDir.h"
#include "text/Gb18030.h"

namespace foldrune {
namespace {

using namespace std::string_literals;
using test::TestDir;

std::string repeat(std::string_view unit, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += unit;
    return s;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(CleanFileName, RemovesCharactersThenDotsThenCutsThenTrims) {
    const struct {
        std::string name;
        std::string cleaned;
    } cases[] = {
        {"a:b*c?.txt", "abc.txt"},
        {"...x", "x"},
        {".", ""},
        {"   ", ""},
        {"\\.x", "x"},  // characters go before the leading dots
        {" .x", ".x"},  // dots go before the spaces are trimmed
        {"a/b\\c|d<e>f\"g", "abcdefg"},
        {"a\nb\rc\0d"s, "abcd"},
        {"\tx\t", "\tx\t"},  // tabs stay
        {"  照片 2024  ", "照片 2024"},
        {repeat("a", 300), repeat("a", 250)},
        {repeat("中", 200), repeat("中", 125)},              // two bytes each
        {repeat("a", 249) + "中", repeat("a", 249)},         // straddles the limit: dropped whole
        {repeat("a", 248) + "中", repeat("a", 248) + "中"},  // ends exactly on it
        {repeat("a", 247) + "😀", repeat("a", 247)},          // a four-byte character
        {repeat("a", 246) + "😀x", repeat("a", 246) + "😀"},
        {repeat("a", 240) + repeat(" ", 20) + "b", repeat("a", 240)},  // trimmed after the cut
        {"a\xFF"
         "b",
         "a\xFF"
         "b"},                                      // bytes that are no UTF-8 are kept
        {repeat("\xFF", 300), repeat("\xFF", 62)},  // each counts as four bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanFileName(c.name), c.cleaned) << testing::PrintToString(c.name);
        EXPECT_LE(encodeGb18030(CleanFileName(c.name)).size(), kMaxNameBytes);
    }
}

TEST(MakeFolderPath, CleansAndCreatesEveryLevelAfterTheFirst) {
    TestDir dir;
    const std::string root = dir.path();
    const struct {
        std::string path;
        std::string result;
    } cases[] = {
        {"", ""},
        {root + "/a/b/", root + "/a/b/"},  // the trailing "/" survives
        {root + "/a/b", root + "/a/b"},
        {root + "/x:y/z", root + "/xy/z"},
        {root + "/n/*?*/m", root + "/n//m"},  // a level cleaned to nothing leaves "//"
        {root + "/..hidden/", root + "/hidden/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeFolderPath(c.path), c.result) << c.path;
    for (const char* made : {"a/b", "xy/z", "n/m", "hidden"})
        EXPECT_TRUE(isFolder(dir / made)) << made;
}

TEST(MakeFolderPath, LeavesTheFirstLevelAlone) {
    TestDir dir;
    dir.mkdir("x:y");
    const std::string cwd = std::filesystem::current_path();
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    const std::string made = MakeFolderPath("x:y/a*b");
    const std::string missingFirst = MakeFolderPath("nowhere/a");
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    EXPECT_EQ(made, "x:y/ab");
    EXPECT_TRUE(isFolder(dir / "x:y/ab"));
    EXPECT_EQ(missingFirst, "");  // the first level is never created
}

TEST(MakeFolderPath, KeepsTheLevelsMadeBeforeOneThatFails) {
    TestDir dir;
    dir.write("file");
    EXPECT_EQ(MakeFolderPath(dir / "file/below"), "");  // a level under a file cannot exist
    EXPECT_EQ(MakeFolderPath(dir / "file"), "");

    // The path grows past the system's limit part-way: the levels before stay created.
    const std::string level = repeat("x", 250);
    std::string longPath = dir / "deep";
    for (int i = 0; i < 20; ++i)
        longPath += "/" + level;
    EXPECT_EQ(MakeFolderPath(longPath), "");
    EXPECT_TRUE(isFolder(dir / "deep/" + level + "/" + level));
}

TEST(MakeFolderPath, UsesExistingLevelsAsTheyAreAndCutsNewOnesToTheFileSystemLimit) {
    TestDir dir;
    dir.mkdir("a:b");
    // An existing level with characters that cleaning would remove is used, never recreated as "ab".
    EXPECT_EQ(MakeFolderPath(dir / "a:b/c:d"), dir / "a:b/cd");
    EXPECT_TRUE(isFolder(dir / "a:b/cd"));
    EXPECT_FALSE(isFolder(dir / "ab"));

    // New levels take up to 255 bytes of UTF-8, cut on a character boundary.
    const std::string ascii = repeat("x", 300);
    EXPECT_EQ(MakeFolderPath(dir / ascii), dir / repeat("x", 255));
    const std::string chinese = repeat("中", 100);  // 3 bytes each: 85 fit in 255
    EXPECT_EQ(MakeFolderPath(dir / chinese), dir / repeat("中", 85));
    EXPECT_TRUE(isFolder(dir / repeat("中", 85)));
}

}  // namespace
}  // namespace foldrune
