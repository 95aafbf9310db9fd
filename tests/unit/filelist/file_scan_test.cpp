// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QIcon>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FileListTestEnv.h"
#include "RunProgram.h"
#include "TestDir.h"
#include "WithoutOverride.h"
#include "filelist/ApplyScan.h"
#include "filelist/FileScan.h"
#include "filelist/ListCommands.h"
#include "report/ReportList.h"
#include "text/TimeFormat.h"

namespace foldrune {
namespace {

using test::RecordingSink;
using test::TestDir;

// A scan as the main window runs it: the walk, then the rows.
struct Scan {
    std::atomic<bool> stop{false};
    RecordingSink sink{stop};
    ScanContext ctx{stop, sink};
    FileList lv1;
    IconCache images{QIcon()};

    ScanResult walk(const std::vector<std::string>& folders) {
        stop = false;
        return 扫描文件2文件列表(folders, ctx);
    }
    ScanTotals run(const std::vector<std::string>& folders, bool check1, std::int64_t now = kNowUnset) {
        if (check1)
            lv1.clear();
        return applyScan(lv1, walk(folders), images, now == kNowUnset ? std::time(nullptr) : now);
    }
    std::map<std::string, std::size_t> rowsByKey() const {
        std::map<std::string, std::size_t> rows;
        for (std::size_t pos = 1; pos <= lv1.count(); ++pos)
            rows[lv1.key(pos)] = pos;
        return rows;
    }
    static constexpr std::int64_t kNowUnset = INT64_MIN;
};

// The creation time the scan should show: birth time where the file system keeps it.
std::int64_t createdOf(const std::string& path) {
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &sx) != 0)
        return -1;
    return (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
}

// What the busy panel counts during a scan: every folder the scan counts, and its files.
TEST(FileScan, ReportsFoldersAndFilesAsItGoes) {
    TestDir t;
    t.write("a.txt");
    t.write("d/b.txt");
    t.write("d/e/c.txt");
    t.write("d/e/.hidden");
    Scan scan;
    const ScanResult result = scan.walk({t.path()});
    EXPECT_EQ(scan.sink.foldersCounted, static_cast<std::uint64_t>(result.mScanDirCount));
    EXPECT_EQ(scan.sink.foldersCounted, 3u);
    EXPECT_EQ(scan.sink.filesCounted, 4u);
}

// Folders whose listings cannot be read are counted and named, and the finished text says how many.
TEST(FileScan, UnreadableFoldersAreCountedAndNamed) {
    TestDir t;
    t.write("top/a.txt", "x");
    t.write("top/locked/secret.txt", "x");
    t.write("top/sub/also/hidden.txt", "x");
    ::chmod((t / "top/locked").c_str(), 0);
    ::chmod((t / "top/sub/also").c_str(), 0);
    Scan s;
    const ScanTotals totals = test::runWithoutOverride([&] { return s.run({t / "top"}, true, 0); });
    ::chmod((t / "top/locked").c_str(), 0755);
    ::chmod((t / "top/sub/also").c_str(), 0755);
    EXPECT_EQ(s.lv1.count(), 1u);
    EXPECT_EQ(totals.unreadable.count, 2u);
    EXPECT_EQ(std::set<std::string>(totals.unreadable.first.begin(), totals.unreadable.first.end()),
              (std::set<std::string>{t / "top/locked", t / "top/sub/also"}));
    EXPECT_NE(scanDoneStatus(0, totals.unreadable).find("（2 个文件夹无法读取）"), std::string::npos);
    EXPECT_EQ(scanDoneStatus(0, {}).find("无法读取"), std::string::npos);
    const std::string tip = unreadableFoldersTip(totals.unreadable);
    EXPECT_NE(tip.find(t / "top/locked"), std::string::npos);
    EXPECT_EQ(unreadableFoldersTip({}), "");
}

TEST(FileScan, RowsShowEveryColumnInWalkOrder) {
    TestDir t;
    t.writeSized("top/empty.bin", 0);
    t.writeSized("top/half.TXT", 1536);
    t.writeSized("top/mega", 1048576);
    t.write("top/sub/deep.txt", "x");
    t.write("top/sub/more/deeper.c", "int x;");
    t.mkdir("top/hollow");
    Scan s;
    const ScanTotals totals = s.run({t / "top"}, true);

    EXPECT_EQ(totals.mScanDirCount, 4);
    EXPECT_EQ(totals.mScanTotalBytes, 0u + 1536 + 1048576 + 1 + 6);
    ASSERT_EQ(s.lv1.count(), 5u);
    const auto rows = s.rowsByKey();
    const std::string top = t / "top/";
    const std::vector<std::vector<std::string>> expected = {
        {"empty.bin", "0.00", "bin", top},
        {"half.TXT", "1.50", "txt", top},
        {"mega", "1,024.00", "", top},
        {"deep.txt", "0.00", "txt", top + "sub/"},
        {"deeper.c", "0.01", "c", top + "sub/more/"},
    };
    for (const auto& e : expected) {
        const std::string path = e[3] + e[0];
        ASSERT_TRUE(rows.count(path)) << path;
        const std::size_t pos = rows.at(path);
        EXPECT_EQ(s.lv1.text(pos, FileList::kName), e[0]);
        EXPECT_EQ(s.lv1.text(pos, FileList::kSize), e[1]);
        EXPECT_EQ(s.lv1.text(pos, FileList::kExt), e[2]);
        EXPECT_EQ(s.lv1.text(pos, FileList::kFolder), e[3]);
        EXPECT_EQ(s.lv1.text(pos, FileList::kCreated), formatDateTime(createdOf(path))) << path;
    }
    EXPECT_EQ(s.lv1.text(rows.at(top + "half.TXT"), FileList::kType), "纯文本文档");
    EXPECT_EQ(s.lv1.text(rows.at(top + "sub/more/deeper.c"), FileList::kType), "C 源代码");
    // Pre-order: a folder's files come before any file of its subfolders.
    EXPECT_LT(rows.at(top + "mega"), rows.at(top + "sub/deep.txt"));
    EXPECT_LT(rows.at(top + "sub/deep.txt"), rows.at(top + "sub/more/deeper.c"));
    // Status texts: the start, then one per folder.
    ASSERT_FALSE(s.sink.texts.empty());
    EXPECT_EQ(s.sink.texts.front(), "开始扫描目录...");
    EXPECT_EQ(s.sink.texts[1], "搜索目录：" + t / "top");
    EXPECT_EQ(s.sink.texts.size(), 5u);
}

TEST(FileScan, NoCheckedRowGivesAnEmptyListAndZeroTotals) {
    TextReportList lv({{"名称"}});
    lv.append("docs", "/nonexistent");
    Scan s;
    const ScanTotals totals = s.run(lv.checkedKeys(), true);
    EXPECT_EQ(s.lv1.count(), 0u);
    const ScanHeaderTexts labels = scanEndLabels(totals, s.lv1.count(), s.images.kindCount(), 0.04);
    EXPECT_EQ(labels.files, "文件总数：0");
    EXPECT_EQ(labels.folders, "目录总数：0");
    EXPECT_EQ(labels.size, "目录大小：0 Byte");
    EXPECT_EQ(labels.kinds, "文件种类：0");
    EXPECT_EQ(labels.seconds, "扫描文件所用时间：0.0秒");
}

TEST(FileScan, SubfolderListRowsNameTheirFolderByKey) {
    TextReportList lv({{"a"}, {"b"}});
    for (const char* name : {"one", "two", "three"}) {
        lv.append(name, std::string("/key/") + name);
        lv.setText(lv.count(), 1, std::string("/path/") + name);
    }
    lv.setChecked(1, true);
    lv.setChecked(3, true);
    EXPECT_EQ(lv.checkedKeys(), (std::vector<std::string>{"/key/one", "/key/three"}));
}

TEST(FileScan, ScanningAgainKeepsEachFileOnceAndCountsTheWalk) {
    TestDir t;
    t.writeSized("f/a.txt", 100);
    t.writeSized("f/sub/b.txt", 50);
    Scan s;
    s.run({t / "f"}, true);
    ASSERT_EQ(s.lv1.count(), 2u);
    // Check1 unchecked: the rows stay, nothing is doubled, the totals are the second walk's.
    t.writeSized("f/new.txt", 1);
    ScanTotals totals = s.run({t / "f"}, false);
    EXPECT_EQ(s.lv1.count(), 3u);
    EXPECT_EQ(totals.mScanDirCount, 2);
    EXPECT_EQ(totals.mScanTotalBytes, 151u);
    // Check1 checked: the list is emptied first.
    totals = s.run({t / "f"}, true);
    EXPECT_EQ(s.lv1.count(), 3u);
    EXPECT_EQ(totals.mScanTotalBytes, 151u);
    // A folder inside another checked one is walked twice and counted twice, listed once.
    totals = s.run({t / "f", t / "f/sub"}, true);
    EXPECT_EQ(s.lv1.count(), 3u);
    EXPECT_EQ(totals.mScanDirCount, 3);
    EXPECT_EQ(totals.mScanTotalBytes, 201u);
    EXPECT_EQ(scanEndLabels(totals, s.lv1.count(), 1, 12).size, "目录大小：201 Byte");
}

TEST(FileScan, ARootWithItsSeparatorGetsNoSecondOne) {
    TestDir t;
    t.write("r/a.txt");
    t.write("r/s/b.txt");
    Scan s;
    s.run({t / "r/"}, true);
    const auto rows = s.rowsByKey();
    EXPECT_TRUE(rows.count(t / "r/a.txt"));
    EXPECT_TRUE(rows.count(t / "r/s/b.txt"));
    for (std::size_t pos = 1; pos <= s.lv1.count(); ++pos) {
        EXPECT_EQ(s.lv1.text(pos, FileList::kFolder).find("//"), std::string::npos);
    }
}

TEST(FileScan, LinksAreListedButNeverEntered) {
    TestDir t;
    t.write("outside/secret.txt", "s");
    t.write("tree/target.txt", "0123456789");
    t.symlink(t / "outside", "tree/to-folder");
    t.symlink("target.txt", "tree/to-file");
    t.symlink("missing", "tree/dangling");
    Scan s;
    const ScanTotals totals = s.run({t / "tree"}, true);
    const auto rows = s.rowsByKey();
    EXPECT_EQ(totals.mScanDirCount, 1);  // the link to a folder is not a folder visited
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows.count(t / "tree/to-folder/secret.txt"));
    // A link is a file of its own size (the length of its target text).
    ASSERT_TRUE(rows.count(t / "tree/to-file"));
    EXPECT_EQ(s.lv1.size(rows.at(t / "tree/to-file")), 10u);
    ASSERT_TRUE(rows.count(t / "tree/dangling"));
    EXPECT_EQ(s.lv1.size(rows.at(t / "tree/dangling")), 7u);
    EXPECT_EQ(totals.mScanTotalBytes, 10u + 10 + 7);
    // A catalogue path that is itself a link is followed.
    s.run({t / "tree/to-folder"}, true);
    EXPECT_EQ(s.lv1.count(), 1u);
}

