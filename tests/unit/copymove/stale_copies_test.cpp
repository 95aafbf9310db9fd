// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary copies that a killed move leaves in its destination, and their removal by the next
// move into that folder, which never takes a copy that is still being written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "TestDir.h"
#include "copymove/MoveRun.h"
#include "fs/SafeCopy.h"

namespace foldrune {
namespace {

using test::exists;
using test::TestDir;

const std::atomic<bool> kNoStop{false};

// Which names the sweep takes is tested with it (tests/unit/fs/safe_copy_test.cpp); here, that a
// move sweeps its destination first.
TEST(StaleCopies, TheNextMoveIntoTheFolderRemovesThem) {
    TestDir dir;
    dir.mkdir("dst");
    // What kills leave: a half-written file and a link copy, under the copy's own names.
    dir.write("dst/.foldrune-a1B2c3", "half");
    dir.symlink("target", "dst/.foldrune-a1B2c3d4");
    dir.write("dst/a.txt", "A");
    const std::string source = dir.write("src/b.txt", "B");

    const MoveSummary s =
        runMove(MoveRequest{{source}, dir / "dst/", SameNamePolicy::Overwrite, true}, kNoStop);
    EXPECT_EQ(s.removed, 1u);
    EXPECT_FALSE(exists(dir / "dst/.foldrune-a1B2c3"));
    EXPECT_FALSE(exists(dir / "dst/.foldrune-a1B2c3d4"));
    EXPECT_EQ(TestDir::read(dir / "dst/a.txt"), "A");
    EXPECT_EQ(TestDir::read(dir / "dst/b.txt"), "B");

    // A run whose sources are all gone still clears the folder.
    dir.write("dst/.foldrune-x9Y8z7", "half");
    runMove(MoveRequest{{dir / "src/gone"}, dir / "dst/", SameNamePolicy::Overwrite, true}, kNoStop);
    EXPECT_FALSE(exists(dir / "dst/.foldrune-x9Y8z7"));
}

TEST(StaleCopies, ACopyStillBeingWrittenIsLeftAlone) {
    TestDir dir;
    const std::string folder = dir.mkdir("dst");
    const std::string source = dir.write("src/big.bin", std::string(100000, 'b'));
    std::atomic<bool> copying{false}, release{false};
    // Holds the copy inside its first chunk until released.
    const fs::ChunkCopier slow = [&](int in, int out, std::size_t len) {
        copying = true;
        while (!release)
            std::this_thread::yield();
        return fs::copyChunk(in, out, len);
    };
    MoveSummary result;
    std::thread copier([&] {
        result = runMove(MoveRequest{{source}, folder + "/", SameNamePolicy::Rename, false}, kNoStop, {},
                         MoveOptions{.copier = slow});
    });
    while (!copying)
        std::this_thread::yield();
    const auto temporaries = [&] {
        const auto names = test::folderEntries(folder);
        return std::count_if(names.begin(), names.end(),
                             [](const std::string& n) { return n.starts_with(".foldrune-"); });
    };
    EXPECT_EQ(temporaries(), 1);
    EXPECT_EQ(fs::removeStaleCopies(folder), 0u);  // another process's move would call it just so
    EXPECT_EQ(temporaries(), 1);
    release = true;
    copier.join();
    EXPECT_EQ(result.placed, 1u);
    EXPECT_EQ(TestDir::read(folder + "/big.bin"), std::string(100000, 'b'));
    EXPECT_EQ(temporaries(), 0);
}

}  // namespace
}  // namespace foldrune
