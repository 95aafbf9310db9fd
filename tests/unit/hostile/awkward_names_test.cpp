// SPDX-License-Identifier: GPL-3.0-or-later
// Names that are not valid UTF-8, names of 255 bytes, names with line breaks and shell characters,
// and paths longer than the system takes in one call: counted, listed byte for byte, moved and
// deleted exactly, or, where a path is too long to act on, reported as not done (never as done).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "LongPath.h"
#include "TestDir.h"
#include "copymove/MoveRun.h"
#include "filelist/FileList.h"
#include "filelist/FileScan.h"
#include "filelist/ListCommands.h"
#include "fs/FileSystem.h"
#include "fs/Trash.h"
#include "stats/FolderSize.h"
#include "stats/FolderWalks.h"
#include "subfolders/SubfolderList.h"
#include "subfolders/SubfolderScan.h"

namespace foldrune {
namespace {

using test::TestDir;

const std::atomic<bool> kNoStop{false};

std::string repeat(std::string_view unit, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += unit;
    return out;
}

// Every name is used once for a file and, with a different last byte, once for an empty folder.
const std::vector<std::string>& awkwardNames() {
    static const std::vector<std::string> names = {
        "\xff\xfe not utf-8 a",       // bytes no UTF-8 text has
        "\xB6\xAB\xCE\xF7 gbk a",     // GBK, as older archives carry
        "\xE6\x96 cut utf-8 a",       // a UTF-8 character cut short
        std::string(254, 'n') + "a",  // 255 bytes
        repeat("文", 84) + "aaa",     // 255 bytes of UTF-8
        "new\nline a",
        "-rf $(touch pwned) a",
        " leading space a",
        "trailing dot.a",
        "back\\slash *?<>|\" a",
    };
    return names;
}

std::string folderName(std::string name) {
    name.back() = 'b';
    return name;
}

struct Walked {
    std::int32_t files = 0, folders = 0;
    std::vector<std::string> empty, all;
    double size = 0;
    ScanResult scan;
};

Walked walkEverything(const std::string& root) {
    std::atomic<bool> stop{false};
    NullProgress progress;
    stats::WalkContext ctx{stop, progress};
    Walked w;
    stats::统计全部子文件夹文件数目(root, 100, ctx, w.files);
    stats::统计全部子文件夹数目(root, 100, ctx, w.folders);
    w.empty = findEmptySubfolders(root, stop, progress).folders;
    w.all = findAllSubfolders(root, 100, stop, progress).folders;
    w.size = stats::GetFolderSize(root, ctx);
    ScanContext scan{stop, progress};
    w.scan = 扫描文件2文件列表({root}, scan);
    return w;
}

std::vector<std::string> scannedPaths(const ScanResult& result) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < result.records.size(); ++i)
        paths.push_back(result.pathOf(i));
    return paths;
}

std::set<std::string> sorted(const std::vector<std::string>& v) {
    return {v.begin(), v.end()};
}

TEST(AwkwardNames, AreWalkedListedMovedAndDeletedByteForByte) {
    TestDir dir;
    std::set<std::string> files, folders;
    for (const std::string& name : awkwardNames()) {
        files.insert(dir.write("F/" + name, "7 bytes"));
        folders.insert(dir.mkdir("D/" + folderName(name)));
    }
    const std::size_t n = awkwardNames().size();

    const Walked w = walkEverything(dir.path());
    EXPECT_EQ(w.files, static_cast<std::int32_t>(n));
    EXPECT_EQ(w.folders, static_cast<std::int32_t>(2 + n));
    EXPECT_EQ(sorted(w.empty), folders);
    EXPECT_EQ(w.all.size(), 3 + n);
    EXPECT_EQ(w.size, 7.0 * n);
    EXPECT_EQ(sorted(scannedPaths(w.scan)), files);
    EXPECT_EQ(w.scan.mScanTotalBytes, 7.0 * n);

    // Moved under the exact names, then the moved files and the empty folders to the trash.
    const std::string dst = dir.mkdir("dst") + "/";
    const MoveSummary moved =
        runMove(MoveRequest{scannedPaths(w.scan), dst, SameNamePolicy::Overwrite, true}, kNoStop);
    EXPECT_EQ(moved.failed, 0u);
    std::vector<std::string> movedPaths;
    for (const std::string& name : awkwardNames()) {
        // A Linux name arrives exactly as it was, blanks and all.
        const std::string target = dst + name;
        ASSERT_EQ(TestDir::read(target), "7 bytes") << name;
        movedPaths.push_back(target);
    }
    EXPECT_TRUE(test::folderEntries(dir / "F").empty());
    EXPECT_EQ(deleteFilesToTrash(movedPaths, {}, kNoStop).count, 0u);
    EXPECT_TRUE(test::folderEntries(dst).empty());

    EmptyFolderList lv1;
    listFolders(lv1, w.empty, dir.path() + "/");
    lv1.selectAll(true);
    EXPECT_EQ(deleteSelectedFolders(lv1, [](const std::string& p) { return DeleteToRecycleBin(p); }), n);
    EXPECT_TRUE(test::folderEntries(dir / "D").empty());
    EXPECT_FALSE(test::exists(dir / "F/pwned") || test::exists(dst + "pwned") || test::exists("pwned"));
}

