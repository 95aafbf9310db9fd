// SPDX-License-Identifier: GPL-3.0-or-later
// Moving files into a folder against real temporary folders: the five policies, the renaming,
// and the faults that must never lose a file.
#include "copymove/MoveRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "LogCapture.h"
#include "SmallFileSystem.h"
#include "TestDir.h"
#include "TrashContents.h"
#include "copymove/FileNames.h"

namespace foldrune {
namespace {

using test::SmallFileSystem;
using test::TestDir;

// Drives runMove on small trees under a TestDir and judges it by what is left on disk, together
// with the counts in MoveSummary. Most tests go through moveFiles, which builds a request that
// removes its sources once they are placed. Passing copying() switches off the rename, so that the
// bytes run through a ChunkCopier; that callback is also where full disks, racing programs and a
// stop are injected in mid-file. Each test builds its own TestDir, and the shared kNoStop stays
// false, so a test that needs a stop brings its own flag.
const std::atomic<bool> kNoStop{false};

// Uses lstat, so a link is described itself and not what it points to. The result of the call is
// not checked: the struct starts zeroed, so a missing path shows up as mode 0, which is no link
// and has no permission bits.
struct stat statOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

using test::exists;

// Sets access and modification time alike, on a link itself rather than its target. The assertion
// returns from this helper only: the calling test is marked failed but runs on.
void setMtime(const std::string& path, std::time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// No temporary file of a copy is left in the folder.
bool noTemporaries(const std::string& folder) {
    const auto entries = test::folderEntries(folder);
    // rfind with position 0 can match only at the start, so a name that merely contains the prefix
    // further on is not counted.
    return std::none_of(entries.begin(), entries.end(),
                        [](const std::string& e) { return e.rfind(".foldrune-", 0) == 0; });
}

// A run that copies even within one file system, as it does across two, through copier.
MoveOptions copying(fs::ChunkCopier copier = fs::copyChunk) {
    // Without renameWithinFileSystem = false the copier would not be called inside one TestDir,
    // since a rename moves no bytes, and faults injected through it would never happen.
    return MoveOptions{.copier = std::move(copier), .renameWithinFileSystem = false};
}

// The empty braces in the call mean no progress callbacks, and the final true asks for the sources
// to be removed. Tests that need a callback or a run that keeps its sources call runMove directly.
MoveSummary moveFiles(std::vector<std::string> sources, const std::string& destination, SameNamePolicy policy,
                      const MoveOptions& options = {}, const std::atomic<bool>& stop = kNoStop) {
    return runMove(MoveRequest{std::move(sources), destination, policy, true}, stop, {}, options);
}

// The last three rows show where the matching policies part: one second of difference (1000000001
// against 1000000000) defeats size-and-time, which then falls back to a numbered name, while the
// size-only policy still overwrites.
TEST(RunMove, OneRunPerPolicyAgainstATakenName) {
    const struct {
        SameNamePolicy policy;
        std::time_t targetTime;  // the source's is 1000000000
        // "OLD" and "NEW" are markers for the contents built below, not the contents themselves.
        // An empty numberedAfter means that a[001].txt must not appear.
        std::string targetAfter, numberedAfter;
        bool sourceRemains;
    } cases[] = {
        {SameNamePolicy::Skip, 1000000000, "OLD", "", true},
        {SameNamePolicy::Overwrite, 1000000000, "NEW", "", false},
        {SameNamePolicy::Rename, 1000000000, "OLD", "NEW", false},
        {SameNamePolicy::OverwriteWhenSizeAndTimeMatch, 1000000000, "NEW", "", false},
        {SameNamePolicy::OverwriteWhenSizeAndTimeMatch, 1000000001, "OLD", "NEW", false},
        {SameNamePolicy::OverwriteWhenSizeMatches, 1000000001, "NEW", "", false},
    };
    // Starting at 100000 keeps the number at six digits for all twelve runs, 100001 to 100012, so
    // "NEW100001" and "OLD100001" are both 9 bytes and the size policies see a match. A fresh
    // number per run also keeps trashHolds from finding a file of an earlier run.
    int run = 100000;
    for (const bool rename : {true, false}) {
        for (const auto& c : cases) {
            // Bytes of the same size, and found by them in the trash.
            const std::string fresh = "NEW" + std::to_string(++run), old = "OLD" + std::to_string(run);
            SCOPED_TRACE(std::string(rename ? "renamed" : "copied") + " policy " +
                         std::to_string(static_cast<int>(c.policy)));
            TestDir dir;
            const std::string source = dir.write("src/a.txt", fresh);
            ::chmod(source.c_str(), 0640);
            setMtime(source, 1000000000);
            const std::string target = dir.write("dst/a.txt", old);
            setMtime(target, c.targetTime);
            dir.write("src/free.txt", "F");
            // Taken before the move, because the path may be gone afterwards and the inode is
            // needed for the comparison below.
            const struct stat before = statOf(source);

            const MoveSummary s = moveFiles({source, dir / "src/free.txt"}, dir / "dst/", c.policy,
                                            rename ? MoveOptions{} : copying());
            // Holds for Skip too: a file left behind by the policy is not a failure.
            EXPECT_EQ(s.failed, 0u);
            EXPECT_EQ(TestDir::read(target), c.targetAfter == "OLD" ? old : fresh);
            EXPECT_EQ(exists(dir / "dst/a[001].txt"), !c.numberedAfter.empty());
            if (!c.numberedAfter.empty()) {
                EXPECT_EQ(TestDir::read(dir / "dst/a[001].txt"), fresh);
            }
            // The file that was replaced is in the trash, never destroyed.
            EXPECT_EQ(test::trashHolds(old), c.targetAfter == "NEW");
            EXPECT_EQ(exists(source), c.sourceRemains);
            EXPECT_EQ(TestDir::read(dir / "dst/free.txt"), "F");  // a free name is simply taken
            EXPECT_FALSE(exists(dir / "src/free.txt"));
            // What was written carries the source's time and permission bits; a rename is the
            // very file.
            const std::string written = c.targetAfter == "NEW" ? target : dir / "dst/a[001].txt";
            // Under Skip nothing was written for a.txt, and the path chosen above names no file,
            // so these checks are left out.
            if (!c.sourceRemains) {
                EXPECT_EQ(statOf(written).st_mtim.tv_sec, 1000000000);
                EXPECT_EQ(statOf(written).st_mode & 0777, 0640u);
                // A copy is written while its source still exists, so the two cannot share an
                // inode; equal numbers therefore prove a rename and different ones a copy.
                EXPECT_EQ(statOf(written).st_ino == before.st_ino, rename);
            }
            EXPECT_TRUE(noTemporaries(dir / "dst"));
        }
    }
}

TEST(RunMove, RenamingTakesTheFirstFreeNumber) {
    // The number is padded to at least three digits but not limited to them: with [001] to [999]
    // taken the next name is a[1000].txt, and the search must go on past it to a[1001].txt.
    const struct {
        unsigned taken;  // a.txt plus this many numbered names present
        std::string expected;
    } cases[] = {{0, "a[001].txt"}, {1, "a[002].txt"}, {999, "a[1000].txt"}, {1000, "a[1001].txt"}};
    for (const auto& c : cases) {
        TestDir dir;
        dir.write("dst/a.txt");
        for (unsigned n = 1; n <= c.taken; ++n)
            dir.write("dst/" + numberedName("a", "txt", true, n));
        const std::string source = dir.write("src/a.txt", "S");
        std::string 文件名, 新纯文件名;
        // Called directly rather than through a run, to see both names it hands back: for one
        // taken number they are "a[002].txt" and "a[002]", without the extension.
        ASSERT_TRUE(复制相同文件自动重命名(source, dir / "dst/", 文件名, 新纯文件名, kNoStop));
        EXPECT_EQ(文件名, c.expected);
        EXPECT_EQ(新纯文件名 + ".txt", c.expected);
        EXPECT_EQ(TestDir::read(dir / "dst/" + c.expected), "S");
    }
}

TEST(RunMove, RenamingStartsAgainFromTheStrippedName) {
    TestDir dir;
    dir.write("dst/a[002].txt", "X");
    dir.write("dst/README");
    dir.write("dst/x.backup1");
    const std::string a2 = dir.write("src/a[002].txt", "A");
    const std::string readme = dir.write("src/README", "R");
    const std::string backup = dir.write("src/x.backup1", "B");
    const MoveSummary s = moveFiles({a2, readme, backup}, dir / "dst/", SameNamePolicy::Rename);
    EXPECT_EQ(s.removed, 3u);
    EXPECT_EQ(TestDir::read(dir / "dst/a.txt"), "A");
    // With no extension the number goes at the very end. The same holds for x.backup1, whose
    // ".backup1" is not split off as an extension.
    EXPECT_EQ(TestDir::read(dir / "dst/README[001]"), "R");
    EXPECT_EQ(TestDir::read(dir / "dst/x.backup1[001]"), "B");

    // The marker value shows that the first name is written only when a number was needed; the
    // second is filled in either way.
    std::string 文件名 = "unset", 新纯文件名;
    dir.write("src/b.txt", "b");
    ASSERT_TRUE(复制相同文件自动重命名(dir / "src/b.txt", dir / "dst/", 文件名, 新纯文件名, kNoStop));
    EXPECT_EQ(文件名, "unset");  // no number was needed
    EXPECT_EQ(新纯文件名, "b");
    // A source that does not exist gives false.
    EXPECT_FALSE(复制相同文件自动重命名(dir / "src/gone.txt", dir / "dst/", 文件名, 新纯文件名, kNoStop));
}

// The free name is known only at the moment of placing. Checking for it first and then replacing
// whatever is there would destroy the racer's file, so placing must fail on an existing name and
// try the next: a.txt and a[001].txt are taken, which leaves a[002].txt.
TEST(RunMove, AFreeNameTakenMeanwhileIsNeverOverwritten) {
    TestDir dir;
    dir.write("dst/a.txt", "OLD");
    const std::string source = dir.write("src/a.txt", "NEW");
    const std::string racer = dir / "dst/a[001].txt";
    // While the copy is written, another program creates the name the renaming would pick.
    fs::ChunkCopier copier = [&](int in, int out, std::size_t len) {
        // The copier may be called several times for one file; the check makes the rival file
        // appear just once.
        if (!exists(racer))
            dir.write("dst/a[001].txt", "RACE");
        return fs::copyChunk(in, out, len);
    };
    const MoveSummary s = moveFiles({source}, dir / "dst/", SameNamePolicy::Rename, copying(copier));
    EXPECT_EQ(s.removed, 1u);
    EXPECT_EQ(TestDir::read(racer), "RACE");
    EXPECT_EQ(TestDir::read(dir / "dst/a[002].txt"), "NEW");
    EXPECT_EQ(TestDir::read(dir / "dst/a.txt"), "OLD");
}

// A copier through which the destination fills up after the first chunk of a file of the given size.
fs::ChunkCopier fillingUpOn(off_t size) {
    // The size is captured by value because the returned function outlives this call.
    return [size](int in, int out, std::size_t len) -> ssize_t {
        struct stat st;
        ::fstat(in, &st);
        // Only the file of the chosen size is hit, so others in the same run copy normally. The
        // output offset is 0 on the first call, which passes, and 4096 on the next, which fails,
        // so a partly written temporary file exists when the error comes.
        if (st.st_size == size && ::lseek(out, 0, SEEK_CUR) > 0) {
            errno = ENOSPC;
            return -1;
        }
        // Without the 4096 cap the first call could write the whole file and the fault would never
        // be reached.
        return fs::copyChunk(in, out, std::min<std::size_t>(len, 4096));
    };
}

// Even under Overwrite the old target must stay in place until the new copy is complete, or a full
// disk would cost both.
TEST(RunMove, AFailedCopyLeavesSourceAndTargetAndTheRunGoesOn) {
    TestDir dir;
    const std::string full = dir.write("src/full.bin", std::string(100000, 'x'));
    const std::string next = dir.write("src/next.txt", "N");
    const std::string target = dir.write("dst/full.bin", "OLD");
    const MoveSummary s =
        moveFiles({full, next}, dir / "dst/", SameNamePolicy::Overwrite, copying(fillingUpOn(100000)));
    EXPECT_EQ(s.failed, 1u);
    EXPECT_EQ(s.removed, 1u);
    EXPECT_EQ(TestDir::read(full), std::string(100000, 'x'));
    EXPECT_EQ(TestDir::read(target), "OLD");
    EXPECT_EQ(TestDir::read(dir / "dst/next.txt"), "N");
    EXPECT_TRUE(noTemporaries(dir / "dst"));
    // The message is built of lines ended by \r\n: a heading, the count, then a path with its
    // reason for the failed file. With nothing failed only the heading remains.
    EXPECT_EQ(moveDoneMessage(s), "移动文件完成！\r\n1个文件无法移动。\r\n" + full + "：磁盘空间不足");
    EXPECT_EQ(moveDoneMessage(MoveSummary{}), "移动文件完成！");
}

// Where its log is turned on the move tells why a file was not moved, with its path and errno, and
// what it decided for a name taken in the destination; with the default rules it tells nothing.
TEST(RunMove, TheLogTellsWhyAFileWasNotMovedAndTheSameNameDecision) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "turned on" : "default rules");
        TestDir dir;
        const std::string full = dir.write("src/full.bin", std::string(100000, 'x'));
        const std::string taken = dir.write("src/taken.txt", "NEW");
        dir.write("dst/taken.txt", "OLDER");
        test::LogCapture log(on ? "foldrune.move.debug=true" : "");
        // The two sources take different paths in one run: full.bin has the size that triggers the
        // fault, while taken.txt, at 3 bytes, is copied normally and meets a taken name.
        const MoveSummary s =
            moveFiles({full, taken}, dir / "dst/", SameNamePolicy::Rename, copying(fillingUpOn(100000)));
        ASSERT_EQ(s.failed, 1u);
        if (!on) {
            EXPECT_EQ(log.text(), "");
            continue;
        }
        EXPECT_TRUE(log.logged({"foldrune.move: ", full + " not moved: 磁盘空间不足, ENOSPC"})) << log.text();
        // The run uses SameNamePolicy::Rename, which the log is expected to give as policy 3.
        EXPECT_TRUE(log.logged({taken, "its name is taken", "policy 3", "a numbered name"})) << log.text();
        EXPECT_TRUE(log.logged({taken, "placed as taken[001].txt"})) << log.text();
    }
}

