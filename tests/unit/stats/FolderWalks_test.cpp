// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/FolderWalks.h"
#include "WithoutOverride.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "TestDir.h"
#include "WalkFixtures.h"
#include "stats/FolderSize.h"

namespace foldrune::stats {
namespace {

using test::TestDir;
using test::WalkHarness;

// Every folder of a tree in pre-order, the file system's listing order at each level, down to
// `levels` below the root.
void preOrder(const std::string& path, int levels, std::vector<std::string>& out) {
    out.push_back(path);
    if (levels <= 0)
        return;
    for (const std::string& name : test::subfolderOrder(path))
        preOrder(path + "/" + name, levels - 1, out);
}

std::int32_t countFolders(const std::string& root, std::int32_t levels) {
    WalkHarness h;
    std::int32_t total = 0;
    统计全部子文件夹数目(root, levels, h.ctx, total);
    return total;
}

std::int32_t countFiles(const std::string& root, std::int32_t levels) {
    WalkHarness h;
    std::int32_t total = 0;
    统计全部子文件夹文件数目(root, levels, h.ctx, total);
    return total;
}

std::vector<std::string> allFolders(const std::string& root, std::int32_t levels) {
    WalkHarness h;
    std::vector<std::string> list;
    查找全部子文件夹(root, levels, h.ctx, list);
    return list;
}

std::vector<std::string> emptyFolders(const std::string& root) {
    WalkHarness h;
    std::vector<std::string> list;
    查找空的子文件夹(root, h.ctx, list);
    return list;
}

// The busy panel's progress line adds up what the walks report: one per folder reached and the
// files listed in it, for the counts and the folder size alike.
TEST(WalkProgress, CountsEveryFolderReachedAndItsFiles) {
    TestDir t;
    t.write("1");
    t.write("2");
    t.write("a/3");
    t.write("a/b/4");
    t.write("a/b/5");
    t.write("a/b/6");
    t.mkdir("c");
    const struct {
        std::function<void(WalkContext&)> walk;
        std::uint64_t folders, files;
    } cases[] = {
        {[&](WalkContext& ctx) {
             std::int32_t n = 0;
             统计全部子文件夹文件数目(t.path(), 100, ctx, n);
         },
         4, 6},
        {[&](WalkContext& ctx) {
             std::int32_t n = 0;
             统计全部子文件夹数目(t.path(), 0, ctx, n);
         },
         1, 2},
        {[&](WalkContext& ctx) { GetFolderSize(t.path(), ctx); }, 4, 6},
    };
    for (const auto& c : cases) {
        WalkHarness h;
        c.walk(h.ctx);
        EXPECT_EQ(h.sink.foldersCounted, c.folders);
        EXPECT_EQ(h.sink.filesCounted, c.files);
    }
}

TEST(EmptyFolders, AnEntryOfAnyKindMakesAFolderNotEmpty) {
    TestDir t;
    EXPECT_EQ(emptyFolders(t.path()), std::vector<std::string>{t.path()});
    t.write(".hidden");
    EXPECT_TRUE(emptyFolders(t.path()).empty());

    TestDir a;
    a.mkdir("B");
    EXPECT_EQ(emptyFolders(a.path()), std::vector<std::string>{a / "B"});
    a.mkdir("B/C");
    EXPECT_EQ(emptyFolders(a.path()), std::vector<std::string>{a / "B/C"});
}

TEST(EmptyFolders, ListsInPreOrderWithoutDepthLimit) {
    TestDir t;
    for (const char* rel : {"x/e1", "x/y/e2", "x/y/z/e3", "w/e4", "v"})
        t.mkdir(rel);
    t.write("x/y/file");
    std::vector<std::string> expected;
    std::vector<std::string> all;
    preOrder(t.path(), 1000, all);
    for (const std::string& p : all) {
        if (p.ends_with("e1") || p.ends_with("e2") || p.ends_with("e3") || p.ends_with("e4") ||
            p.ends_with("/v")) {
            expected.push_back(p);
        }
    }
    EXPECT_EQ(emptyFolders(t.path()), expected);
}

TEST(Counters, DepthsZeroOneAndHundred) {
    TestDir t;
    for (const char* p : {"a/1", "a/2", "b/1", "b/2", "c/1", "c/2"})
        t.mkdir(p);
    EXPECT_EQ(countFolders(t.path(), 0), 3);
    EXPECT_EQ(countFolders(t.path(), 1), 9);
    EXPECT_EQ(countFolders(t.path(), 100), 9);

    TestDir f;
    f.write("one");
    f.write("sub/two");
    f.write("sub/three");
    EXPECT_EQ(countFiles(f.path(), 0), 1);
    EXPECT_EQ(countFiles(f.path(), 100), 3);
}

TEST(Counters, AChainOf102FoldersIsCountedTo101Levels) {
    TestDir t;
    std::string rel = "";
    t.write("f");
    for (int level = 1; level <= 102; ++level) {
        rel += (level == 1 ? "" : "/") + std::string("d");
        t.write(rel + "/f");
    }
    EXPECT_EQ(countFolders(t.path(), 100), 101);
    EXPECT_EQ(countFiles(t.path(), 100), 101);  // levels 0 to 100; not 101 and 102
    EXPECT_EQ(allFolders(t.path(), 100).size(), 101u);
}

TEST(AllFolders, RootAndFoldersDownToTheGivenLevelInPreOrder) {
    TestDir t;
    for (const char* p : {"a/a1/a11", "a/a2", "b/b1", "c"})
        t.mkdir(p);
    for (int levels : {0, 1, 2, 3, 100}) {
        std::vector<std::string> expected;
        preOrder(t.path(), levels, expected);
        EXPECT_EQ(allFolders(t.path(), levels), expected) << "levels " << levels;
    }
    EXPECT_EQ(allFolders(t.path(), 0), std::vector<std::string>{t.path()});
    EXPECT_EQ(allFolders(t.path(), 1).size(), 4u);
    EXPECT_EQ(allFolders(t.path(), 2).size(), 7u);
}

TEST(Walks, RootIsUsedAsGivenAndChildrenJoinedWithOneSeparator) {
    TestDir t;
    t.mkdir("a");
    std::vector<std::string> list = allFolders(t.path() + "/", 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], t.path() + "/");
    EXPECT_EQ(list[1], t / "a");
}

TEST(Walks, StatusTextPerFolderInPreOrder) {
    TestDir t;
    for (const char* p : {"a/a1", "b"})
        t.mkdir(p);
    std::vector<std::string> order;
    preOrder(t.path(), 100, order);

    WalkHarness h;
    std::int32_t total = 0;
    统计全部子文件夹数目(t.path(), 100, h.ctx, total);
    std::vector<std::string> counting;
    // The counters skip the walk below a folder without subfolders, but every folder they reach
    // is shown once.
    for (const std::string& p : order)
        counting.push_back("统计目录：" + p);
    EXPECT_EQ(h.sink.texts, counting);

    WalkHarness s;
    std::vector<std::string> list;
    查找全部子文件夹(t.path(), 100, s.ctx, list);
    ASSERT_FALSE(s.sink.texts.empty());
    EXPECT_EQ(s.sink.texts.front(), "搜索目录：" + t.path());
    EXPECT_EQ(s.sink.texts.size(), order.size());
}

TEST(Walks, MissingRootAddsNothingAndShowsNothing) {
    TestDir t;
    for (const std::string& root : {t / "gone", std::string(), t.write("file")}) {
        WalkHarness h;
        std::int32_t folders = 7, files = 8;
        std::vector<std::string> all{"kept"}, empty;
        统计全部子文件夹数目(root, 100, h.ctx, folders);
        统计全部子文件夹文件数目(root, 100, h.ctx, files);
        查找全部子文件夹(root, 100, h.ctx, all);
        查找空的子文件夹(root, h.ctx, empty);
        EXPECT_EQ(folders, 7);
        EXPECT_EQ(files, 8);
        EXPECT_EQ(all, std::vector<std::string>{"kept"});
        EXPECT_TRUE(empty.empty());
        EXPECT_TRUE(h.sink.texts.empty());
    }
}

TEST(Walks, AdditionThatWouldOverflowIsSkipped) {
    struct Case {
        std::int32_t total;
        std::int64_t add;
        std::int32_t expected;
    };
    for (Case c : {Case{0, 5, 5}, Case{INT32_MAX - 2, 2, INT32_MAX}, Case{INT32_MAX - 2, 3, INT32_MAX - 2},
                   Case{5, std::int64_t(INT32_MAX) + 1, 5}, Case{INT32_MAX, 0, INT32_MAX}}) {
        std::int32_t total = c.total;
        addCount(total, c.add);
        EXPECT_EQ(total, c.expected) << c.total << " + " << c.add;
    }
}

// The stop flag is tested only after a subfolder's walk returns: a folder entered after the flag
// was raised still goes down its first subfolders to a folder without any, then every level stops.
TEST(Walks, StopUnwindsAtTheNextReturn) {
    TestDir t;
    for (const char* p : {"a/x/x1", "a/y/y1", "b/z", "c"})
        t.mkdir(p);
    // Expected: everything visited up to the stop folder, then its first-subfolder chain.
    auto expectedAfterStop = [&](const std::string& stopFolder) {
        std::vector<std::string> order, result;
        preOrder(t.path(), 100, order);
        bool stopped = false;
        for (std::size_t i = 0; i < order.size(); ++i) {
            result.push_back(order[i]);
            if (order[i] == stopFolder)
                stopped = true;
            // Continue only while the next folder is the first subfolder of this one.
            if (stopped && (i + 1 == order.size() || order[i + 1].rfind(order[i] + "/", 0) != 0))
                break;
        }
        return result;
    };
    std::vector<std::string> order;
    preOrder(t.path(), 100, order);
    for (const std::string& stopFolder : order) {
        WalkHarness h;
        h.sink.stopAt = "搜索目录：" + stopFolder;
        std::vector<std::string> list;
        查找全部子文件夹(t.path(), 100, h.ctx, list);
        EXPECT_EQ(list, expectedAfterStop(stopFolder)) << "stop at " << stopFolder;

        WalkHarness c;
        c.sink.stopAt = "统计目录：" + stopFolder;
        std::int32_t total = 0;
        统计全部子文件夹数目(t.path(), 100, c.ctx, total);
        std::int32_t expected = 0;
        for (const std::string& p : expectedAfterStop(stopFolder)) {
            expected += static_cast<std::int32_t>(test::subfolderOrder(p).size());
        }
        EXPECT_EQ(total, expected) << "stop at " << stopFolder;
    }
}

TEST(Walks, StopRaisedBeforeTheWalkStillGoesDownTheFirstSubfolders) {
    TestDir t;
    t.mkdir("only/deeper/deepest");
    t.mkdir("only/second");
    WalkHarness h;
    h.stop = true;
    std::vector<std::string> list;
    查找全部子文件夹(t.path(), 100, h.ctx, list);
    std::vector<std::string> expected{t.path(), t / "only"};
    std::string first = t / "only/" + test::subfolderOrder(t / "only").front();
    expected.push_back(first);
    if (first.ends_with("deeper"))
        expected.push_back(first + "/deepest");
    EXPECT_EQ(list, expected);
}

// Links are looked at without following them: a link to a folder is a subfolder that is never
// entered, any other link is a file. The root itself is followed.
TEST(Walks, LinksAreCountedNotEntered) {
    TestDir outside;
    outside.write("inside/many1");
    outside.write("inside/many2");
    outside.mkdir("emptyTarget");
    TestDir t;
    t.write("a/file");
    t.symlink("..", "a/up");                        // cycle to the root
    t.symlink(".", "a/self");                       // cycle to itself
    t.symlink(outside / "inside", "toOutside");     // folder elsewhere
    t.symlink(outside / "emptyTarget", "toEmpty");  // empty folder elsewhere
    t.symlink("a/file", "toFile");                  // a file
    t.symlink("nowhere", "dangling");               // a file
    EXPECT_EQ(countFolders(t.path(), 100), 5);      // a, up, self, toOutside, toEmpty
    EXPECT_EQ(countFiles(t.path(), 100), 3);        // a/file, toFile, dangling
    std::vector<std::string> all = allFolders(t.path(), 100);
    EXPECT_EQ(all.size(), 6u);
    EXPECT_NE(std::find(all.begin(), all.end(), t / "a/up"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), t / "toEmpty"), all.end());
    EXPECT_TRUE(emptyFolders(t.path()).empty());  // a link's contents are never looked at

