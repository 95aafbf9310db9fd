// SPDX-License-Identifier: GPL-3.0-or-later
// A folder on the path of a scanned item replaced by a link between the scan and the action: the
// deletes and the move reach every item from the folder it was scanned under without following a
// link, so nothing outside the scanned tree is touched and the item counts as not done; and a move
// of a few thousand files while another thread keeps swapping levels for links and back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestDir.h"
#include "TrashContents.h"
#include "copymove/MoveRun.h"
#include "filelist/ListCommands.h"
#include "fs/ItemFolders.h"
#include "fs/Names.h"
#include "fs/Trash.h"
#include "subfolders/SubfolderList.h"

namespace foldrune {
namespace {

using test::TestDir;

const std::atomic<bool> kNoStop{false};

// Puts a link to elsewhere in place of the folder at path (the folder itself kept beside it), from
// a second thread, as another user would between the scan and the action.
void swapForLink(const std::string& path, const std::string& elsewhere) {
    std::thread other([&] {
        ASSERT_EQ(::rename(path.c_str(), (path + ".real").c_str()), 0);
        ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
    });
    other.join();
}

// tree/ was scanned; outside/ holds the same names, and is what a link in the tree leads to.
struct Scene {
    TestDir dir;
    std::string tree = dir.mkdir("tree") + "/";
    std::string outside = dir.mkdir("outside") + "/";
    std::string dst = dir.mkdir("dst") + "/";
    std::vector<fs::ScanRoot> roots;

    Scene() {
        for (const char* side : {"tree", "outside"}) {
            const std::string bytes = std::string(side) == "tree" ? "ITEM" : "VICTIM";
            dir.write(std::string(side) + "/a/b/item.txt", bytes);
            dir.write(std::string(side) + "/a/b/sub/inner.txt", bytes + "-INNER");
            dir.mkdir(std::string(side) + "/a/b/empty");
        }
        roots = {fs::ScanRoot::of(tree)};
    }
    std::string item() const { return tree + "a/b/item.txt"; }

    void outsideIntact() const {
        EXPECT_EQ(TestDir::read(outside + "a/b/item.txt"), "VICTIM");
        EXPECT_EQ(TestDir::read(outside + "a/b/sub/inner.txt"), "VICTIM-INNER");
        EXPECT_EQ(test::folderEntries(outside + "a/b").size(), 3u);
        EXPECT_TRUE(test::folderEntries(outside + "a/b/empty").empty());
        EXPECT_FALSE(test::trashHolds("VICTIM"));
        EXPECT_FALSE(test::exists(dst + "item.txt") && TestDir::read(dst + "item.txt") == "VICTIM");
    }
};

// Each action on one item of the scene; answers whether it was done.
struct Action {
    const char* label;
    std::function<bool(Scene&)> run;
};

bool folderDeleted(Scene& s, const std::string& row, const TrashFolder& trash) {
    TextReportList lv1({{"文件夹"}});
    lv1.append(row, s.tree + row);
    lv1.setSelected(1, true);
    return deleteSelectedFolders(lv1, trash) == 1;
}

bool moved(Scene& s, bool rename) {
    MoveOptions options;
    options.renameWithinFileSystem = rename;
    const MoveSummary summary =
        runMove(MoveRequest{{s.item()}, s.dst, kDefaultPolicy, true, s.roots}, kNoStop, {}, options);
    EXPECT_EQ(summary.placed + summary.failed, 1u);
    if (summary.failed == 1) {
        EXPECT_EQ(summary.notMoved.at(0).reason, NotMovedReason::SourceReplaced);
        EXPECT_TRUE(moveDoneMessage(summary).find("1个文件无法移动。") != std::string::npos);
    }
    return summary.placed == 1;
}

const std::vector<Action>& actions() {
    static const std::vector<Action> table = {
        {"file list delete",
         [](Scene& s) {
             const TrashFailures failures = deleteFilesToTrash({s.item()}, s.roots, kNoStop);
             if (failures.count != 0) {  // the message says why
                 EXPECT_NE(trashFailureLines(failures).find("文件夹路径已被更改"), std::string::npos);
             }
             return failures.count == 0;
         }},
        {"move by rename", [](Scene& s) { return moved(s, true); }},
        {"move by copy", [](Scene& s) { return moved(s, false); }},
        {"subfolder window delete",
         [](Scene& s) { return folderDeleted(s, "a/b/sub", trashBeneath(s.roots[0])); }},
        {"empty-folder delete",
         [](Scene& s) { return folderDeleted(s, "a/b/empty", trashEmptyBeneath(s.roots[0])); }},
    };
    return table;
}

class LinkedLevel : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { fs::allowOpenat2(GetParam()); }
    void TearDown() override { fs::allowOpenat2(true); }
};

TEST_P(LinkedLevel, AnItemReachedOnlyThroughALinkIsLeftAloneAndCountsAsNotDone) {
    // The level replaced: none (the tree as scanned), a folder at the top or in the middle of the
    // path, the scanned folder itself.
    for (const char* level : {"", "a", "a/b", "."}) {
        for (const Action& action : actions()) {
            SCOPED_TRACE(std::string(action.label) + ", level " + level);
            Scene s;
            const std::string swapped = std::string(level) == "." ? s.dir / "tree" : s.tree + level;
            if (*level != '\0')
                swapForLink(swapped, std::string(level) == "." ? s.dir / "outside" : s.outside + level);
            EXPECT_EQ(action.run(s), *level == '\0');
            s.outsideIntact();
            if (*level != '\0') {
                // The scanned files themselves, beside the link, are untouched too.
                const std::string below = std::string(level) == "."   ? "/a/b"
                                          : std::string(level) == "a" ? "/b"
                                                                      : "";
                EXPECT_EQ(TestDir::read(swapped + ".real" + below + "/item.txt"), "ITEM");
                EXPECT_EQ(TestDir::read(swapped + ".real" + below + "/sub/inner.txt"), "ITEM-INNER");
            }
        }
    }
}

TEST_P(LinkedLevel, TheMoveDestinationStaysTheFolderFoundOrMadeWhenItsPathTurnsIntoALink) {
    Scene s;
    const std::string item = s.item();
    MadeFolder made = makeFolderPathOpen(s.dst + "new/level/");
    ASSERT_EQ(made.path, s.dst + "new/level/");
    ASSERT_TRUE(made.fd.valid());
    s.dir.mkdir("outside/new/level");
    swapForLink(s.dst + "new", s.outside + "new");
    MoveRequest request{{item}, made.path, kDefaultPolicy,
                        true,   s.roots,   std::make_shared<const fs::UniqueFd>(std::move(made.fd))};
    const MoveSummary summary = runMove(request, kNoStop);
    EXPECT_EQ(summary.placed, 1u);
    EXPECT_EQ(TestDir::read(s.dst + "new.real/level/item.txt"), "ITEM");
    EXPECT_TRUE(test::folderEntries(s.outside + "new/level").empty());
    s.outsideIntact();
}

INSTANTIATE_TEST_SUITE_P(Openat2AndLevelByLevel, LinkedLevel, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "openat2" : "levelByLevel"; });

