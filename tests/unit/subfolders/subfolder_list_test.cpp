// SPDX-License-Identifier: GPL-3.0-or-later
// The logic of the two subfolder windows: listing a walk's folders relative to the parent, the
// deletion with its rescan, the stop points, and the all-subfolders statistics commands.
#include "subfolders/SubfolderList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "TestDir.h"
#include "fs/Trash.h"
#include "subfolders/SubfolderScan.h"
#include "subfolders/SubfolderStats.h"

namespace foldrune {
namespace {

using test::TestDir;

std::vector<std::string> rowTexts(const ReportList& list, int col = 0) {
    std::vector<std::string> out;
    for (std::size_t pos = 1; pos <= list.count(); ++pos)
        out.push_back(list.text(pos, col));
    return out;
}

// What the empty-subfolders window's scan shows for a parent folder.
std::vector<std::string> scanEmpty(EmptyFolderList& lv1, const std::string& parent) {
    std::atomic<bool> stop{false};
    NullProgress progress;
    listFolders(lv1, findEmptySubfolders(parent, stop, progress).folders, parent, &stop);
    return rowTexts(lv1);
}

bool selectRow(ReportList& list, const std::string& text) {
    for (std::size_t pos = 1; pos <= list.count(); ++pos) {
        if (list.text(pos, 0) == text) {
            list.setSelected(pos, true);
            return true;
        }
    }
    return false;
}

using test::exists;

TEST(SubfolderList, ParentFolderAndRelativeTexts) {
    EXPECT_EQ(parentFolderOf("/data"), "/data/");
    EXPECT_EQ(parentFolderOf("/data/"), "/data/");
    EXPECT_EQ(parentFolderOf("/"), "/");
    EXPECT_EQ(parentFolderOf(""), "");
    EXPECT_EQ(relativeTo("/data/", "/data/a/b"), "a/b");
    EXPECT_EQ(relativeTo("/data/", "/other/a"), "/other/a");

    // The parent itself, with or without its "/", and empty entries never become rows.
    EmptyFolderList lv1;
    EXPECT_EQ(listFolders(lv1, {"/data/", "/data", "", "/data/a", "/data/c/d"}, "/data/"), 2u);
    EXPECT_EQ(rowTexts(lv1), (std::vector<std::string>{"a", "c/d"}));
    EXPECT_EQ(lv1.key(2), "/data/c/d");
    // A new listing replaces the rows.
    EXPECT_EQ(listFolders(lv1, {"/data/x"}, "/data/"), 1u);
    EXPECT_EQ(rowTexts(lv1), (std::vector<std::string>{"x"}));
}

TEST(SubfolderList, EmptyFoldersOfATree) {
    TestDir dir;
    dir.mkdir("p/a");
    dir.write("p/b/file");
    dir.mkdir("p/c/d");
    dir.mkdir("p/.hidden");
    dir.write("p/e/.only-hidden-file");
    dir.mkdir("q");
    EmptyFolderList lv1;
    std::vector<std::string> rows = scanEmpty(lv1, parentFolderOf(dir / "p"));
    std::sort(rows.begin(), rows.end());  // walk order is the file system's
    EXPECT_EQ(rows, (std::vector<std::string>{".hidden", "a", "c/d"}));
    // An empty parent lists nothing; so does a parent that does not exist.
    EXPECT_TRUE(scanEmpty(lv1, parentFolderOf(dir / "q")).empty());
    EXPECT_TRUE(scanEmpty(lv1, parentFolderOf(dir / "gone")).empty());
}

// Each select-all-and-delete clears one more level: a folder whose only child was an empty folder
// is listed once the child is gone.
TEST(SubfolderList, DeleteAndRescanCascades) {
    TestDir dir;
    dir.mkdir("p/a");
    dir.mkdir("p/c/d");
    dir.mkdir("p/x/y/z");
    const std::string parent = parentFolderOf(dir / "p");
    EmptyFolderList lv1;
    scanEmpty(lv1, parent);
    ASSERT_TRUE(selectRow(lv1, "c/d"));
    EXPECT_EQ(deleteSelectedFolders(lv1, DeleteToRecycleBin), 1u);
    EXPECT_FALSE(exists(dir / "p/c/d"));
    std::vector<std::string> rows = scanEmpty(lv1, parent);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"a", "c", "x/y/z"}));

    const std::vector<std::vector<std::string>> levels = {{"x/y"}, {"x"}, {}};
    for (const auto& expected : levels) {
        lv1.selectAll(true);
        deleteSelectedFolders(lv1, DeleteToRecycleBin);
        EXPECT_EQ(scanEmpty(lv1, parent), expected);
    }
    EXPECT_TRUE(exists(dir / "p"));
}