TEST(FileScan, AgesCountFromTheInjectedClock) {
    TestDir t;
    const std::string file = t.write("f/a.txt");
    const std::int64_t created = createdOf(file);
    const struct {
        std::int64_t now;
        const char* text;
    } cases[] = {
        {created, "0.00"},         {created + 59 * 60, "0.98"},  {created + 60 * 60, "1"},
        {created + 119 * 60, "1"}, {created - 30 * 60, "-0.50"},
    };
    for (const auto& c : cases) {
        Scan s;
        s.run({t / "f"}, true, c.now);
        ASSERT_EQ(s.lv1.count(), 1u);
        EXPECT_EQ(s.lv1.text(1, FileList::kAge), c.text);
    }
}

TEST(FileScan, StopEndsTheWalkAtItsNextTestAndTotalsMatchTheRows) {
    TestDir t;
    // Three levels of folders, each with 25 files and three subfolders.
    std::vector<std::string> level = {"s"};
    for (int depth = 0; depth < 3; ++depth) {
        std::vector<std::string> next;
        for (const std::string& f : level) {
            for (int i = 0; i < 25; ++i)
                t.writeSized(f + "/f" + std::to_string(i), 10);
            for (int k = 0; k < 3; ++k)
                next.push_back(f + "/d" + std::to_string(k));
        }
        level = next;
    }
    for (const std::string& f : level)
        t.mkdir(f);
    const std::string second = t / "other";
    t.write("other/x.txt");

    Scan full;
    full.run({t / "s"}, true);
    Scan s;
    // Stop as the walk reaches the first folder of level 1 it lists.
    const std::string firstChild = full.sink.texts.at(2);
    s.sink.stopAt = firstChild;
    const ScanTotals totals = s.run({t / "s", second}, true);

    // Only the chain of first subfolders below the stop point is still entered; the second
    // catalogue folder is never reached.
    std::vector<std::string> after;
    bool seen = false;
    for (const std::string& text : s.sink.texts) {
        if (seen)
            after.push_back(text);
        seen = seen || text == firstChild;
    }
    // From the stopped level-1 folder down to level 3, one folder per level.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].rfind(firstChild + "/", 0), 0u);
    EXPECT_EQ(after[1].rfind(after[0] + "/", 0), 0u);
    EXPECT_EQ(totals.mScanDirCount, static_cast<int>(s.sink.texts.size()) - 1);

    // Folders reached after the stop list files only up to the next test of the flag.
    std::uint64_t bytes = 0;
    std::map<std::string, int> perFolder;
    for (std::size_t pos = 1; pos <= s.lv1.count(); ++pos) {
        bytes += s.lv1.size(pos);
        ++perFolder[s.lv1.text(pos, FileList::kFolder)];
    }
    EXPECT_EQ(bytes, totals.mScanTotalBytes);
    EXPECT_EQ(perFolder[t / "s/"], 25);
    EXPECT_LE(perFolder[firstChild.substr(std::string("搜索目录：").size()) + "/"], 11);
    EXPECT_LT(s.lv1.count(), full.lv1.count());
}