TEST(RunMove, AStopInsideALargeFileAbandonsItsCopyAndEndsTheRun) {
    TestDir dir;
    const std::string big = dir.write("src/big.bin", std::string(16 << 20, 'b'));
    const std::string after = dir.write("src/after.txt", "A");
    dir.mkdir("dst");
    // A flag of its own, because the copier has to set it while the run is under way.
    std::atomic<bool> stop{false};
    fs::ChunkCopier copier = [&](int in, int out, std::size_t len) {
        stop = true;  // the stop button, pressed while the first chunk is written
        return fs::copyChunk(in, out, len);
    };
    const MoveSummary s =
        moveFiles({big, after}, dir / "dst/", SameNamePolicy::Overwrite, copying(copier), stop);
    EXPECT_TRUE(s.stopped);
    EXPECT_EQ(s.placed, 0u);
    EXPECT_TRUE(exists(big));
    EXPECT_TRUE(exists(after));
    // The listing includes names that begin with a dot, so an empty folder also proves that the
    // unfinished temporary copy was removed.
    EXPECT_TRUE(test::folderEntries(dir / "dst").empty());
}

TEST(RunMove, DestinationTheSourceFolderItselfLeavesEveryFileAlone) {
    TestDir dir;
    const std::string a = dir.write("src/a.txt", "A");
    dir.symlink(dir / "src", "alias");
    // Three spellings of one folder: directly, through a link, and with a "." component. Comparing
    // path texts would miss the last two, and Overwrite could then replace a file by itself.
    for (const std::string& destination : {dir / "src/", dir / "alias/", dir / "src/./"}) {
        for (SameNamePolicy policy :
             {SameNamePolicy::Overwrite, SameNamePolicy::OverwriteWhenSizeMatches, SameNamePolicy::Rename}) {
            const MoveSummary s = moveFiles({a}, destination, policy);
            EXPECT_EQ(s.placed, 0u) << destination;
            EXPECT_EQ(TestDir::read(a), "A") << destination;
        }
    }
    // Rename is the policy that could leave a stray a[001].txt here, so the listing is checked as
    // well as the contents.
    EXPECT_EQ(test::folderEntries(dir / "src"), std::vector<std::string>{"a.txt"});
}

