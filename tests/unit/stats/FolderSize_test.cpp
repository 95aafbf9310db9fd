// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/FolderSize.h"
#include "WithoutOverride.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestDir.h"
#include "WalkFixtures.h"

namespace foldrune::stats {
namespace {

using test::TestDir;
using test::WalkHarness;

double sizeOf(const std::string& path) {
    WalkHarness h;
    return GetFolderSize(path, h.ctx);
}

TEST(FolderSize, EmptyOneFileMissingAndHidden) {
    TestDir empty;
    EXPECT_EQ(sizeOf(empty.path()), 0);
    EXPECT_EQ(sizeOf(empty / "missing"), -1);
    EXPECT_EQ(sizeOf(""), -1);
    EXPECT_EQ(sizeOf(empty.write("file", "x")), -1);

    TestDir one;
    one.writeSized("f", 2048);
    EXPECT_EQ(sizeOf(one.path()), 2048);

    TestDir tree;
    tree.writeSized(".hidden", 10);
    tree.writeSized("a/b/c/deep", 1000);
    tree.writeSized("a/.h/x", 5);
    EXPECT_EQ(sizeOf(tree.path()), 1015);
}

TEST(FolderSize, FilesBeyondFourGigabytesSumExactly) {
    TestDir t;
    const long long big = (5LL << 30) + 7;  // sparse, so they take no room
    for (int i = 0; i < 4; ++i)
        t.writeSized("big" + std::to_string(i), big);
    t.writeSized("sub/big", big);
    EXPECT_EQ(sizeOf(t.path()), 5.0 * static_cast<double>(big));
}

TEST(FolderSize, LinksCountTheirOwnSizeAndFolderLinksAreNotEntered) {
    TestDir outside;
    outside.writeSized("huge", 1 << 20);
    TestDir t;
    t.writeSized("a/f", 100);
    t.symlink("f", "a/toFile");              // 1 byte: its own size
    t.symlink("nothing-here", "dangling");   // 12 bytes
    t.symlink(outside.path(), "toOutside");  // a folder: never entered
    t.symlink("..", "a/up");                 // a cycle: never entered
    EXPECT_EQ(sizeOf(t.path()), 100 + 1 + 12);
    // A link given as the folder is followed.
    EXPECT_EQ(sizeOf(t / "toOutside"), 1 << 20);
}

TEST(FolderSize, UnreadableSubfolderContributesNothing) {
    TestDir t;
    t.writeSized("open/f", 300);
    t.writeSized("closed/f", 5000);
    ::chmod((t / "closed").c_str(), 0);
    // Root reads any folder; the walk runs on a thread without that power.
    const bool ran = test::runWithoutOverride([&] {
        if (!test::permissionsApply(t / "closed"))
            return false;
        EXPECT_EQ(sizeOf(t.path()), 300);
        return true;
    });
    if (!ran)
        GTEST_SKIP() << "permissions do not apply to this user";
}

TEST(FolderSize, FolderFileSumTakesDirectFilesOnly) {
    TestDir t;
    t.writeSized("a", 3);
    t.writeSized("b", 4);
    t.writeSized("sub/c", 1000);
    WalkHarness h;
    EXPECT_EQ(SumFolderFileSizes(t.path(), h.ctx), 7);
    EXPECT_EQ(SumFolderFileSizes(t / "missing", h.ctx), 0);
    double acc = 5;
    SumTreeFileSizes(t.path(), acc, h.ctx);
    EXPECT_EQ(acc, 1012);
}

// The stop flag is tested in a file loop each time the counter passes 10 (every 11 files, the
// folder visits counting too) and after each subfolder's walk: a raised flag still lets each
// folder down the first-subfolder chain add its files up to its loop's next test.
TEST(FolderSize, StopTakesEffectAtTheFixedPoints) {
    TestDir t;
    for (int i = 0; i < 25; ++i)
        t.writeSized("r" + std::to_string(i), 1);
    for (int i = 0; i < 25; ++i)
        t.writeSized("a/f" + std::to_string(i), 100);
    for (int i = 0; i < 3; ++i)
        t.writeSized("a/a1/f" + std::to_string(i), 10000);
    for (int i = 0; i < 3; ++i)
        t.writeSized("a/a2/f" + std::to_string(i), 1000000);
    const std::string first = test::subfolderOrder(t / "a").front();
    const double chain = first == "a1" ? 30000 : 3000000;

    WalkHarness h;
    h.stop = true;
    // root: folder 1, files 2..11 -> 10 files; a: folder 1, files 2..11 -> 10 files; then a's
    // first subfolder with its 3 files, and every level stops.
    EXPECT_EQ(GetFolderSize(t.path(), h.ctx), 10 + 1000 + chain);
    EXPECT_EQ(h.ctx.yieldCount, 4);

    // The counter runs on from earlier walks: at 9, the root's first file reaches the test.
    WalkHarness carried;
    carried.stop = true;
    carried.ctx.yieldCount = 9;
    EXPECT_EQ(GetFolderSize(t.path(), carried.ctx), 1 + 1000 + chain);

    // Not stopped: everything.
    WalkHarness full;
    EXPECT_EQ(GetFolderSize(t.path(), full.ctx), 25 + 2500 + 30000 + 3000000);
}

}  // namespace
}  // namespace foldrune::stats