TEST(FileScan, OneIconPerKindForTheLifeOfTheCache) {
    TestDir t;
    for (int i = 0; i < 1000; ++i)
        t.write("f/n" + std::to_string(i) + ".txt");
    t.write("f/UPPER.TXT");
    Scan s;
    s.run({t / "f"}, true);
    ASSERT_EQ(s.lv1.count(), 1001u);
    EXPECT_EQ(s.images.kindCount(), 1);
    for (std::size_t pos = 1; pos <= s.lv1.count(); ++pos)
        ASSERT_EQ(s.lv1.icon(pos), 2) << pos;
    EXPECT_FALSE(s.images.icon(2).isNull());
    // Cleared and scanned again: no image is added.
    s.run({t / "f"}, true);
    EXPECT_EQ(s.images.count(), 2);
    EXPECT_EQ(s.lv1.icon(1), 2);
}

// Everything a scan leaves in the list: each row's key, texts and icon in order, and the widest rows.
std::vector<std::string> listState(const FileList& lv1) {
    std::vector<std::string> state;
    for (std::size_t pos = 1; pos <= lv1.count(); ++pos) {
        std::string row = lv1.key(pos) + "|" + std::to_string(lv1.icon(pos));
        for (int col = 0; col < lv1.columnCount(); ++col)
            row += "|" + lv1.text(pos, col);
        state.push_back(row);
    }
    for (std::size_t pos : lv1.widestRows())
        state.push_back("widest " + std::to_string(pos));
    return state;
}