// The guard for a destination that is the source folder must not reach its subfolders, although
// their paths begin with the same text.
TEST(RunMove, DestinationInsideTheSourceFolder) {
    TestDir dir;
    const std::string a = dir.write("src/a.txt", "A");
    dir.mkdir("src/sub");
    const MoveSummary s = moveFiles({a}, dir / "src/sub/", SameNamePolicy::Overwrite);
    EXPECT_EQ(s.removed, 1u);
    EXPECT_EQ(TestDir::read(dir / "src/sub/a.txt"), "A");
    EXPECT_FALSE(exists(a));
}

TEST(RunMove, DestinationOnAnotherFileSystem) {
    if (::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "/dev/shm is not writable here";
    TestDir dir;
    // mkdtemp writes the chosen name into this buffer, so it has to be a modifiable array.
    char pattern[] = "/dev/shm/foldrune-move-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string destination = std::string(pattern) + "/";
    const std::string a = dir.write("src/a.txt", std::string(300000, 'q'));
    // Default options: the run itself has to find that a rename cannot cross file systems and copy
    // instead.
    const MoveSummary s = moveFiles({a}, destination, SameNamePolicy::Overwrite);
    EXPECT_EQ(s.removed, 1u);
    EXPECT_EQ(TestDir::read(destination + "a.txt"), std::string(300000, 'q'));
    EXPECT_FALSE(exists(a));
    // This folder lies outside the TestDir and must be removed by hand. The checks above use
    // EXPECT, which does not return, so a failed one still gets here.
    test::removeTree(pattern);
}

TEST(RunMove, DestinationNotWritableMovesNothing) {
    // Root is not held back by the 0555 mode set below, so the move would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    TestDir dir;
    const std::string a = dir.write("src/a.txt", "A");
    const std::string destination = dir.mkdir("dst");
    ::chmod(destination.c_str(), 0555);
    const MoveSummary s = moveFiles({a}, destination + "/", SameNamePolicy::Overwrite);
    EXPECT_EQ(s.failed, 1u);
    EXPECT_EQ(TestDir::read(a), "A");
}

TEST(RunMove, FullDestinationLeavesEverySourceAndTarget) {
    TestDir dir;
    const std::string destination = dir.mkdir("dst");
    SmallFileSystem small(destination, "size=64k");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small file system here; the injected fault test covers this";
    // Written after the mount, which would otherwise hide it beneath the new file system.
    dir.write("dst/big.bin", "OLD");
    const std::string big = dir.write("src/big.bin", std::string(512 * 1024, 'b'));
    const std::string small1 = dir.write("src/small.txt", "S");
    // The 512 KiB file cannot fit in 64 KiB. If its copy fills the space, small.txt can follow
    // only once that partial copy has been deleted.
    const MoveSummary s = moveFiles({big, small1}, destination + "/", SameNamePolicy::Overwrite);
    EXPECT_EQ(s.failed, 1u);
    EXPECT_EQ(s.removed, 1u);
    EXPECT_EQ(TestDir::read(big), std::string(512 * 1024, 'b'));
    EXPECT_EQ(TestDir::read(dir / "dst/big.bin"), "OLD");
    EXPECT_EQ(TestDir::read(dir / "dst/small.txt"), "S");
    EXPECT_TRUE(noTemporaries(destination));
}

TEST(RunMove, ReadOnlyDestinationMovesNothing) {
    TestDir dir;
    const std::string destination = dir.mkdir("dst");
    SmallFileSystem readOnly(destination, "size=64k");
    if (!readOnly.makeReadOnly())
        GTEST_SKIP() << "cannot mount a read-only file system here";
    const std::string a = dir.write("src/a.txt", "A");
    for (SameNamePolicy policy : {SameNamePolicy::Overwrite, SameNamePolicy::Rename}) {
        const MoveSummary s = moveFiles({a}, destination + "/", policy);
        EXPECT_EQ(s.failed, 1u);
        EXPECT_EQ(TestDir::read(a), "A");
    }
}

TEST(RunMove, SourcesThatVanishOrBecomeFoldersOrAreHidden) {
    TestDir dir;
    const std::string gone = dir / "src/gone.txt";
    const std::string becameFolder = dir.mkdir("src/folder.txt");
    dir.write("src/folder.txt/inside", "I");
    const std::string hidden = dir.write("src/.hidden", "H");
    const std::string kept = dir.write("src/kept.txt", "K");
    const std::string vanishes = dir.write("src/vanishes.txt", "V");
    dir.mkdir("dst");
    MoveProgress progress;
    // Runs for every file reported; after the first call the unlink simply fails, which does no
    // harm.
    progress.file = [&](std::size_t, const std::string&) { ::unlink(vanishes.c_str()); };
    const MoveSummary s = runMove(
        MoveRequest{
            {gone, becameFolder, hidden, vanishes, kept}, dir / "dst/", SameNamePolicy::Overwrite, true},
        kNoStop, progress);
    EXPECT_EQ(s.considered, 2u);  // vanishes.txt and kept.txt were there when the run began
    // A source that disappears during the run is passed over and not counted as a failure.
    EXPECT_EQ(s.failed, 0u);
    EXPECT_EQ(test::folderEntries(dir / "dst"), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(TestDir::read(dir / "src/folder.txt/inside"), "I");
    EXPECT_EQ(TestDir::read(hidden), "H");
}

TEST(RunMove, AwkwardNamesAreMovedByteForByte) {
    TestDir dir;
    // Each file holds its own name as content, so a mix-up between two of them would show. The
    // long name is 251 + 4 = 255 bytes, the usual limit for one name on Linux, so a temporary name
    // made by lengthening it could not be created.
    const std::vector<std::string> names = {
        "with space.txt",       "quote'\"s.txt", "$(touch pwned).txt",
        "new\nline.txt",        "-leading-dash", std::string(251, 'n') + ".txt",
        "\xB6\xAB\xCE\xF7.doc",  // GBK bytes, not UTF-8
    };
    std::vector<std::string> sources;
    dir.mkdir("dst");
    for (const std::string& name : names)
        sources.push_back(dir.write("src/" + name, name));
    const MoveSummary s = moveFiles(sources, dir / "dst/", SameNamePolicy::Overwrite);
    EXPECT_EQ(s.removed, names.size());
    for (const std::string& name : names)
        EXPECT_EQ(TestDir::read(dir / "dst/" + name), name);
    // A file of this name would appear if a source's name were ever passed through a shell.
    EXPECT_FALSE(exists(dir / "src/pwned"));
    EXPECT_FALSE(exists(dir / "dst/pwned"));

    // A numbered copy of a 255-byte name would be too long: counted, nothing lost.
    const std::string longName = std::string(251, 'm') + ".txt";
    dir.write("dst2/" + longName, "OLD");
    const std::string source = dir.write("src/" + longName, "NEW");
    // "[001]" adds 5 bytes, giving 260, over the limit of 255.
    const MoveSummary renamed = moveFiles({source}, dir / "dst2/", SameNamePolicy::Rename);
    EXPECT_EQ(renamed.failed, 1u);
    EXPECT_EQ(TestDir::read(source), "NEW");
    EXPECT_TRUE(noTemporaries(dir / "dst2"));
}

TEST(RunMove, ALinkMovesAsTheLinkItself) {
    TestDir dir;
    dir.write("target.txt", "T");
    const std::string link = dir.symlink(dir / "target.txt", "src/link.txt");
    // Its target does not exist, so a check that followed links would take this source for missing
    // and leave it behind.
    const std::string dangling = dir.symlink(dir / "nowhere", "src/dangling");
    dir.mkdir("dst");
    const MoveSummary s = moveFiles({link, dangling}, dir / "dst/", SameNamePolicy::Overwrite);
    EXPECT_EQ(s.removed, 2u);
    EXPECT_TRUE(S_ISLNK(statOf(dir / "dst/link.txt").st_mode));
    EXPECT_TRUE(S_ISLNK(statOf(dir / "dst/dangling").st_mode));
    // The link holds an absolute path, so it still leads to target.txt from its new folder.
    EXPECT_EQ(TestDir::read(dir / "dst/link.txt"), "T");
    EXPECT_EQ(TestDir::read(dir / "target.txt"), "T");
}

TEST(RunMove, ACopyRunKeepsTheSources) {
    TestDir dir;
    const std::string a = dir.write("src/a.txt", "A");
    dir.mkdir("dst");
    // With the last field false the sources must stay, so the run may not rename here even though
    // the default options allow it.
    const MoveSummary s = runMove(MoveRequest{{a}, dir / "dst/", SameNamePolicy::Overwrite, false}, kNoStop);
    // placed counts files that arrived and removed counts sources taken away, so the two differ in
    // a run that keeps its sources.
    EXPECT_EQ(s.placed, 1u);
    EXPECT_EQ(s.removed, 0u);
    EXPECT_EQ(TestDir::read(a), "A");
    EXPECT_EQ(TestDir::read(dir / "dst/a.txt"), "A");
}

}  // namespace
}  // namespace foldrune
