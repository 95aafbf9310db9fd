// SPDX-License-Identifier: GPL-3.0-or-later
// Pipes, sockets and device files in a tree: every walk, the file scan, the move and both deletes
// treat them as designed (a file that is counted and listed) and never open one, so a pipe with no
// writer can never make them wait.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "HostileTree.h"
#include "TestDir.h"
#include "copymove/MoveRun.h"
#include "filelist/FileScan.h"
#include "filelist/ListCommands.h"
#include "fs/Trash.h"
#include "stats/StatsCommands.h"
#include "subfolders/SubfolderList.h"
#include "subfolders/SubfolderScan.h"

namespace foldrune {
namespace {

using namespace std::chrono_literals;
using test::TestDir;

std::string trashFiles() {
    return std::string(::getenv("XDG_DATA_HOME")) + "/Trash/files/";
}

class SpecialEntries : public ::testing::TestWithParam<test::SpecialKind> {
  protected:
    // root/a/x.txt (2048 bytes) and the entry a/<kind>1, root/b/<kind>2 (b holds only that), root/c
    // empty.
    void SetUp() override {
        dir.writeSized("a/x.txt", 2048);
        dir.mkdir("b");
        dir.mkdir("c");
        const std::string label = GetParam().label;
        for (const std::string& rel : {"a/" + label + "1", "b/" + label + "2"}) {
            const std::string why = GetParam().make(dir / rel);
            if (!why.empty())
                GTEST_SKIP() << GetParam().label << " cannot be made here: " << why;
            specials.push_back(dir / rel);
            ASSERT_TRUE(watch.add(dir / rel)) << "inotify is needed to see opens";
        }
    }

    // Runs fn under the watchdog; fails on a hang or on any open of a special entry.
    void neverOpensOrWaits(const char* what, const std::function<void()>& fn) {
        const bool inTime = test::finishesWithin(20s, fifos(), fn);
        EXPECT_TRUE(inTime) << what << " hung on a " << GetParam().label;
        EXPECT_EQ(watch.opens(), 0) << what << " opened a " << GetParam().label;
    }

    std::vector<std::string> fifos() const {
        return std::string(GetParam().label) == "fifo" ? specials : std::vector<std::string>{};
    }

    TestDir dir;
    std::vector<std::string> specials;
    test::OpenWatch watch;
};

TEST_P(SpecialEntries, WalksCountThemAsFilesAndNeverOpenThem) {
    std::atomic<bool> stop{false};
    NullProgress progress;
    stats::WalkContext ctx{stop, progress};
    struct Expected {
        const char* menuName;
        std::string value;
    };
    // Three files (x.txt and the two entries), three subfolders; the entries' own sizes are 0.
    const Expected expected[] = {
        {"menu刷新全部目录大小", "2.00"},    {"menu刷新全部目录的子目录数", "3"},
        {"menu全部目录统计文件总数", "3"},   {"menu全部目录统计下层子目录数", "3"},
        {"menu全部目录统计下层文件数", "0"},
    };
    neverOpensOrWaits("the statistics walks", [&] {
        for (const Expected& e : expected) {
            const StatsCommand* command = findStatsCommand(statsCommands(), e.menuName);
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(statValueText(*command, dir.path(), ctx), e.value) << e.menuName;
        }
        EXPECT_EQ(findEmptySubfolders(dir.path(), stop, progress).folders,
                  std::vector<std::string>{dir / "c"});
        EXPECT_EQ(findAllSubfolders(dir.path(), 100, stop, progress).folders.size(), 4u);
    });
}

TEST_P(SpecialEntries, TheScanListsThemWithTheirOwnSizes) {
    std::atomic<bool> stop{false};
    NullProgress progress;
    ScanContext ctx{stop, progress};
    ScanResult result;
    neverOpensOrWaits("the file scan", [&] { result = 扫描文件2文件列表({dir.path()}, ctx); });
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < result.records.size(); ++i)
        paths.push_back(result.pathOf(i));
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{specials[0], dir / "a/x.txt", specials[1]}));
    EXPECT_EQ(result.mScanDirCount, 4);
    EXPECT_EQ(result.mScanTotalBytes, 2048);
}

TEST_P(SpecialEntries, AMoveLeavesThemWhereTheyAre) {
    dir.mkdir("dst");
    MoveSummary summary;
    const std::atomic<bool> noStop{false};
    neverOpensOrWaits("the move", [&] {
        summary = runMove(
            MoveRequest{
                {specials[0], dir / "a/x.txt", specials[1]}, dir / "dst/", SameNamePolicy::Overwrite, true},
            noStop);
    });
    EXPECT_EQ(summary.considered, 1u);  // x.txt: the others are not files to copy
    EXPECT_EQ(summary.removed, 1u);
    EXPECT_EQ(test::folderEntries(dir / "dst"), std::vector<std::string>{"x.txt"});
    for (const std::string& special : specials)
        EXPECT_TRUE(test::exists(special));
}

TEST_P(SpecialEntries, BothDeletesTrashThemUnopened) {
    // The file list's delete: the entry itself goes to the trash, still of its kind.
    std::size_t failures = 1;
    const std::atomic<bool> noStop{false};
    neverOpensOrWaits("the file list's delete",
                      [&] { failures = deleteFilesToTrash({specials[0]}, {}, noStop).count; });
    EXPECT_EQ(failures, 0u);
    EXPECT_FALSE(test::exists(specials[0]));
    struct stat st {};
    ASSERT_EQ(::lstat((trashFiles() + GetParam().label + "1").c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));

    // A subfolder window's delete of the folder that holds one.
    EmptyFolderList lv1;
    lv1.append("b", dir / "b");
    lv1.setSelected(1, true);
    std::size_t removed = 0;
    neverOpensOrWaits("the folder delete", [&] {
        removed = deleteSelectedFolders(lv1, [](const std::string& p) { return DeleteToRecycleBin(p); });
    });
    EXPECT_EQ(removed, 1u);
    EXPECT_FALSE(test::exists(dir / "b"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialEntries, ::testing::ValuesIn(test::specialKinds()),
                         [](const auto& kind) { return std::string(kind.param.label); });

// The watch itself sees an open, so a silent watch above means no open happened.
TEST(OpenWatchSelfCheck, SeesAnOpenOfAPipe) {
    TestDir dir;
    ASSERT_EQ(test::makeFifo(dir / "p"), "");
    test::OpenWatch watch;
    ASSERT_TRUE(watch.add(dir / "p"));
    EXPECT_EQ(watch.opens(), 0);
    const int fd = ::open((dir / "p").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(watch.opens(), 1);
    // And the watchdog turns an open that waits for a writer into a failure, not a hang.
    EXPECT_FALSE(test::finishesWithin(200ms, {dir / "p"}, [&] {
        const int reader = ::open((dir / "p").c_str(), O_RDONLY | O_CLOEXEC);
        if (reader >= 0)
            ::close(reader);
    }));
}

}  // namespace
}  // namespace foldrune