    // A link given as the root is followed.
    TestDir r;
    r.symlink(outside.path(), "root");
    EXPECT_EQ(countFiles(r / "root", 100), 2);
    EXPECT_EQ(countFolders(r / "root", 100), 2);
}

TEST(Walks, UnreadableFolderCountsZeroAndIsNotEntered) {
    TestDir t;
    t.write("open/f1");
    t.write("closed/f2");
    t.mkdir("closed/inner");
    ::chmod((t / "closed").c_str(), 0);
    // Root reads any folder; the walks run on a thread without that power.
    const bool ran = test::runWithoutOverride([&] {
        if (!test::permissionsApply(t / "closed"))
            return false;
        EXPECT_EQ(countFolders(t.path(), 100), 2);
        EXPECT_EQ(countFiles(t.path(), 100), 1);
        std::vector<std::string> all = allFolders(t.path(), 100);
        EXPECT_EQ(all.size(), 3u);  // still appended, not entered
        EXPECT_NE(std::find(all.begin(), all.end(), t / "closed"), all.end());
        EXPECT_TRUE(emptyFolders(t.path()).empty());  // unreadable is not empty
        return true;
    });
    if (!ran)
        GTEST_SKIP() << "permissions do not apply to this user";
}

// A subfolder listed by its parent that is gone or no longer a folder when its turn comes adds
// nothing; the walk goes on with its siblings. (These small trees are walked on one thread.)
TEST(Walks, FolderThatVanishesOrBecomesAFileIsSkipped) {
    // Removes (or replaces by a file) a folder when the walk shows a chosen status text.
    struct Mutating final : ProgressSink {
        std::string at, victim;
        bool becomesFile = false;
        void status(std::string_view text) override {
            if (text != at)
                return;
            ::rmdir((victim + "/inner").c_str());
            ::rmdir(victim.c_str());
            if (becomesFile)
                std::fclose(std::fopen(victim.c_str(), "w"));
        }
    };
    for (bool becomesFile : {false, true}) {
        TestDir t;
        for (const char* p : {"a/inner", "b/inner", "c/inner"})
            t.mkdir(p);
        std::vector<std::string> order = test::subfolderOrder(t.path());
        Mutating sink;
        sink.at = "统计目录：" + t / order[0];
        sink.victim = t / order[1];
        sink.becomesFile = becomesFile;
        std::atomic<bool> stop{false};
        WalkContext ctx{stop, sink};
        std::int32_t total = 0;
        统计全部子文件夹数目(t.path(), 100, ctx, total);
        // Three subfolders at the root (counted from its listing), one below each survivor.
        EXPECT_EQ(total, 3 + 2) << (becomesFile ? "became a file" : "vanished");
    }
}

}  // namespace
}  // namespace foldrune::stats