// The rows appended straight from the records into the list, each kind's icon looked up in the
// result's order: what the rows built on the worker and handed over must come to.
ScanTotals appendInList(Scan& s, ScanResult result, std::int64_t now) {
    std::vector<std::uint32_t> kindOf;
    for (const FileKind& k : result.kinds) {
        const std::uint32_t kind = s.lv1.internKind(k.ext, k.type);
        if (s.lv1.kindImage(kind) < 1) {
            const std::string key = IconCache::kindKey(k.ext, k.type);
            int image = s.images.查找ImageList1(key);
            if (image < 1)
                image = s.images.添加ICON到ImageList1(key, k.iconName, k.genericIconName);
            s.lv1.setKindImage(kind, image > 0 ? image : 0);
        }
        kindOf.push_back(kind);
    }
    s.lv1.appendScan(result, kindOf, now);
    return {result.mScanDirCount, result.mScanTotalBytes, result.unreadable, result.leftOut};
}

// Gives the second of every two files of the commonest kind a kind of the same extension and
// type description with other icon names, as two types of one description give.
void meetAKindTwice(ScanResult& result) {
    std::vector<std::size_t> files(result.kinds.size());
    for (std::size_t i = 0; i < result.records.size(); ++i)
        ++files[result.records[i].kind];
    const auto common =
        static_cast<std::uint32_t>(std::max_element(files.begin(), files.end()) - files.begin());
    ASSERT_GE(files[common], 2u);
    FileKind again = result.kinds[common];
    again.iconName = "no-such-icon-here";
    again.genericIconName = "text-x-generic";
    result.kinds.push_back(again);
    bool second = false;
    for (std::size_t i = 0; i < result.records.size(); ++i) {
        FileRecord& r = result.records[i];
        if (r.kind == common && std::exchange(second, !second))
            r.kind = static_cast<std::uint32_t>(result.kinds.size() - 1);
    }
}