// Below a chain of folders whose path is longer than PATH_MAX: a file and an empty folder.
TEST(AwkwardNames, PathsBeyondPathMaxAreWalkedAndNeverReportedAsDoneWhenNotDone) {
    TestDir dir;
    test::LongPath chain(dir.path());
    ASSERT_TRUE(chain.made());
    ASSERT_EQ(::mkdirat(chain.bottom(), "deepempty", 0755), 0);
    chain.remove("deepempty");
    const int fd = ::openat(chain.bottom(), "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    chain.remove("deep.txt");
    const std::string deepFile = chain.path() + "/deep.txt";
    const std::string deepFolder = chain.path() + "/deepempty";
    ASSERT_GT(deepFile.size(), static_cast<std::size_t>(PATH_MAX));

    const Walked w = walkEverything(dir.path());
    EXPECT_EQ(w.files, 1);
    EXPECT_EQ(w.folders, test::LongPath::kDepth + 1);
    EXPECT_EQ(w.empty, std::vector<std::string>{deepFolder});
    EXPECT_EQ(w.all.back(), deepFolder);
    EXPECT_EQ(w.size, 3);
    EXPECT_EQ(scannedPaths(w.scan), std::vector<std::string>{deepFile});
    EXPECT_TRUE(fs::FileExists(deepFile));
    EXPECT_FALSE(fs::FileExists(deepFolder));

    // The file list's delete cannot reach it by its path: counted as a failure, and its row stays.
    FileList rows;
    ScanResult scan = walkEverything(dir.path()).scan;
    std::vector<std::uint32_t> kindOf;
    for (const FileKind& kind : scan.kinds)
        kindOf.push_back(rows.internKind(kind.ext, kind.type));
    rows.appendScan(scan, kindOf, 0);
    ASSERT_EQ(rows.count(), 1u);
    EXPECT_EQ(deleteFilesToTrash({deepFile}, {}, kNoStop).count, 1u);
    ScanTotals totals{1, 3};
    EXPECT_EQ(removeGoneRows(rows, totals, {deepFile}), 0u);
    EXPECT_EQ(rows.count(), 1u);

    // The move reaches it from its folder's descriptor, opened level by level: moved, and said so.
    const MoveSummary moved =
        runMove(MoveRequest{{deepFile}, dir.mkdir("dst") + "/", SameNamePolicy::Overwrite, true}, kNoStop);
    EXPECT_EQ(moved.failed, 0u);
    EXPECT_EQ(moved.removed, 1u);
    EXPECT_FALSE(fs::FileExists(deepFile));
    EXPECT_EQ(TestDir::read(dir / "dst/deep.txt").size(), 3u);

    // The folder delete: the row of a folder still there stays.
    EmptyFolderList lv1;
    listFolders(lv1, w.empty, dir.path() + "/");
    lv1.selectAll(true);
    EXPECT_EQ(deleteSelectedFolders(lv1, [](const std::string& p) { return DeleteToRecycleBin(p); }), 0u);
    EXPECT_EQ(lv1.count(), 1u);
    EXPECT_TRUE(fs::FolderExists(deepFolder));
}

}  // namespace
}  // namespace foldrune
