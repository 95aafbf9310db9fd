// SPDX-License-Identifier: GPL-3.0-or-later
// Trees that change while they are walked: entries created, removed, renamed, replaced by links or
// pipes, made unreadable. Every walk and the file scan give the counts of the tree as they found
// it, finish, and never count anything reached through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "HostileTree.h"
#include "TestDir.h"
#include "TreeGenerator.h"
#include "WalkFixtures.h"
#include "WithoutOverride.h"
#include "filelist/FileScan.h"
#include "stats/FolderSize.h"
#include "stats/FolderWalks.h"
#include "walk/WalkTree.h"

namespace foldrune {
namespace {

using namespace std::chrono_literals;
using test::TestDir;

// Runs a change once, when the walk reports a chosen folder (the walk has listed the root by then
// and is about to go into that folder's subfolders).
class ChangeAt final : public ProgressSink {
  public:
    ChangeAt(std::string folder, std::function<void()> change)
        : folder_(std::move(folder)), change_(std::move(change)) {}
    void status(std::string_view text) override {
        if (change_ && text.ends_with(folder_)) {
            change_();
            change_ = nullptr;
        }
    }

  private:
    std::string folder_;
    std::function<void()> change_;
};

// What each walk gives: total subfolders, total files, all folders, empty folders (depth 100 where
// there is a depth), files and folders of the file scan.
using Results = std::array<int, 6>;

// root/{three folders}/{f1, f2, sub/f3}; the victim is the second folder in listing order, the
// change made when the walk reaches the first.
struct ChangingTree {
    TestDir dir;
    TestDir outside;
    std::string first, victim;

