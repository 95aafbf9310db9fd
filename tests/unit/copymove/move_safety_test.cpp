// SPDX-License-Identifier: GPL-3.0-or-later
// The faults that once lost or damaged files in a move, each against real temporary folders, by
// rename within one file system and by copy (as across two): links to the target, sources written
// to during the copy, sources of one name in a run, names that differ only by blanks or a final
// dot, sources their folders would not let go, and the message that lists them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "SmallFileSystem.h"
#include "TestDir.h"
#include "copymove/MoveRun.h"

namespace foldrune {
namespace {

using test::exists;
using test::TestDir;

const std::atomic<bool> kNoStop{false};

// The two ways a run places a file; the second is what it does across file systems.
const MoveOptions kRenaming{};
const MoveOptions kCopying{.renameWithinFileSystem = false};

const char* wayName(const MoveOptions& options) {
    return options.renameWithinFileSystem ? "renamed" : "copied";
}

MoveSummary move(std::vector<std::string> sources, const std::string& destination, SameNamePolicy policy,
                 const MoveOptions& options, const MoveProgress& progress = {}) {
    return runMove(MoveRequest{std::move(sources), destination, policy, true}, kNoStop, progress, options);
}

void setTimes(const std::string& path, std::time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Sets or clears inode flags (chattr); false where the file system has none.
bool setInodeFlags(const std::string& path, int flags, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int now = 0;
    const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0 &&
                      (now = on ? now | flags : now & ~flags, ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0);
    if (fd >= 0)
        ::close(fd);
    return done;
}

TEST(MoveSafety, ALinkNeverReplacesTheFileItPointsTo) {
    const struct {
        const char* kind;
        SameNamePolicy policy;
    } cases[] = {
        {"absolute", SameNamePolicy::Overwrite},
        {"relative", SameNamePolicy::Overwrite},
        {"chain", SameNamePolicy::Overwrite},
        {"absolute", SameNamePolicy::OverwriteWhenSizeAndTimeMatch},
        {"relative", SameNamePolicy::OverwriteWhenSizeMatches},
    };
    for (const MoveOptions& way : {kRenaming, kCopying}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(wayName(way)) + " " + c.kind + " " +
                         std::to_string(static_cast<int>(c.policy)));
            TestDir dir;
            const std::string target = dir.mkdir("dst") + "/a.txt";
            const std::string kind = c.kind;
            // The link's own size is its text's length; the target is made as long, so that the
            // size policies would take them for the same file.
            std::string text = kind == "relative" ? "../dst/a.txt"
                               : kind == "chain"  ? dir / "src/hop"
                                                  : target;
            dir.write("dst/a.txt", std::string(text.size(), 'T'));
            if (kind == "chain")
                dir.symlink(target, "src/hop");
            const std::string link = dir.symlink(text, "src/a.txt");
            setTimes(link, 1000000000);
            setTimes(target, 1000000000);

            const MoveSummary s = move({link}, dir / "dst/", c.policy, way);
            EXPECT_EQ(s.failed, 1u);
            ASSERT_EQ(s.notMoved.size(), 1u);
            EXPECT_EQ(s.notMoved[0].reason, NotMovedReason::LinkToTarget);
            EXPECT_EQ(TestDir::read(target), std::string(text.size(), 'T'));
            struct stat st {};
            EXPECT_EQ(::lstat(link.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
        }
    }
}

TEST(MoveSafety, AFileOfTheRunIsNeverReplacedByAnotherOfTheSameName) {
    for (const MoveOptions& way : {kRenaming, kCopying}) {
        for (SameNamePolicy policy :
             {SameNamePolicy::Skip, SameNamePolicy::Overwrite, SameNamePolicy::OverwriteWhenSizeMatches}) {
            SCOPED_TRACE(std::string(wayName(way)) + " " + std::to_string(static_cast<int>(policy)));
            TestDir dir;
            std::vector<std::string> sources;
            for (const char* folder : {"one", "two"})
                for (const char* name : {"x1", "x2", "x3"})
                    sources.push_back(
                        dir.write(std::string("src/") + folder + "/" + name, std::string(folder) + name));
            dir.mkdir("dst");
            const MoveSummary s = move(sources, dir / "dst/", policy, way);
            EXPECT_EQ(s.removed, 6u);
            EXPECT_EQ(test::folderEntries(dir / "dst").size(), 6u);
            for (const char* name : {"x1", "x2", "x3"}) {
                EXPECT_EQ(TestDir::read(dir / "dst/" + name), std::string("one") + name);
                EXPECT_EQ(TestDir::read(dir / "dst/" + name + "[001]"), std::string("two") + name);
            }
        }
    }
}

TEST(MoveSafety, NamesAreKeptExactly) {
    for (const MoveOptions& way : {kRenaming, kCopying}) {
        SCOPED_TRACE(wayName(way));
        TestDir dir;
        const std::vector<std::string> names{"a.", "a", " notes.txt", "notes.txt", "notes.txt ", "b..txt"};
        std::vector<std::string> sources;
        for (const std::string& name : names)
            sources.push_back(dir.write("src/" + name, "<" + name + ">"));
        dir.write("dst/ notes.txt", "OLD");
        dir.write("dst/a.", "OLD");
        const MoveSummary s = move(sources, dir / "dst/", SameNamePolicy::Rename, way);
        EXPECT_EQ(s.removed, names.size());
        EXPECT_EQ(TestDir::read(dir / "dst/ notes[001].txt"), "< notes.txt>");
        EXPECT_EQ(TestDir::read(dir / "dst/a[001]."), "<a.>");
        for (const std::string name : {"a", "notes.txt", "notes.txt ", "b..txt"})
            EXPECT_EQ(TestDir::read(dir / "dst/" + name), "<" + name + ">");
    }
}

// Another program opens the source for writing while it is copied: the lease breaks, the copy is
// dropped, the source keeps every byte, the writer's included.
TEST(MoveSafety, ASourceWrittenDuringItsCopyStaysAndItsCopyIsDropped) {
    TestDir dir;
    const std::string source = dir.write("src/log.txt", std::string(1 << 20, 'a'));
    dir.mkdir("dst");
    std::thread writer;
    const fs::ChunkCopier copier = [&](int in, int out, std::size_t len) {
        if (!writer.joinable()) {
            writer = std::thread([&] {
                const int fd = ::open(source.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                (void)!::write(fd, "more", 4);
                ::close(fd);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the open breaks the lease
        }
        return fs::copyChunk(in, out, len);
    };
    const MoveSummary s = move({source}, dir / "dst/", SameNamePolicy::Overwrite,
                               MoveOptions{.copier = copier, .renameWithinFileSystem = false});
    writer.join();
    EXPECT_EQ(s.removed, 0u);
    ASSERT_EQ(s.notMoved.size(), 1u);
    EXPECT_EQ(s.notMoved[0].reason, NotMovedReason::ChangedDuringCopy);
    EXPECT_EQ(TestDir::read(source), std::string(1 << 20, 'a') + "more");
    EXPECT_TRUE(test::folderEntries(dir / "dst").empty());
}

// A source written to after its copy was placed, before its batch is flushed, stays, and its copy
// is taken back; a source open for writing before the run is not copied at all.
TEST(MoveSafety, WritesAfterTheCopyAndWritersBeforeItKeepTheSource) {
    TestDir dir;
    const std::string first = dir.write("src/first.txt", "FIRST");
    const std::string second = dir.write("src/second.txt", "SECOND");
    const std::string busy = dir.write("src/busy.txt", "BUSY");
    dir.mkdir("dst");
    const int holder = ::open(busy.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    std::thread writer;
    MoveProgress progress;
    progress.file = [&](std::size_t position, const std::string&) {
        if (position == 2)  // first.txt is copied and placed, its removal still waits
            writer = std::thread([&] {
                const int fd = ::open(first.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                (void)!::write(fd, "+", 1);
                ::close(fd);
            });
        if (position == 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    const MoveSummary s =
        move({first, second, busy}, dir / "dst/", SameNamePolicy::Overwrite, kCopying, progress);
    writer.join();
    ::close(holder);
    EXPECT_EQ(s.removed, 1u);
    EXPECT_EQ(s.failed, 2u);
    ASSERT_EQ(s.notMoved.size(), 2u);
    EXPECT_EQ(s.notMoved[0].path, busy);
    EXPECT_EQ(s.notMoved[0].reason, NotMovedReason::InUse);
    EXPECT_EQ(s.notMoved[1].path, first);
    EXPECT_EQ(s.notMoved[1].reason, NotMovedReason::ChangedDuringCopy);
    EXPECT_EQ(TestDir::read(first), "FIRST+");
    EXPECT_EQ(TestDir::read(busy), "BUSY");
    EXPECT_EQ(test::folderEntries(dir / "dst"), std::vector<std::string>{"second.txt"});
}

TEST(MoveSafety, ASourceItsFolderWillNotLetGoIsNotMovedAndLeavesNoCopy) {
    for (const MoveOptions& way : {kRenaming, kCopying}) {
        for (const int flag : {FS_IMMUTABLE_FL, FS_APPEND_FL}) {
            SCOPED_TRACE(std::string(wayName(way)) +
                         (flag == FS_IMMUTABLE_FL ? " immutable" : " append-only"));
            TestDir dir;
            const std::string fixed = dir.write("src/fixed.txt", "F");
            const std::string free = dir.write("src/free.txt", "G");
            dir.write("dst/fixed.txt", "OLD");
            if (!setInodeFlags(fixed, flag, true))
                GTEST_SKIP() << "no inode flags here, or no right to set them";
            const MoveSummary s = move({fixed, free}, dir / "dst/", SameNamePolicy::Overwrite, way);
            setInodeFlags(fixed, flag, false);
            ASSERT_EQ(s.notMoved.size(), 1u);
            EXPECT_EQ(s.notMoved[0].reason, NotMovedReason::CannotRemoveSource);
            EXPECT_EQ(TestDir::read(fixed), "F");
            EXPECT_EQ(TestDir::read(dir / "dst/fixed.txt"), "OLD");  // not even sent to the trash
            EXPECT_EQ(TestDir::read(dir / "dst/free.txt"), "G");
        }
    }
    // A folder that becomes immutable after the copy was placed: the copy is taken back.
    TestDir dir;
    const std::string a = dir.write("src/a.txt", "A");
    const std::string b = dir.write("src/b.txt", "B");
    dir.mkdir("dst");
    MoveProgress progress;
    progress.file = [&](std::size_t position, const std::string&) {
        if (position == 2)
            setInodeFlags(dir / "src", FS_IMMUTABLE_FL, true);
    };
    const MoveSummary s = move({a, b}, dir / "dst/", SameNamePolicy::Overwrite, kCopying, progress);
    setInodeFlags(dir / "src", FS_IMMUTABLE_FL, false);
    ASSERT_EQ(s.notMoved.size(), 2u);
    EXPECT_EQ(s.notMoved[0].reason, NotMovedReason::CannotRemoveSource);
    EXPECT_EQ(s.notMoved[1].reason, NotMovedReason::CannotRemoveSource);
    EXPECT_EQ(TestDir::read(a), "A");
    EXPECT_EQ(TestDir::read(b), "B");
    EXPECT_TRUE(test::folderEntries(dir / "dst").empty());
    EXPECT_EQ(s.placed, 0u);
}

TEST(MoveSafety, TheMessageNamesTenFilesWithTheirReasons) {
    MoveSummary s;
    s.failed = 12;
    for (int i = 0; i < 10; ++i)
        s.notMoved.push_back(
            {"/d/f" + std::to_string(i), i % 2 ? NotMovedReason::NoSpace : NotMovedReason::InUse});
    const std::string text = moveDoneMessage(s);
    EXPECT_TRUE(text.starts_with(
        "移动文件完成！\r\n12个文件无法移动。\r\n/d/f0：文件正在使用中\r\n/d/f1：磁盘空间不足"));
    EXPECT_TRUE(text.ends_with("/d/f9：磁盘空间不足\r\n……"));
    s.failed = 10;
    EXPECT_TRUE(moveDoneMessage(s).ends_with("/d/f9：磁盘空间不足"));
}

}  // namespace
}  // namespace foldrune
