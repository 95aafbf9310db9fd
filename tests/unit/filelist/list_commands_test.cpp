// SPDX-License-Identifier: GPL-3.0-or-later
// The file-list menu's work on the rows: extensions for the select-by-type entries, selecting by
// type, deleting to the trash and the removal pass that keeps the totals in step.
#include "filelist/ListCommands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SmallFileSystem.h"
#include "TestDir.h"
#include "TestEnv.h"

namespace foldrune {
namespace {

using test::TestDir;

struct Row {
    std::string folder, name, ext;
    std::uint64_t size = 2048;
};

// Rows as a scan would add them, one kind per distinct extension text.
void fill(FileList& list, const std::vector<Row>& rows) {
    ScanResult r;
    std::vector<std::uint32_t> kindOf;
    for (const Row& row : rows) {
        std::uint32_t kind = 0;
        while (kind < r.kinds.size() && r.kinds[kind].ext != row.ext)
            ++kind;
        if (kind == r.kinds.size()) {
            r.kinds.push_back({row.ext, "类型", "", ""});
            kindOf.push_back(list.internKind(row.ext, "类型"));
        }
        FileRecord rec;
        rec.name = r.names.add(row.name);
        rec.size = row.size;
        rec.kind = kind;
        r.append(rec, r.folders.add(row.folder));
    }
    list.appendScan(r, kindOf, 0);
}

TEST(GatherExtensions, EachExtensionOnceInAlphabeticalOrder) {
    FileList lv1;
    TextReportList lv3({{"扩展名"}});
    lv3.append("stale", "stale");
    fill(lv1, {{"/d/", "a.txt", "txt"},
               {"/d/", "b.doc", "doc"},
               {"/d/", "c.txt", "txt"},
               {"/d/", "README", ""},
               {"/d/", "D.TXT", "TXT"},
               {"/d/", "e. Zip", " zip"}});
    EXPECT_EQ(gatherExtensions(lv1, lv3), (std::vector<std::string>{"doc", "txt", "zip"}));
    EXPECT_EQ(lv3.count(), 3u);

    FileList empty;
    EXPECT_TRUE(gatherExtensions(empty, lv3).empty());
    EXPECT_EQ(lv3.count(), 0u);
}

TEST(SelectByType, SelectsExactlyTheRowsOfTheTypeInAnyCase) {
    FileList lv1;
    fill(lv1, {{"/d/", "a.txt", "txt"}, {"/d/", "b.doc", "doc"}, {"/d/", "c.TXT", "TXT"}, {"/d/", "d", ""}});
    lv1.setSelected(2, true);
    const TypeSelection s = selectByType(lv1, "Txt");
    EXPECT_EQ(s.count, 2u);
    EXPECT_EQ(s.last, 3u);
    EXPECT_TRUE(lv1.selected(1));
    EXPECT_FALSE(lv1.selected(2));
    EXPECT_TRUE(lv1.selected(3));
    EXPECT_FALSE(lv1.selected(4));
    EXPECT_EQ(selectByType(lv1, "gone").count, 0u);  // a stale entry selects nothing
    EXPECT_EQ(lv1.selectedCount(), 0u);
    EXPECT_EQ(selectByType(lv1, "").count, 0u);  // rows without extension are never a type
    EXPECT_EQ(selectedFilesMessage(2), "您选中了2个文件。 ");
}

TEST(DeleteAndRemovalPass, RowsLeaveOnlyWhenTheirFilesAreGone) {
    test::isolateUserFolders();
    TestDir dir;
    const std::string folder = dir.mkdir("d") + "/";
    for (const char* name : {"keep.txt", "del.txt", "-rf $(x)\n.txt", "\xB6\xAB.txt"})
        dir.write(std::string("d/") + name, "x");
    // A file on a read-only file system cannot be deleted: a failure, and its row stays.
    test::SmallFileSystem locked(dir.mkdir("d/locked"), "size=64k");
    dir.write("d/locked/in.txt", "x");
    const bool lockedHolds = locked.makeReadOnly();
    RecordProperty("lockedHolds", lockedHolds);
    FileList lv1;
    fill(lv1, {{folder, "keep.txt", "txt", 1024},
               {folder, "del.txt", "txt", 2048},
               {folder, "-rf $(x)\n.txt", "txt", 1024},
               {folder, "\xB6\xAB.txt", "txt", 1024},
               {folder, "already-gone.txt", "txt", 1024},
               {folder + "locked/", "in.txt", "txt", 1024}});
    for (std::size_t pos = 2; pos <= 6; ++pos)
        lv1.setSelected(pos, true);
    ScanTotals totals;
    totals.mScanTotalBytes = 7168;

    const std::vector<std::string> keys = selectedKeys(lv1);
    ASSERT_EQ(keys.size(), 5u);
    const std::atomic<bool> noStop{false};
    const TrashFailures failures = deleteFilesToTrash(keys, {}, noStop);
    EXPECT_EQ(failures.count, lockedHolds ? 1u : 0u);
    EXPECT_EQ(deleteDoneMessage(TrashFailures{}), "删除文件完成。");
    if (lockedHolds) {
        // The message says why, not that the file is in use.
        EXPECT_EQ(deleteDoneMessage(failures),
                  "删除文件完成。\r\n1个文件无法删除：\r\n" + folder + "locked/in.txt：磁盘只读");
    }

    const std::size_t removed = removeGoneRows(lv1, totals, {keys.begin(), keys.end()});
    EXPECT_EQ(removed, lockedHolds ? 4u : 5u);
    EXPECT_EQ(lv1.key(1), folder + "keep.txt");
    EXPECT_FALSE(lv1.selected(1));
    if (lockedHolds) {
        EXPECT_EQ(lv1.key(2), folder + "locked/in.txt");
        EXPECT_TRUE(lv1.selected(2));  // still there, still selected
    }
    EXPECT_EQ(totals.mScanTotalBytes, lockedHolds ? 2048u : 1024u);
    const ScanHeaderTexts texts = remainingTotalsTexts(lv1, totals);
    EXPECT_EQ(texts.files, "文件总数：" + std::to_string(lv1.count()));
    EXPECT_EQ(texts.folders, "");  // left as they are

    // Every deleted file went to the trash with its exact name.
    const std::string trash = std::string(::getenv("XDG_DATA_HOME")) + "/Trash/files/";
    struct stat st;
    EXPECT_EQ(::lstat((trash + "-rf $(x)\n.txt").c_str(), &st), 0);
    EXPECT_EQ(::lstat((trash + "\xB6\xAB.txt").c_str(), &st), 0);
}

// The total goes down by each removed file's own size, not by the rounded KB its row shows, so
// it stays exact (no "1.67999999999993 Byte"), and an empty list shows no bytes.
TEST(DeleteAndRemovalPass, TheRemainingTotalStaysExactInBytes) {
    const test::TestDir dir;
    const std::string folder = dir.path() + "/";
    FileList lv1;
    fill(lv1, {{folder, "a", "txt", 1000},
               {folder, "b", "txt", 1001},
               {folder, "c", "txt", 3},
               {folder, "d", "txt", 1720}});
    ScanTotals totals;
    totals.mScanTotalBytes = 1000 + 1001 + 3 + 1720;
    const auto removeRows = [&](std::initializer_list<const char*> names) {
        std::unordered_set<std::string> acted;
        for (const char* name : names)
            acted.insert(folder + name);
        removeGoneRows(lv1, totals, acted);
        return remainingTotalsTexts(lv1, totals).size;
    };
    EXPECT_EQ(removeRows({"a", "b", "d"}), "目录大小：3 Byte");
    EXPECT_EQ(totals.mScanTotalBytes, 3u);
    // A total that missed rows of an earlier scan never goes below nothing.
    totals.mScanTotalBytes = 1;
    EXPECT_EQ(removeRows({"c"}), "目录大小：0 Byte");
    EXPECT_EQ(lv1.count(), 0u);
}

TEST(DeleteAndRemovalPass, AStopEndsTheDeletingAndTheRemovalPassKeepsTheListTrue) {
    test::isolateUserFolders();
    TestDir dir;
    const std::string a = dir.write("a.txt", "a");
    const std::string b = dir.write("b.txt", "b");
    std::atomic<bool> stop{true};
    EXPECT_EQ(deleteFilesToTrash({a, b}, {}, stop).count, 0u);
    struct stat st;
    EXPECT_EQ(::lstat(a.c_str(), &st), 0);  // nothing deleted after the stop

    FileList lv1;
    fill(lv1, {{dir.path() + "/", "a.txt", "txt"}, {dir.path() + "/", "b.txt", "txt"}});
    ::unlink(a.c_str());  // deleted before the stop
    ScanTotals totals;
    EXPECT_EQ(removeGoneRows(lv1, totals, {a, b}), 1u);
    EXPECT_EQ(lv1.count(), 1u);
    EXPECT_EQ(removeGoneRows(lv1, totals, {}), 0u);
}

}  // namespace
}  // namespace foldrune