    ChangingTree() {
        for (const char* top : {"p", "q", "r"}) {
            for (const char* rel : {"/f1", "/f2", "/sub/f3"})
                dir.write(std::string(top) + rel, "x");
        }
        for (int i = 0; i < 50; ++i)
            outside.write("many" + std::to_string(i), "y");
        const std::vector<std::string> order = test::subfolderOrder(dir.path());
        first = dir / order[0];
        victim = dir / order[1];
    }
};

struct Change {
    const char* label;
    std::function<void(ChangingTree&)> apply;
    Results expected;  // subfolders, files, all folders, empty folders, scan files, scan folders
};

const std::vector<Change>& changes() {
    static const std::vector<Change> cases = {
        {"nothing", [](ChangingTree&) {}, {6, 9, 7, 0, 9, 7}},
        {"a file created",
         [](ChangingTree& t) {
             ::close(::open((t.victim + "/new").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
         },
         {6, 10, 7, 0, 10, 7}},
        {"a file removed", [](ChangingTree& t) { ::unlink((t.victim + "/f1").c_str()); }, {6, 8, 7, 0, 8, 7}},
        {"an empty folder created",
         [](ChangingTree& t) { ::mkdir((t.victim + "/new").c_str(), 0755); },
         {7, 9, 8, 1, 9, 8}},
        {"the folder removed", [](ChangingTree& t) { test::removeTree(t.victim); }, {5, 6, 5, 0, 6, 5}},
        {"the folder renamed",
         [](ChangingTree& t) { ::rename(t.victim.c_str(), (t.victim + ".renamed").c_str()); },
         {5, 6, 5, 0, 6, 5}},
        {"the folder replaced by a link to a folder elsewhere",
         [](ChangingTree& t) {
             ::rename(t.victim.c_str(), (t.victim + ".old").c_str());
             ::symlink(t.outside.path().c_str(), t.victim.c_str());
         },
         {5, 6, 6, 0, 6, 5}},
        {"its subfolder replaced by a link to a folder elsewhere",
         [](ChangingTree& t) {
             test::removeTree(t.victim + "/sub");
             ::symlink(t.outside.path().c_str(), (t.victim + "/sub").c_str());
         },
         {6, 8, 7, 0, 8, 6}},
        {"the folder replaced by a pipe",
         [](ChangingTree& t) {
             test::removeTree(t.victim);
             test::makeFifo(t.victim);
         },
         {5, 6, 5, 0, 6, 5}},
        {"the folder made unreadable",
         [](ChangingTree& t) { ::chmod(t.victim.c_str(), 0); },
         {5, 6, 6, 0, 6, 6}},
    };
    return cases;
}

// One walk on a fresh tree, the change made when the walk reaches the first folder.
int walkOnce(const Change& c, int which) {
    ChangingTree t;
    ChangeAt sink(t.first, [&] { c.apply(t); });
    std::atomic<bool> stop{false};
    stats::WalkContext ctx{stop, sink};
    std::int32_t n = 0;
    std::vector<std::string> list;
    switch (which) {
        case 0:
            stats::统计全部子文件夹数目(t.dir.path(), 100, ctx, n);
            return n;
        case 1:
            stats::统计全部子文件夹文件数目(t.dir.path(), 100, ctx, n);
            return n;
        case 2:
            stats::查找全部子文件夹(t.dir.path(), 100, ctx, list);
            return static_cast<int>(list.size());
        case 3:
            stats::查找空的子文件夹(t.dir.path(), ctx, list);
            return static_cast<int>(list.size());
        default: {
            ScanContext scan{stop, sink};
            const ScanResult result = 扫描文件2文件列表({t.dir.path()}, scan);
            return which == 4 ? static_cast<int>(result.records.size()) : result.mScanDirCount;
        }
    }
}

TEST(ChangingTree, EveryWalkCountsTheTreeAsItFindsIt) {
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.label);
        // Without the power to ignore permissions, so an unreadable folder is one for root too.
        const bool permissionsApply = test::runWithoutOverride([] {
            TestDir probe;
            const std::string closed = probe.mkdir("closed");
            ::chmod(closed.c_str(), 0);
            return test::permissionsApply(closed);
        });
        if (std::string(c.label) == "the folder made unreadable" && !permissionsApply) {
            std::printf("skipped \"%s\": permissions do not apply to this user\n", c.label);
            continue;
        }
        Results got{};
        const bool inTime = test::finishesWithin(20s, {}, [&] {
            test::runWithoutOverride([&] {
                for (int which = 0; which < 6; ++which)
                    got[which] = walkOnce(c, which);
                return true;
            });
        });
        EXPECT_TRUE(inTime);
        EXPECT_EQ(got, c.expected);
    }
}

// An ancestor swapped for a link while the walk is deep below it: the walk goes on in the folders
// it was in (it holds them open or checks them when it opens them again) and never enters the link.
TEST(ChangingTree, AnAncestorSwappedForALinkDeepInTheWalkIsNeverFollowed) {
    TestDir dir, outside;
    for (int i = 0; i < 200; ++i)
        outside.write("many" + std::to_string(i), "y");
    std::string deep = "top";
    for (int level = 0; level < 40; ++level)
        deep += "/d";
    dir.write(deep + "/leaf", "x");
    dir.write("top/d/beside", "x");
    const std::string top = dir / "top";
    const auto swap = [&] {
        ::rename(top.c_str(), (top + ".old").c_str());
        ::symlink(outside.path().c_str(), top.c_str());
    };
    for (int which : {1, 4}) {
        SCOPED_TRACE(which == 1 ? "total files" : "file scan");
        ::unlink(top.c_str());
        ::rename((top + ".old").c_str(), top.c_str());
        ChangeAt sink(dir / deep, swap);
        std::atomic<bool> stop{false};
        int files = 0;
        if (which == 1) {
            stats::WalkContext ctx{stop, sink};
            std::int32_t n = 0;
            stats::统计全部子文件夹文件数目(dir.path(), 100, ctx, n);
            files = n;
        } else {
            ScanContext ctx{stop, sink};
            files = static_cast<int>(扫描文件2文件列表({dir.path()}, ctx).records.size());
        }
        EXPECT_EQ(files, 2);  // leaf and beside, never the 200 files the link leads to
    }
}

// A second thread keeps changing a tree large enough for the walks to read ahead on their second
// thread: a folder flips between itself and a link to a folder holding a 1 TiB sparse file and 300
// files, files come and go, a folder's permissions flip. No walk ever counts what the link leads
// to, and every walk finishes.
TEST(ChangingTree, WalksRacingAChangingTreeStayInsideIt) {
    TestDir dir, outside;
    test::TreeStats stats;
    std::string error;
    ASSERT_TRUE(test::TreeGenerator(2000, 7, 10).make(dir / "tree", stats, error)) << error;
    const std::string root = dir / "tree";
    outside.writeSized("huge", 1LL << 40);
    for (int i = 0; i < 300; ++i)
        outside.write("many" + std::to_string(i), "y");
    const std::string flip = dir.mkdir("tree/flip");
    dir.write("tree/flip/inside", "z");
    const std::string churn = dir.mkdir("tree/churn");

    std::int32_t fullFiles = 0;
    {
        std::atomic<bool> stop{false};
        NullProgress p;
        stats::WalkContext ctx{stop, p};
        stats::统计全部子文件夹文件数目(root, 100, ctx, fullFiles);
    }
    constexpr int kChurn = 20;  // files that come and go

    std::atomic<bool> done{false};
    std::thread changer([&] {
        for (unsigned round = 0; !done.load(); ++round) {
            ::rename(flip.c_str(), (flip + ".away").c_str());
            ::symlink(outside.path().c_str(), flip.c_str());
            const std::string name = churn + "/c" + std::to_string(round % kChurn);
            if (round % 2)
                ::unlink(name.c_str());
            else
                ::close(::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            ::chmod(churn.c_str(), round % 3 ? 0755 : 0);
            std::this_thread::yield();
            ::unlink(flip.c_str());
            ::rename((flip + ".away").c_str(), flip.c_str());
        }
    });
    int walks = 0;
    const bool inTime = test::finishesWithin(120s, {}, [&] {
        test::runWithoutOverride([&] {
            const auto end = std::chrono::steady_clock::now() + 2s;
            std::atomic<bool> stop{false};
            NullProgress p;
            while (std::chrono::steady_clock::now() < end) {
                stats::WalkContext ctx{stop, p};
                const double size = stats::GetFolderSize(root, ctx);
                EXPECT_LT(size, std::ldexp(1.0, 40));
                std::int32_t files = 0;
                stats::统计全部子文件夹文件数目(root, 100, ctx, files);
                EXPECT_LE(files, fullFiles + kChurn);
                ScanContext scan{stop, p};
                const ScanResult result = 扫描文件2文件列表({root}, scan);
                EXPECT_LE(result.records.size(), static_cast<std::size_t>(fullFiles + kChurn));
                for (std::size_t i = 0; i < result.records.size(); ++i) {
                    if (!result.pathOf(i).starts_with(root + "/")) {
                        ADD_FAILURE() << result.pathOf(i);
                        break;
                    }
                }
                // The engine with its subtree readers on, as on a cold tree.
                walk::WalkOptions options;
                options.statFiles = true;
                options.fileNames = true;
                options.subtreeReading = walk::WalkOptions::SubtreeReading::Always;
                std::int64_t listed = 0;
                bool inside = true;
                walk::walkTree(root, options, stop, [&](const walk::Folder& f) {
                    listed += f.fileCount();
                    inside = inside && f.path().starts_with(root);
                    return true;
                });
                EXPECT_LE(listed, fullFiles + kChurn);
                EXPECT_TRUE(inside);
                walks += 4;
            }
            return true;
        });
    });
    done = true;
    changer.join();
    ::chmod(churn.c_str(), 0755);
    EXPECT_TRUE(inTime);
    RecordProperty("walks", walks);
    EXPECT_GT(walks, 0);
}

}  // namespace
}  // namespace foldrune
