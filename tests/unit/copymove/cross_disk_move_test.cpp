// SPDX-License-Identifier: GPL-3.0-or-later
// A move onto another file system (a small tmpfs) keeps what a rename would: holes, extended
// attributes, owner and group, the set-id and sticky bits, both times to the nanosecond, and the
// hard links among the files of one run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "SmallFileSystem.h"
#include "TestDir.h"
#include "copymove/MoveRun.h"

namespace foldrune {
namespace {

using test::exists;
using test::TestDir;

const std::atomic<bool> kNoStop{false};

struct stat statOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

std::string readAt(const std::string& path, off_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = ::pread(fd, bytes.data(), size, offset);
    ::close(fd);
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return bytes;
}

TEST(CrossDiskMove, KeepsWhatARenameWould) {
    TestDir dir;
    const std::string other = dir.mkdir("other");
    test::SmallFileSystem small(other, "size=64m");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a second file system here";

    // A 1 GiB file with two stretches of data: on a 64 MiB disk it fits only with its holes.
    const std::string sparse = dir.write("src/sparse.bin", "head");
    ASSERT_EQ(::truncate(sparse.c_str(), 1ll << 30), 0);
    {
        const int fd = ::open(sparse.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_EQ(::pwrite(fd, "tail", 4, 512ll << 20), 4);
        ::close(fd);
    }
    const std::string owned = dir.write("src/owned.bin", "attributes");
    ASSERT_EQ(::setxattr(owned.c_str(), "user.note", "hello", 5, 0), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(owned.c_str(), 4321, 4322), 0);
    }
    const mode_t mode = root ? 07755 : 01755;  // set-id bits only where the owner can be given
    ASSERT_EQ(::chmod(owned.c_str(), mode), 0);
    const struct timespec times[2] = {{1500000000, 123456789}, {1600000000, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, owned.c_str(), times, 0), 0);
    const std::string h1 = dir.write("src/h1", "linked");
    const std::string h2 = dir / "src/h2";
    ASSERT_EQ(::link(h1.c_str(), h2.c_str()), 0);
    const std::string link = dir.symlink("nowhere", "src/link");

    const MoveSummary s = runMove(
        MoveRequest{{sparse, owned, h1, h2, link}, other + "/", SameNamePolicy::Overwrite, true}, kNoStop);
    EXPECT_EQ(s.failed, 0u);
    EXPECT_EQ(s.removed, 5u);
    for (const std::string& source : {sparse, owned, h1, h2, link})
        EXPECT_FALSE(exists(source)) << source;

    const struct stat copied = statOf(other + "/sparse.bin");
    EXPECT_EQ(copied.st_size, 1ll << 30);
    EXPECT_LT(copied.st_blocks * 512, 1ll << 20) << "the holes were filled";
    EXPECT_EQ(readAt(other + "/sparse.bin", 0, 4), "head");
    EXPECT_EQ(readAt(other + "/sparse.bin", 512ll << 20, 4), "tail");

    const std::string moved = other + "/owned.bin";
    char note[16] = {};
    EXPECT_EQ(::getxattr(moved.c_str(), "user.note", note, sizeof note), 5);
    EXPECT_STREQ(note, "hello");
    const struct stat st = statOf(moved);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(st.st_atim.tv_sec, 1500000000);
    EXPECT_EQ(st.st_atim.tv_nsec, 123456789);
    EXPECT_EQ(st.st_mtim.tv_sec, 1600000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);

    EXPECT_EQ(statOf(other + "/h1").st_ino, statOf(other + "/h2").st_ino);
    EXPECT_EQ(statOf(other + "/h1").st_nlink, 2u);
    EXPECT_EQ(TestDir::read(other + "/h2"), "linked");
    EXPECT_TRUE(S_ISLNK(statOf(other + "/link").st_mode));
}

// Many small files across file systems, flushed in batches smaller than the run: every one arrives
// whole and every source goes.
TEST(CrossDiskMove, BatchesOfCopiesBeforeTheirSourcesGo) {
    TestDir dir;
    const std::string other = dir.mkdir("other");
    test::SmallFileSystem small(other, "size=8m");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a second file system here";
    std::vector<std::string> sources;
    for (int i = 0; i < 50; ++i)
        sources.push_back(dir.write("src/f" + std::to_string(i), std::string(100 + i, 'x')));
    const MoveSummary s = runMove(MoveRequest{sources, other + "/", SameNamePolicy::Overwrite, true}, kNoStop,
                                  {}, MoveOptions{.batchFiles = 7});
    EXPECT_EQ(s.removed, 50u);
    EXPECT_EQ(s.failed, 0u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(TestDir::read(other + "/f" + std::to_string(i)), std::string(100 + i, 'x'));
    EXPECT_TRUE(test::folderEntries(dir / "src").empty());
}

}  // namespace
}  // namespace foldrune
