// SPDX-License-Identifier: GPL-3.0-or-later
// A listed file or folder that something else takes the place of before (or while) the move or a
// delete acts on it: the action never reaches through a link, never removes a file it did not copy,
// never trashes a folder for a file's row or a file for a folder's row, and never waits on a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "HostileTree.h"
#include "TestDir.h"
#include "copymove/MoveRun.h"
#include "filelist/ListCommands.h"
#include "fs/Trash.h"
#include "subfolders/SubfolderList.h"

namespace foldrune {
namespace {

using namespace std::chrono_literals;
using test::TestDir;

const std::atomic<bool> kNoStop{false};

bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// src/item.txt was listed; outside/ holds what a link put in its place leads to.
struct Scene {
    TestDir dir;
    std::string item = dir.write("src/item.txt", "ORIGINAL");
    std::string victim = dir.write("outside/victim.txt", "VICTIM");
    std::string outsideFolder = dir / "outside";
    std::string dst = dir.mkdir("dst") + "/";

    void outsideIntact() const {
        EXPECT_EQ(TestDir::read(victim), "VICTIM");
        EXPECT_EQ(test::folderEntries(outsideFolder), std::vector<std::string>{"victim.txt"});
    }
};

struct Replacement {
    const char* label;
    std::function<void(Scene&)> apply;
    // After the move: what dst/item.txt is, and whether src/item.txt is still there.
    bool movedAsLink;
    bool movedNothing;
    // After the file list's delete: whether the thing in the item's place is still there.
    bool deleteLeavesIt;
};

const std::vector<Replacement>& replacements() {
    static const std::vector<Replacement> cases = {
        {"link to a file elsewhere",
         [](Scene& s) {
             ::unlink(s.item.c_str());
             ASSERT_EQ(::symlink(s.victim.c_str(), s.item.c_str()), 0);
         },
         true, false, false},
        {"link to a folder elsewhere",
         [](Scene& s) {
             ::unlink(s.item.c_str());
             ASSERT_EQ(::symlink(s.outsideFolder.c_str(), s.item.c_str()), 0);
         },
         true, false, true},
        {"folder with contents",
         [](Scene& s) {
             ::unlink(s.item.c_str());
             s.dir.write("src/item.txt/inner", "INNER");
         },
         false, true, true},
    };
    return cases;
}

TEST(ReplacedBeforeAction, TheMoveNeverReachesThroughWhatTookTheFilesPlace) {
    for (const Replacement& c : replacements()) {
        SCOPED_TRACE(c.label);
        Scene s;
        c.apply(s);
        const MoveSummary summary =
            runMove(MoveRequest{{s.item}, s.dst, SameNamePolicy::Overwrite, true}, kNoStop);
        s.outsideIntact();
        EXPECT_EQ(summary.failed, 0u);
        if (c.movedNothing) {
            EXPECT_TRUE(test::folderEntries(s.dst).empty());
            EXPECT_EQ(TestDir::read(s.item + "/inner"), "INNER");
        }
        if (c.movedAsLink) {
            EXPECT_TRUE(isLink(s.dst + "item.txt"));
            EXPECT_FALSE(test::exists(s.item));
        }
    }
}

TEST(ReplacedBeforeAction, TheFileListDeleteTrashesOnlyAFileInTheRowsPlace) {
    for (const Replacement& c : replacements()) {
        SCOPED_TRACE(c.label);
        Scene s;
        c.apply(s);
        // A folder (or a link to one) is not the row's file: left alone, and the file counts as gone.
        EXPECT_EQ(deleteFilesToTrash({s.item}, {}, kNoStop).count, 0u);
        s.outsideIntact();
        EXPECT_EQ(test::exists(s.item), c.deleteLeavesIt);
        if (c.deleteLeavesIt && !isLink(s.item)) {
            EXPECT_EQ(TestDir::read(s.item + "/inner"), "INNER");
        }
    }
}

TEST(ReplacedBeforeAction, TheFolderDeleteTrashesOnlyAFolderOrALinkInTheRowsPlace) {
    const struct {
        const char* label;
        std::function<void(Scene&, const std::string&)> apply;
        bool trashed;
    } cases[] = {
        {"a file", [](Scene& s, const std::string&) { s.dir.write("src/folder", "FILE"); }, false},
        {"a link to a folder elsewhere",
         [](Scene& s, const std::string& folder) {
             ASSERT_EQ(::symlink(s.outsideFolder.c_str(), folder.c_str()), 0);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Scene s;
        const std::string folder = s.dir.mkdir("src/folder");
        EmptyFolderList lv1;
        lv1.append("folder", folder);
        lv1.setSelected(1, true);
        ::rmdir(folder.c_str());
        c.apply(s, folder);
        // Either way the listed folder is gone, so its row leaves.
        EXPECT_EQ(deleteSelectedFolders(lv1, [](const std::string& p) { return DeleteToRecycleBin(p); }), 1u);
        s.outsideIntact();
        EXPECT_EQ(test::exists(folder), !c.trashed);
        if (!c.trashed) {
            EXPECT_EQ(TestDir::read(folder), "FILE");
        }
    }
}

// Another file (or a link) renamed into the source's place while its copy is written is not the
// file that was copied: it stays, the copy is in place, and the run reports the source as not moved.
TEST(ReplacedBeforeAction, WhatTakesTheSourcesPlaceDuringTheCopyIsNeverRemoved) {
    for (bool byLink : {false, true}) {
        SCOPED_TRACE(byLink ? "a link" : "another file");
        Scene s;
        const std::string newcomer =
            byLink ? s.dir.symlink(s.victim, "src/newcomer") : s.dir.write("src/newcomer", "NEWCOMER");
        bool swapped = false;
        const fs::ChunkCopier swapAtTheEnd = [&](int in, int out, std::size_t len) {
            const ssize_t n = fs::copyChunk(in, out, len);
            if (!swapped)
                swapped = ::rename(newcomer.c_str(), s.item.c_str()) == 0;
            return n;
        };
        const MoveSummary summary =
            runMove(MoveRequest{{s.item}, s.dst, SameNamePolicy::Overwrite, true}, kNoStop, {},
                    MoveOptions{.copier = swapAtTheEnd, .renameWithinFileSystem = false});
        ASSERT_TRUE(swapped);
        EXPECT_EQ(TestDir::read(s.dst + "item.txt"), "ORIGINAL");
        EXPECT_EQ(isLink(s.item), byLink);
        EXPECT_EQ(TestDir::read(s.item), byLink ? "VICTIM" : "NEWCOMER");
        EXPECT_EQ(summary.removed, 0u);
        EXPECT_EQ(summary.failed, 1u);
        s.outsideIntact();
    }
}

// A second thread keeps swapping the source between a file and a pipe (the same two inodes, kept
// by hard links). Whenever a copy looks at a file and then meets the pipe, it must refuse it
// without waiting for a writer that never comes.
TEST(ReplacedBeforeAction, APipeSwappedInForTheSourceIsNeverWaitedOn) {
    TestDir dir;
    const std::string item = dir / "src/item.txt";
    const std::string keptFile = dir.write("keep/file", "ORIGINAL");
    const std::string keptPipe = dir / "keep/pipe";
    ASSERT_EQ(test::makeFifo(keptPipe), "");
    const std::string staged = dir / "src/staged";
    const std::string dst = dir.mkdir("dst") + "/";
    dir.mkdir("src");
    ASSERT_EQ(::link(keptFile.c_str(), item.c_str()), 0);

    std::atomic<bool> done{false};
    std::thread swapper([&] {
        for (bool pipe = true; !done.load(); pipe = !pipe) {
            if (::link((pipe ? keptPipe : keptFile).c_str(), staged.c_str()) == 0)
                ::rename(staged.c_str(), item.c_str());
        }
    });
    int copies = 0, refused = 0;
    const bool inTime = test::finishesWithin(30s, {keptPipe}, [&] {
        const auto end = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < end) {
            const MoveSummary r = runMove(MoveRequest{{item}, dst, SameNamePolicy::Overwrite, false}, kNoStop,
                                          {}, MoveOptions{.renameWithinFileSystem = false});
            (r.placed == 1 ? copies : refused) += 1;
            if (r.placed == 1) {
                EXPECT_EQ(TestDir::read(dst + "item.txt"), "ORIGINAL");
                ::unlink((dst + "item.txt").c_str());
            }
        }
    });
    done = true;
    swapper.join();
    EXPECT_TRUE(inTime) << "a copy waited on the pipe";
    EXPECT_GT(copies + refused, 0);
    RecordProperty("copies", copies);
    RecordProperty("refused", refused);
}

}  // namespace
}  // namespace foldrune
