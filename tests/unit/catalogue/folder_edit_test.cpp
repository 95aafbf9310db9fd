// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderEdit.h"

#include <gtest/gtest.h>

#include "TestDir.h"

namespace foldrune {
namespace {

using test::TestDir;

TEST(FolderEditText, CleansDescriptions) {
    EXPECT_EQ(cleanDescription("a|b|c"), "abc");
    EXPECT_EQ(cleanDescription("||"), "");
    EXPECT_EQ(cleanDescription("a\r\nb|c\n"), "abc");  // pasted line breaks
    EXPECT_EQ(cleanDescription(" 照片 | 2024 "), " 照片  2024 ");
}

// A catalogue holding <dir>/x/ and <dir>/y (read from a list file without the final separator).
class FolderEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"x", "y", "z", "X", "t ", " lead"})
            dir.mkdir(name);
        catalogue.appendFolder("x", dir / "x/", false);
        catalogue.appendFolder("y", dir / "y", true);
    }
    TestDir dir;
    Catalogue catalogue;
};

TEST_F(FolderEditTest, AddAppliesTheChecksInOrder) {
    const struct {
        const char* description;
        std::string pathText;
        FolderEditVerdict verdict;
    } cases[] = {
        {"   ", dir / "z", FolderEditVerdict::Incomplete},  // blank description, silent
        {"", dir / "gone", FolderEditVerdict::Incomplete},  // blank wins over a missing folder
        {"d", "   ", FolderEditVerdict::Incomplete},        // blank path
        {"d", dir / "gone", FolderEditVerdict::FolderMissing},
        {"d", dir / "z/ /", FolderEditVerdict::FolderMissing},
        {"d", dir / "x", FolderEditVerdict::Duplicate},  // x/ is catalogued
        {"d", dir / "x/", FolderEditVerdict::Duplicate},
        {"d", " " + (dir / "x") + " ", FolderEditVerdict::Duplicate},
        // The list file cannot hold these; refused even where such a folder exists.
        {"d", dir.mkdir("a|b"), FolderEditVerdict::UnfitPath},
        {"d", dir.mkdir("a\nb"), FolderEditVerdict::UnfitPath},
        {"d", dir.mkdir("a\rb"), FolderEditVerdict::UnfitPath},
        {"d", dir / "gone|", FolderEditVerdict::UnfitPath},
        {"", dir / "a|b", FolderEditVerdict::Incomplete},
        // A name in GBK (东 is B6 AB): as bytes, or as the text box shows it, with U+FFFD for them.
        {"d", dir.mkdir("\xB6\xAB"), FolderEditVerdict::NotUtf8},
        {"d", dir / "\uFFFD\uFFFD", FolderEditVerdict::NotUtf8},
        {"d", dir / "\xB6\xAB/gone", FolderEditVerdict::NotUtf8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addFolder(catalogue, c.description, c.pathText), c.verdict)
            << c.description << " | " << c.pathText;
        EXPECT_EQ(catalogue.count(), 2u);
    }
}

