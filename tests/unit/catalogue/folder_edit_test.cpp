#include "catalogue/FolderEdit.h"

#include <gtest/gtest.h>

#include "TestDir.h"

namespace foldrune {
namespace {

using test::TestDir;

TEST(FolderEditText, CleansDescriptions) {
    EXPECT_EQ(CleanDescription("a|b|c"), "abc");
    EXPECT_EQ(CleanDescription("||"), "");
    EXPECT_EQ(CleanDescription("a\r\nb|c\n"), "abc");  // pasted line breaks
    EXPECT_EQ(CleanDescription(" 照片 | 2024 "), " 照片  2024 ");
}

// A catalogue holding <dir>/x/ and <dir>/y (read from a list file without the final separator).
class FolderEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"x", "y", "z", "X", "t ", " lead"})
            dir.mkdir(name);
        lv2.appendFolder("x", dir / "x/", false);
        lv2.appendFolder("y", dir / "y", true);
    }
    TestDir dir;
    Catalogue lv2;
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddFolder(lv2, c.description, c.pathText), c.verdict)
            << c.description << " | " << c.pathText;
        EXPECT_EQ(lv2.count(), 2u);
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
        ASSERT_EQ(AddFolder(lv2, "  新 文件夹 ", c.pathText), FolderEditVerdict::Done) << c.pathText;
        const std::size_t pos = lv2.count();
        EXPECT_EQ(lv2.description(pos), "新 文件夹");
        EXPECT_EQ(lv2.path(pos), c.stored);
        EXPECT_FALSE(lv2.checked(pos));
        EXPECT_EQ(lv2.icon(pos), Catalogue::kFolderIcon);
        for (int col = Catalogue::kSize; col <= Catalogue::kLevelFiles; ++col)
            EXPECT_EQ(lv2.text(pos, col), "");
    }
    EXPECT_EQ(lv2.count(), 7u);
}

TEST_F(FolderEditTest, EditKeepsCheckMarkAndStatisticsAndSkipsItsOwnRow) {
    lv2.setText(2, Catalogue::kSize, "1.50");
    lv2.setText(2, Catalogue::kLevelFiles, "7");

    EXPECT_EQ(EditFolder(lv2, 2, "y", dir / "y"), FolderEditVerdict::Done);  // its own path
    EXPECT_EQ(lv2.path(2), dir / "y/");
    EXPECT_EQ(EditFolder(lv2, 2, "y", dir / "x"), FolderEditVerdict::Duplicate);
    EXPECT_EQ(EditFolder(lv2, 2, " ", dir / "z"), FolderEditVerdict::Incomplete);
    EXPECT_EQ(EditFolder(lv2, 2, "z", dir / "gone"), FolderEditVerdict::FolderMissing);
    EXPECT_EQ(EditFolder(lv2, 2, "z", dir.mkdir("a|b")), FolderEditVerdict::UnfitPath);
    EXPECT_EQ(EditFolder(lv2, 2, "z", dir / "z\n"), FolderEditVerdict::UnfitPath);
    EXPECT_EQ(lv2.path(2), dir / "y/");

    EXPECT_EQ(EditFolder(lv2, 2, " zed ", dir / "z"), FolderEditVerdict::Done);
    EXPECT_EQ(lv2.description(2), "zed");
    EXPECT_EQ(lv2.path(2), dir / "z/");
    EXPECT_TRUE(lv2.checked(2));
    EXPECT_EQ(lv2.text(2, Catalogue::kSize), "1.50");
    EXPECT_EQ(lv2.text(2, Catalogue::kLevelFiles), "7");
    EXPECT_EQ(lv2.description(1), "x");
    EXPECT_EQ(lv2.path(1), dir / "x/");

    // A row that has gone is left alone; nothing else changes.
    EXPECT_EQ(EditFolder(lv2, 9, "q", dir / "X"), FolderEditVerdict::Done);
    EXPECT_EQ(lv2.count(), 2u);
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
    lv2.setChecked(2, false);
    const NamedFolders named = addAndCheckFolders(
        lv2, {dir / "z", dir / "x", dir / "gone", dir / "z/", dir.mkdir("a|b"), dir / "y"});
    EXPECT_EQ(named.scan, (std::vector<std::string>{dir / "z/", dir / "x/", dir / "y/"}));
    ASSERT_EQ(named.refused.size(), 2u);
    EXPECT_EQ(named.refused[0], std::make_pair(dir / "gone", FolderEditVerdict::FolderMissing));
    EXPECT_EQ(named.refused[1].second, FolderEditVerdict::UnfitPath);
    // x was there already; z and y/ are new (the row "y" without the separator is another path).
    ASSERT_EQ(lv2.count(), 4u);
    EXPECT_EQ(lv2.description(3), "z");
    EXPECT_EQ(lv2.path(3), dir / "z/");
    EXPECT_EQ(lv2.path(4), dir / "y/");
    EXPECT_TRUE(lv2.checked(1) && lv2.checked(3) && lv2.checked(4));
    EXPECT_FALSE(lv2.checked(2));
}

TEST(FolderEditMessages, RefusalsCarryTheirTexts) {
    EXPECT_STREQ(RefusalText(FolderEditVerdict::FolderMissing), "该文件夹不存在！不能添加。");
    EXPECT_STREQ(RefusalText(FolderEditVerdict::Duplicate), "列表中文件夹已经存在！不能重复添加.");
    EXPECT_STREQ(RefusalText(FolderEditVerdict::UnfitPath), "文件夹路径中不能含有“|”或换行符！");
    EXPECT_EQ(RefusalText(FolderEditVerdict::Incomplete), nullptr);
    EXPECT_EQ(RefusalText(FolderEditVerdict::Done), nullptr);
}

TEST(CatalogueSelection, SelectedRowQuestionAndCheckMarks) {
    Catalogue lv2;
    lv2.appendFolder("a", "/a/", true);
    lv2.appendFolder("照片", "/srv/照片/", false);
    lv2.appendFolder("c", "/c/", true);
    EXPECT_EQ(SelectedFolder(lv2), 0u);
    lv2.setCurrentPosition(3);  // focused but not selected
    EXPECT_EQ(SelectedFolder(lv2), 0u);
    lv2.setSelected(2, true);
    EXPECT_EQ(SelectedFolder(lv2), 2u);

    EXPECT_EQ(RemoveFolderQuestion(lv2, 2), "确定要移走选中的目录：\r\n照片\r\n/srv/照片/？");

    CheckOnlyFolder(lv2, 2);
    EXPECT_FALSE(lv2.checked(1));
    EXPECT_TRUE(lv2.checked(2));
    EXPECT_FALSE(lv2.checked(3));
    CheckAllFolders(lv2, true);
    for (std::size_t pos = 1; pos <= 3; ++pos)
        EXPECT_TRUE(lv2.checked(pos));
    CheckAllFolders(lv2, false);
    for (std::size_t pos = 1; pos <= 3; ++pos)
        EXPECT_FALSE(lv2.checked(pos));
}

}  // namespace
}  // namespace foldrune