// A few thousand files in 8 x 8 folders; while they move, a second thread keeps replacing a
// random folder of the tree by a link to the same names outside and putting it back. Every file
// ends in the destination or where it was, none outside is touched and none is moved twice.
TEST(LinkedLevelFuzz, SwappingRandomLevelsDuringAMoveNeverLeadsOutOfTheTree) {
    constexpr int kFolders = 8;
    for (const bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "rename" : "copy");
        const int kFiles = rename ? 40 : 8;  // 2,560 renamed, 512 copied
        TestDir dir;
        std::vector<std::string> sources, levels;
        for (int i = 0; i < kFolders; ++i) {
            levels.push_back("d" + std::to_string(i));
            for (int j = 0; j < kFolders; ++j) {
                const std::string folder = "d" + std::to_string(i) + "/e" + std::to_string(j);
                levels.push_back(folder);
                for (int k = 0; k < kFiles; ++k) {
                    const std::string name =
                        "f" + std::to_string(i) + "_" + std::to_string(j) + "_" + std::to_string(k) + ".txt";
                    sources.push_back(dir.write("tree/" + folder + "/" + name, name));
                    dir.write("outside/" + folder + "/" + name, "VICTIM");
                }
            }
        }
        const std::string dst = dir.mkdir("dst") + "/";
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            std::mt19937 random(rename ? 7 : 11);
            while (!done.load()) {
                const std::string& level = levels[random() % levels.size()];
                const std::string path = dir / ("tree/" + level);
                if (::rename(path.c_str(), (path + ".real").c_str()) != 0)
                    continue;
                ::symlink((dir / ("outside/" + level)).c_str(), path.c_str());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ::unlink(path.c_str());
                ::rename((path + ".real").c_str(), path.c_str());
            }
        });
        MoveOptions options;
        options.renameWithinFileSystem = rename;
        const MoveSummary summary =
            runMove(MoveRequest{sources, dst, kDefaultPolicy, true, {fs::ScanRoot::of(dir / "tree")}},
                    kNoStop, {}, options);
        done = true;
        swapper.join();

        std::size_t inDestination = 0, left = 0;
        for (const std::string& source : sources) {
            const std::string name = source.substr(source.rfind('/') + 1);
            const bool there = test::exists(dst + name), here = test::exists(source);
            EXPECT_NE(there, here) << source;
            if (there) {
                EXPECT_EQ(TestDir::read(dst + name), name);
                ++inDestination;
            } else if (here) {
                EXPECT_EQ(TestDir::read(source), name);
                ++left;
            }
        }
        EXPECT_EQ(test::folderEntries(dst).size(), inDestination);
        EXPECT_EQ(summary.placed, inDestination);
        EXPECT_LE(summary.failed, left);
        EXPECT_GT(inDestination, 0u);
        for (const std::string& level : levels) {
            if (level.find('/') == std::string::npos)
                continue;
            for (const std::string& name : test::folderEntries(dir / ("outside/" + level)))
                ASSERT_EQ(TestDir::read(dir / ("outside/" + level + "/" + name)), "VICTIM");
            ASSERT_EQ(test::folderEntries(dir / ("outside/" + level)).size(),
                      static_cast<std::size_t>(kFiles));
        }
    }
}

}  // namespace
}  // namespace foldrune