TEST(FileScan, RowsBuiltOnTheWorkerEqualRowsBuiltInTheList) {
    TestDir t;
    t.writeSized("f/a.txt", 100);
    t.writeSized("f/b.c", 7);
    t.writeSized("f/c.txt", 9);
    t.writeSized("f/sub/a.txt", 50);
    t.writeSized("f/sub/deeper/long name 文件.dat", 12345);
    t.writeSized("f/sub/deeper/z.txt", 1);
    t.writeSized("g/x.txt", 3);
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        std::vector<std::string> kept;  // the folders of an earlier scan whose rows stay (Check1 unchecked)
        bool filledMeanwhile;           // the list gets rows while the walk runs
        bool kindTwice;                 // the result holds one kind twice
    };
    const std::vector<Case> cases = {
        {"fresh list", {t / "f", t / "g"}, {}, false, false},
        {"a folder walked twice", {t / "f", t / "f/sub"}, {}, false, false},
        {"rows kept from before", {t / "f"}, {t / "g"}, false, false},
        {"kept rows with keys met again", {t / "f", t / "g"}, {t / "f/sub", t / "g"}, false, false},
        {"kept rows, a folder walked twice", {t / "f/sub", t / "f"}, {t / "f/sub/deeper"}, false, false},
        {"rows added while walking", {t / "f"}, {}, true, false},
        {"a kind met twice", {t / "f", t / "g"}, {}, false, true},
        {"a kind met twice into kept rows", {t / "f"}, {t / "f/sub"}, false, true},
    };
    const std::int64_t now = 1700000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scan direct, staged;
        for (Scan* s : {&direct, &staged}) {
            if (!c.kept.empty())
                appendInList(*s, s->walk(c.kept), now - 7200);
        }
        if (c.filledMeanwhile)
            appendInList(direct, direct.walk({t / "f/sub"}), now);
        ScanResult forDirect = direct.walk(c.folders);
        ScanResult forStaged = staged.walk(c.folders);
        if (c.kindTwice) {
            meetAKindTwice(forDirect);
            meetAKindTwice(forStaged);
        }
        const ScanTotals expected = appendInList(direct, std::move(forDirect), now);

        StagedScan work;
        stageScan(work, std::move(forStaged), now);
        if (c.filledMeanwhile)
            appendInList(staged, staged.walk({t / "f/sub"}), now);
        const ScanTotals got = applyStagedScan(staged.lv1, work, staged.images);

        EXPECT_EQ(got.mScanDirCount, expected.mScanDirCount);
        EXPECT_EQ(got.mScanTotalBytes, expected.mScanTotalBytes);
        EXPECT_EQ(listState(staged.lv1), listState(direct.lv1));
        EXPECT_EQ(staged.lv1.kindCount(), direct.lv1.kindCount());
        EXPECT_EQ(staged.images.count(), direct.images.count());
        EXPECT_EQ(staged.lv1.scanRoots().size(), direct.lv1.scanRoots().size());
        // The key index came along: a further scan adds no row twice.
        appendInList(direct, direct.walk({t / "f"}), now);
        staged.run({t / "f"}, false, now);
        EXPECT_EQ(listState(staged.lv1), listState(direct.lv1));
        EXPECT_EQ(staged.lv1.positionOfKey(t / "f/a.txt"), direct.lv1.positionOfKey(t / "f/a.txt"));
    }
}

TEST(IconCache, KeysIgnoreCaseAndFailuresAreNotKept) {
    IconCache images{QIcon()};
    EXPECT_EQ(IconCache::kindKey("txt", "纯文本文档"), "Ktxt.纯文本文档");
    EXPECT_EQ(IconCache::kindKey("", "未知"), "K.未知");
    EXPECT_EQ(images.查找ImageList1("Ktxt.Plain"), 0);
    EXPECT_EQ(images.添加ICON到ImageList1("Ktxt.Plain", "no-such-icon-here", "nor-this-one"), 0);
    EXPECT_EQ(images.kindCount(), 0);
    EXPECT_EQ(images.查找ImageList1("Ktxt.Plain"), 0);
    EXPECT_EQ(images.添加ICON到ImageList1("Ktxt.Plain", "no-such-icon-here", "text-x-generic"), 2);
    EXPECT_EQ(images.查找ImageList1("KTXT.PLAIN"), 2);
    EXPECT_EQ(images.查找ImageList1(""), 0);  // image 1, the folder, has no key
    EXPECT_EQ(images.kindCount(), 1);
}