TEST(SubfolderList, DeletionKeepsFailedRowsAndTrashesLinksAsLinks) {
    TestDir dir;
    dir.mkdir("p/keep");
    dir.mkdir("p/go");
    dir.write("outside/precious.txt", "x");
    dir.symlink(dir / "outside", "p/link");
    SubfolderList lv1;
    listFolders(lv1, {dir / "p/keep", dir / "p/go", dir / "p/link"}, parentFolderOf(dir / "p"));
    lv1.selectAll(true);
    std::vector<std::string> asked;
    const auto trash = [&](const std::string& path) {
        asked.push_back(path);
        return path.ends_with("keep") ? false : DeleteToRecycleBin(path);
    };
    EXPECT_EQ(deleteSelectedFolders(lv1, trash), 2u);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(rowTexts(lv1), (std::vector<std::string>{"keep"}));
    // The link went to the trash; what it pointed to is untouched.
    EXPECT_FALSE(exists(dir / "p/link"));
    EXPECT_EQ(TestDir::read(dir / "outside/precious.txt"), "x");
}

TEST(SubfolderList, StopEndsDeletionAndListing) {
    TestDir dir;
    SubfolderList lv1;
    std::vector<std::string> entries;
    for (const char* name : {"a", "b", "c"})
        entries.push_back(dir.mkdir(std::string("p/") + name));
    listFolders(lv1, entries, parentFolderOf(dir / "p"));
    lv1.selectAll(true);
    std::atomic<bool> stop{false};
    std::vector<std::string> asked;
    deleteSelectedFolders(
        lv1,
        [&](const std::string& path) {
            asked.push_back(path);
            stop = true;  // the stop button pressed during the first deletion
            return DeleteToRecycleBin(path);
        },
        &stop);
    EXPECT_EQ(asked, (std::vector<std::string>{entries[0]}));
    EXPECT_EQ(rowTexts(lv1), (std::vector<std::string>{"b", "c"}));

    // A listing that meets a raised flag ends after the row it added.
    EXPECT_EQ(listFolders(lv1, entries, parentFolderOf(dir / "p"), &stop), 1u);
}

// The walk stopped while it searches a folder: at most the first empty folder found is listed.
TEST(SubfolderList, StopDuringTheEmptyWalkListsAtMostOneRow) {
    TestDir dir;
    for (int i = 0; i < 6; ++i)
        dir.mkdir("p/f" + std::to_string(i) + "/e");
    const std::string parent = parentFolderOf(dir / "p");
    std::atomic<bool> stop{false};
    test::RecordingSink sink(stop);
    sink.stopAt = "搜索目录：" + dir / ("p/" + test::folderEntries(dir / "p").front());  // the first one
    const std::vector<std::string> found = findEmptySubfolders(parent, stop, sink).folders;
    EXPECT_TRUE(stop);
    EXPECT_LT(found.size(), 6u);
    EmptyFolderList lv1;
    EXPECT_LE(listFolders(lv1, found, parent, &stop), 1u);
}

// Depth and pre-order of the all-subfolders walk; the parent is never a row.
TEST(SubfolderList, AllSubfoldersByDepth) {
    TestDir dir;
    dir.mkdir("p/a/x/deep");
    dir.mkdir("p/b");
    const std::string parent = parentFolderOf(dir / "p");
    const bool aFirst = test::folderEntries(dir / "p").front() == "a";
    const std::vector<std::string> first =
        aFirst ? std::vector<std::string>{"a", "a/x"} : std::vector<std::string>{"b"};
    const std::vector<std::string> second =
        aFirst ? std::vector<std::string>{"b"} : std::vector<std::string>{"a", "a/x"};
    struct Case {
        int depth;
        std::vector<std::string> rows;
    };
    std::vector<std::string> two = first;
    two.insert(two.end(), second.begin(), second.end());
    const Case cases[] = {
        {1, aFirst ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{"b", "a"}},
        {2, two},
    };
    for (const Case& c : cases) {
        std::atomic<bool> stop{false};
        NullProgress progress;
        SubfolderList lv1;
        listFolders(lv1, findAllSubfolders(parent, c.depth, stop, progress).folders, parent);
        EXPECT_EQ(rowTexts(lv1), c.rows) << c.depth;
    }
    EXPECT_EQ(depthOfChoice("1"), 1);
    EXPECT_EQ(depthOfChoice("100"), 100);
    EXPECT_EQ(depthOfChoice(""), 1);
    EXPECT_EQ(depthOfChoice("250"), 100);
}