TEST_F(FolderEditTest, AddAppendsTrimmedUncheckedRow) {
    const struct {
        std::string pathText;
        std::string stored;
    } cases[] = {
        {dir / "z", dir / "z/"},
        {dir / "y/", dir / "y/"},  // y without the separator is another path
        {dir / "X", dir / "X/"},   // letter case tells folders apart
        // The folder tested is the folder stored: a name's own spaces stay, spaces around
        // the whole text go when only the text without them names a folder.
        {dir / "t ", dir / "t /"},
        {"  " + (dir / " lead") + "  ", dir / " lead/"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(addFolder(catalogue, "  新 文件夹 ", c.pathText), FolderEditVerdict::Done) << c.pathText;
        const std::size_t pos = catalogue.count();
        EXPECT_EQ(catalogue.description(pos), "新 文件夹");
        EXPECT_EQ(catalogue.path(pos), c.stored);
        EXPECT_FALSE(catalogue.checked(pos));
        EXPECT_EQ(catalogue.icon(pos), Catalogue::kFolderIcon);
        for (int col = Catalogue::kSize; col <= Catalogue::kLevelFiles; ++col)
            EXPECT_EQ(catalogue.text(pos, col), "");
    }
    EXPECT_EQ(catalogue.count(), 7u);
}

TEST_F(FolderEditTest, EditKeepsCheckMarkAndStatisticsAndSkipsItsOwnRow) {
    catalogue.setText(2, Catalogue::kSize, "1.50");
    catalogue.setText(2, Catalogue::kLevelFiles, "7");

    EXPECT_EQ(editFolder(catalogue, 2, "y", dir / "y"), FolderEditVerdict::Done);  // its own path
    EXPECT_EQ(catalogue.path(2), dir / "y/");
    EXPECT_EQ(editFolder(catalogue, 2, "y", dir / "x"), FolderEditVerdict::Duplicate);
    EXPECT_EQ(editFolder(catalogue, 2, " ", dir / "z"), FolderEditVerdict::Incomplete);
    EXPECT_EQ(editFolder(catalogue, 2, "z", dir / "gone"), FolderEditVerdict::FolderMissing);
    EXPECT_EQ(editFolder(catalogue, 2, "z", dir.mkdir("a|b")), FolderEditVerdict::UnfitPath);
    EXPECT_EQ(editFolder(catalogue, 2, "z", dir / "z\n"), FolderEditVerdict::UnfitPath);
    EXPECT_EQ(catalogue.path(2), dir / "y/");

    EXPECT_EQ(editFolder(catalogue, 2, " zed ", dir / "z"), FolderEditVerdict::Done);
    EXPECT_EQ(catalogue.description(2), "zed");
    EXPECT_EQ(catalogue.path(2), dir / "z/");
    EXPECT_TRUE(catalogue.checked(2));
    EXPECT_EQ(catalogue.text(2, Catalogue::kSize), "1.50");
    EXPECT_EQ(catalogue.text(2, Catalogue::kLevelFiles), "7");
    EXPECT_EQ(catalogue.description(1), "x");
    EXPECT_EQ(catalogue.path(1), dir / "x/");

    // A row that has gone is left alone; nothing else changes.
    EXPECT_EQ(editFolder(catalogue, 9, "q", dir / "X"), FolderEditVerdict::Done);
    EXPECT_EQ(catalogue.count(), 2u);
}

TEST(FolderEditText, NamedFoldersAreDescribedByTheirName) {
    const struct {
        const char* path;
        const char* description;
    } cases[] = {
        {"/home/u/照片", "照片"}, {"/home/u/照片/", "照片"}, {"/srv/a b//", "a b"}, {"/", "/"}, {"x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folderDescription(c.path), c.description) << c.path;
}

// Folders named on the command line: added and checked, or found and checked; refused with their
// reason; each scanned once, in the order given.
TEST_F(FolderEditTest, NamedFoldersAreAddedCheckedAndListedForTheScan) {
    catalogue.setChecked(2, false);
    const NamedFolders named = addAndCheckFolders(
        catalogue, {dir / "z", dir / "x", dir / "gone", dir / "z/", dir.mkdir("a|b"), dir / "y"});
    EXPECT_EQ(named.scan, (std::vector<std::string>{dir / "z/", dir / "x/", dir / "y/"}));
    ASSERT_EQ(named.refused.size(), 2u);
    EXPECT_EQ(named.refused[0], std::make_pair(dir / "gone", FolderEditVerdict::FolderMissing));
    EXPECT_EQ(named.refused[1].second, FolderEditVerdict::UnfitPath);
    // x was there already; z and y/ are new (the row "y" without the separator is another path).
    ASSERT_EQ(catalogue.count(), 4u);
    EXPECT_EQ(catalogue.description(3), "z");
    EXPECT_EQ(catalogue.path(3), dir / "z/");
    EXPECT_EQ(catalogue.path(4), dir / "y/");
    EXPECT_TRUE(catalogue.checked(1) && catalogue.checked(3) && catalogue.checked(4));
    EXPECT_FALSE(catalogue.checked(2));
}

TEST(FolderEditMessages, RefusalsCarryTheirTexts) {
    EXPECT_STREQ(refusalText(FolderEditVerdict::FolderMissing), "该文件夹不存在！不能添加。");
    EXPECT_STREQ(refusalText(FolderEditVerdict::Duplicate), "列表中文件夹已经存在！不能重复添加.");
    EXPECT_STREQ(refusalText(FolderEditVerdict::UnfitPath), "文件夹路径中不能含有“|”或换行符！");
    EXPECT_EQ(refusalText(FolderEditVerdict::Incomplete), nullptr);
    EXPECT_EQ(refusalText(FolderEditVerdict::Done), nullptr);
}

TEST(CatalogueSelection, SelectedRowQuestionAndCheckMarks) {
    Catalogue catalogue;
    catalogue.appendFolder("a", "/a/", true);
    catalogue.appendFolder("照片", "/srv/照片/", false);
    catalogue.appendFolder("c", "/c/", true);
    EXPECT_EQ(selectedFolder(catalogue), 0u);
    catalogue.setCurrentPosition(3);  // focused but not selected
    EXPECT_EQ(selectedFolder(catalogue), 0u);
    catalogue.setSelected(2, true);
    EXPECT_EQ(selectedFolder(catalogue), 2u);

    EXPECT_EQ(removeFolderQuestion(catalogue, 2), "确定要移走选中的目录：\r\n照片\r\n/srv/照片/？");

    checkOnlyFolder(catalogue, 2);
    EXPECT_FALSE(catalogue.checked(1));
    EXPECT_TRUE(catalogue.checked(2));
    EXPECT_FALSE(catalogue.checked(3));
    checkAllFolders(catalogue, true);
    for (std::size_t pos = 1; pos <= 3; ++pos)
        EXPECT_TRUE(catalogue.checked(pos));
    checkAllFolders(catalogue, false);
    for (std::size_t pos = 1; pos <= 3; ++pos)
        EXPECT_FALSE(catalogue.checked(pos));
}

}  // namespace
}  // namespace foldrune