// The rows keep the folders they were scanned under, through a second scan and until the list is
// emptied; from those, the open-folder command and the delete reach a row's folder only while no
// folder on its path has been replaced by a link.
TEST(FileScanRoots, TheListsActionsReachItsFoldersOnlyWithoutALink) {
    TestDir dir;
    dir.write("one/a/b/item.txt", "ITEM");
    dir.write("two/other.txt", "OTHER");
    dir.write("outside/a/b/item.txt", "VICTIM");
    Scan scan;
    scan.run({dir / "one"}, true);
    scan.run({dir / "two/"}, false);
    ASSERT_EQ(scan.lv1.scanRoots().size(), 2u);
    EXPECT_EQ(scan.lv1.scanRoots()[0].path, dir / "one/");
    EXPECT_EQ(scan.lv1.scanRoots()[1].path, dir / "two/");
    EXPECT_TRUE(stillInScannedTree(scan.lv1, dir / "one/a/b/"));
    EXPECT_TRUE(stillInScannedTree(scan.lv1, dir / "two"));

    ASSERT_EQ(::rename((dir / "one/a").c_str(), (dir / "one/a.real").c_str()), 0);
    dir.symlink(dir / "outside/a", "one/a");
    EXPECT_FALSE(stillInScannedTree(scan.lv1, dir / "one/a/b/"));
    const std::atomic<bool> noStop{false};
    const TrashFailures failures =
        deleteFilesToTrash({dir / "one/a/b/item.txt", dir / "two/other.txt"}, scan.lv1.scanRoots(), noStop);
    EXPECT_EQ(failures.count, 1u);
    EXPECT_EQ(TestDir::read(dir / "outside/a/b/item.txt"), "VICTIM");
    EXPECT_EQ(TestDir::read(dir / "one/a.real/b/item.txt"), "ITEM");
    EXPECT_FALSE(test::exists(dir / "two/other.txt"));

    scan.lv1.clear();
    EXPECT_TRUE(scan.lv1.scanRoots().empty());
}

// The space the rows take is what du finds for the same files: a sparse file by its blocks, a file
// of holes only as nothing, a file of three names in the tree once.
TEST(FileScan, SpaceUsedAgreesWithDu) {
    TestDir t;
    t.write("small.txt", "x");
    t.write("d/notes.txt", std::string(10000, 'n'));
    {
        const int fd = ::open((t.path() + "/d/sparse.img").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ASSERT_EQ(::pwrite(fd, "data", 4, 4096 * 10), 4);
        ::close(fd);
    }
    {
        const int fd = ::open((t.path() + "/d/holes.img").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ::close(fd);
    }
    t.write("d/big.bin", std::string(3 << 20, 'b'));
    ASSERT_EQ(::link((t.path() + "/d/big.bin").c_str(), (t.path() + "/twin.bin").c_str()), 0);
    t.write("d/e/keep.txt", "k");
    ASSERT_EQ(::link((t.path() + "/d/big.bin").c_str(), (t.path() + "/d/e/triplet.bin").c_str()), 0);

    Scan scan;
    scan.run({t.path()}, true);
    ASSERT_EQ(scan.lv1.count(), 8u);
    EXPECT_EQ(scan.lv1.usedBytes(scan.rowsByKey()[t.path() + "/d/holes.img"]), 0u);

    // du lists each file once, a hard-linked one under its first name only; folders are left out.
    std::uint64_t du = 0;
    std::istringstream lines(test::run({"du", "-a", "-B1", t.path()}));
    std::uint64_t bytes = 0;
    std::string path;
    while (lines >> bytes && std::getline(lines >> std::ws, path)) {
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path)))
            du += bytes;
    }
    ASSERT_GT(du, 0u);
    EXPECT_EQ(scan.lv1.spaceFigures().used, du);
    EXPECT_LT(scan.lv1.spaceFigures().used, std::uint64_t{5} << 20);  // not the 1 GiB of lengths

    // Deleting two of the three names frees nothing of the linked file.
    for (std::size_t pos = 1; pos <= scan.lv1.count(); ++pos) {
        const std::string name(scan.lv1.name(pos));
        scan.lv1.setSelected(pos, name == "twin.bin" || name == "big.bin" || name == "sparse.img");
    }
    EXPECT_EQ(scan.lv1.spaceFigures().freedBySelection,
              scan.lv1.usedBytes(scan.rowsByKey()[t.path() + "/d/sparse.img"]));
}

}  // namespace
}  // namespace foldrune