// The five commands of the all-subfolders window run the catalogue's loop over every row.
TEST(SubfolderList, StatisticsCommandsFillTheirColumns) {
    TestDir dir;
    dir.write("p/a/1");
    dir.write("p/a/2", std::string(1536, 'x'));
    dir.write("p/a/sub/3");
    dir.mkdir("p/b");
    SubfolderList lv1;
    listFolders(lv1, {dir / "p/a", dir / "p/b", dir / "p/gone"}, parentFolderOf(dir / "p"));
    std::vector<StatsRow> rows;
    for (std::size_t pos = 1; pos <= lv1.count(); ++pos)
        rows.push_back({lv1.key(pos), false});
    ASSERT_EQ(subfolderStatsCommands().size(), 5u);
    for (const StatsCommand& command : subfolderStatsCommands()) {
        std::atomic<bool> stop{false};
        NullProgress progress;
        std::vector<std::string> placeholders;
        StatsHooks hooks;
        hooks.placeholder = [&](std::size_t pos, const std::string& text, bool followRow) {
            EXPECT_TRUE(followRow);
            placeholders.push_back(text);
            lv1.setText(pos, command.column, text);
        };
        hooks.value = [&](std::size_t pos, const std::string& text) {
            lv1.setText(pos, command.column, text);
        };
        runStatsCommand(command, rows, stop, progress, hooks);
        EXPECT_EQ(placeholders.size(), 3u) << command.menuName;
        EXPECT_EQ(placeholders[0], command.kind == StatKind::Size ? "正在计算......" : "正在统计......");
    }
    EXPECT_EQ(rowTexts(lv1, SubfolderList::kSize), (std::vector<std::string>{"1.50", "0.00", "0.00"}));
    EXPECT_EQ(rowTexts(lv1, SubfolderList::kTotalFolders), (std::vector<std::string>{"1", "0", "0"}));
    EXPECT_EQ(rowTexts(lv1, SubfolderList::kTotalFiles), (std::vector<std::string>{"3", "0", "0"}));
    EXPECT_EQ(rowTexts(lv1, SubfolderList::kLevelFolders), (std::vector<std::string>{"1", "0", "0"}));
    EXPECT_EQ(rowTexts(lv1, SubfolderList::kLevelFiles), (std::vector<std::string>{"2", "0", "0"}));
    EXPECT_EQ(findStatsCommand(subfolderStatsCommands(), "menu统计所有目录下层文件数"),
              &lowerLevelFilesCommand());
    EXPECT_STREQ(lowerLevelFoldersCommand().completionText, "统计目录数完成！");
    EXPECT_STREQ(findStatsCommand(subfolderStatsCommands(), "menu计算所有目录大小")->completionText, "");
}

// Stop during the third of ten rows: that row has its (partial) value, later rows keep theirs.
TEST(SubfolderList, StopDuringAStatisticsLoop) {
    TestDir dir;
    std::vector<StatsRow> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back({dir.mkdir("p/r" + std::to_string(i) + "/s"), false});
    std::atomic<bool> stop{false};
    test::RecordingSink sink(stop);
    sink.stopAt = "统计目录：" + rows[2].path;
    std::vector<std::size_t> written;
    StatsHooks hooks;
    hooks.placeholder = [](std::size_t, const std::string&, bool) {};
    hooks.value = [&](std::size_t pos, const std::string&) { written.push_back(pos); };
    runStatsCommand(*findStatsCommand(subfolderStatsCommands(), "menu统计所有目录的子目录总数"), rows, stop,
                    sink, hooks);
    EXPECT_EQ(written, (std::vector<std::size_t>{1, 2, 3}));
}

}  // namespace
}  // namespace foldrune
