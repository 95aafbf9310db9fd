// SPDX-License-Identifier: GPL-3.0-or-later
#include "WithoutOverride.h"
#include "fs/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <ctime>

#include "LongPath.h"
#include "TestDir.h"
#include "fs/Entries.h"
#include "fs/FolderLookup.h"

namespace foldrune::fs {
namespace {

using test::TestDir;

// FolderExists follows links, so toFolder counts as a folder. FileExists accepts any entry that is
// not a folder, even a link whose target is missing. A trailing slash demands a folder, so "file/"
// is neither, and so is the empty path.
TEST(FileSystem, ExistenceTestsTellFoldersFromEverythingElse) {
    TestDir t;
    t.mkdir("folder");
    t.write("file", "x");
    t.write(".hidden", "x");
    t.symlink("file", "toFile");
    t.symlink("folder", "toFolder");
    t.symlink("nowhere", "dangling");
    struct Case {
        std::string path;
        bool folder, file;
    };
    for (const Case& c : {
             Case{t / "folder", true, false},
             Case{t / "folder/", true, false},
             Case{t / "file", false, true},
             Case{t / ".hidden", false, true},
             Case{t / "toFile", false, true},
             Case{t / "toFolder", true, false},
             Case{t / "dangling", false, true},
             Case{t / "missing", false, false},
             Case{t / "file/", false, false},
             Case{"", false, false},
         }) {
        EXPECT_EQ(FolderExists(c.path), c.folder) << c.path;
        EXPECT_EQ(FileExists(c.path), c.file) << c.path;
    }
}

// A true answer means the folder can be read, not that it has subfolders: "empty" passes just as
// "full" does.
TEST(FileSystem, CanListSubfolders) {
    TestDir t;
    t.mkdir("empty");
    t.mkdir("full/sub");
    EXPECT_TRUE(CanListSubfolders(t / "empty"));
    EXPECT_TRUE(CanListSubfolders(t / "full"));
    EXPECT_FALSE(CanListSubfolders(t / "missing"));
    EXPECT_FALSE(CanListSubfolders(t.write("file")));
    EXPECT_FALSE(CanListSubfolders(""));
    ::chmod((t / "full").c_str(), 0);
    // Root lists any folder; the test runs on a thread without that power.
    const bool ran = test::runWithoutOverride([&] {
        // Mode 0 has to keep this thread out before the check means anything. If opendir still
        // succeeds, permissions are not enforced here, and returning false turns the test into a
        // skip instead of a failure.
        DIR* probe = ::opendir((t / "full").c_str());
        if (probe) {
            ::closedir(probe);
            return false;
        }
        EXPECT_FALSE(CanListSubfolders(t / "full"));
        return true;
    });
    if (!ran)
        GTEST_SKIP() << "permissions do not apply to this user";
}

// Only dots after the last slash count, so "/a.b/c" has no extension. A leading dot counts like
// any other, giving "bashrc" for ".bashrc", while a dot at the very end gives nothing. The letters
// keep their case.
TEST(FileSystem, ExtensionIsTheTextAfterTheLastDotOfTheLastLevel) {
    struct Case {
        const char* path;
        const char* ext;
    };
    for (const Case& c : {Case{"/a/b.txt", "txt"}, Case{"/a/archive.tar.gz", "gz"}, Case{"/a.b/c", ""},
                          Case{"/a/.bashrc", "bashrc"}, Case{"/a/name.", ""}, Case{"plain", ""}, Case{"", ""},
                          Case{"/a/照片.JPG", "JPG"}, Case{"/a/b.d/", ""}}) {
        EXPECT_EQ(GetExtensionName(c.path), c.ext) << c.path;
    }
}

TEST(FileSystem, StatAtReadsEntriesWithoutFollowingLinks) {
    TestDir t;
    t.writeSized("file", 12345);
    t.symlink("file", "link");
    t.symlink("a-much-longer-target", "dangling");
    // The first entry is the access time, the second the modification time. Only the second has
    // the 250 nanoseconds, which modifiedNs must return as 978307200 * 1'000'000'000 + 250.
    const timespec past[2] = {{978307200, 0}, {978307200, 250}};  // 2001-01-01
    ::utimensat(AT_FDCWD, (t / "file").c_str(), past, 0);
    int dir = ::open(t.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    FileInfo info;
    ASSERT_TRUE(statAt(dir, "file", info));
    EXPECT_EQ(info.size, 12345u);
    EXPECT_EQ(info.modified, 978307200);
    EXPECT_EQ(info.modifiedNs, 978307200'000'000'250);
    // The change time cannot be set to a chosen value: the system stamps it when utimensat runs,
    // so it is compared with the clock, not with 2001.
    EXPECT_GE(info.changedNs, (std::time(nullptr) - 3600) * 1'000'000'000LL);  // set by utimensat
    EXPECT_TRUE(info.regular);
    // Birth time where the file system keeps one (just now), else the modification time.
    EXPECT_TRUE(info.created == 978307200 || info.created >= std::time(nullptr) - 3600) << info.created;
    ASSERT_TRUE(statAt(dir, "link", info));
    // A link's size is the length of its target text, 4 for "file". Following the link would give
    // 12345.
    EXPECT_EQ(info.size, 4u);
    EXPECT_FALSE(info.regular);
    ASSERT_TRUE(statAt(dir, "dangling", info));
    EXPECT_EQ(info.size, std::string("a-much-longer-target").size());
    EXPECT_FALSE(statAt(dir, "missing", info));
    ::close(dir);
}

// A birth time that is missing or zero (1970) gives the modification time.
TEST(FileSystem, CreationTimeIsTheBirthTimeWhereOneIsKept) {
    const struct {
        bool hasBirth;
        std::int64_t birth;
        std::uint32_t birthNs;
        std::int64_t expected;
    } cases[] = {
        {true, 1600000000, 0, 1600000000},
        {true, 0, 0, 1700000000},
        {true, 0, 5, 0},  // a birth time in 1970's first second, but a real one
        {false, 1600000000, 0, 1700000000},
    };
    for (const auto& c : cases) {
        struct statx sx {};
        // The mask tells which statx fields are valid. The last case fills in a birth time but
        // leaves out STATX_BTIME, so 1600000000 must be ignored and 1700000000 returned.
        sx.stx_mask = STATX_MTIME | (c.hasBirth ? STATX_BTIME : 0u);
        sx.stx_btime.tv_sec = c.birth;
        sx.stx_btime.tv_nsec = c.birthNs;
        sx.stx_mtime.tv_sec = 1700000000;
        EXPECT_EQ(fs::creationTime(sx), c.expected) << c.birth;
    }
}

TEST(FileSystem, PathsLongerThanTheSystemTakesAtOnceAreFollowedPieceByPiece) {
    TestDir t;
    t.mkdir("target/inner");
    test::LongPath chain(t.path());
    ASSERT_TRUE(chain.made());
    ASSERT_TRUE(chain.holdOneOfEach(t / "target"));
    const std::string deep = chain.path();
    // Linux refuses a path of 4096 bytes or more in a single call. With a shorter chain the cases
    // below would pass without any piecewise walking.
    ASSERT_GT(deep.size(), 4096u);

    // Doubled slashes are tried at the end and in the middle, where substr skips the original
    // slash and "//" replaces it. The 5000-byte name stays false because splitting happens between
    // levels and one level cannot be that long.
    const struct {
        std::string path;
        bool folder;
    } cases[] = {
        {deep, true},
        {deep + "/", true},
        {deep + "/sub", true},
        {deep + "//sub//", true},
        {chain.pathAt(12) + "//" + deep.substr(chain.pathAt(12).size() + 1), true},
        {deep + "/link/inner", true},  // a link on the way is followed
        {deep + "/file", false},
        {deep + "/gone", false},
        {deep + "/file/sub", false},
        {chain.pathAt(3) + "/" + std::string(5000, 'n'), false},  // one name longer than any
    };
    for (const auto& c : cases) {
        // Only the last 40 bytes are printed; every path here is far longer, so the subtraction
        // cannot wrap.
        EXPECT_EQ(FolderExists(c.path), c.folder) << c.path.substr(c.path.size() - 40);
        EXPECT_EQ(openFolder(c.path, O_RDONLY).valid(), c.folder);
    }
}

// Many paths of one parent are found in one listing of it; every answer it gives is FolderExists's,
// and what a listing cannot tell (links, names written otherwise, few paths, a parent that may not
// be searched) is left to the test of each path.
TEST(FindFoldersByListing, FindsFoldersAsFolderExistsDoes) {
    TestDir t;
    t.mkdir("many");
    t.mkdir("few");
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) {
        t.mkdir("many/d" + std::to_string(i));
        // Odd-numbered folders are asked for with a trailing slash and even ones without, so both
        // spellings must match the same listed name.
        paths.push_back(t / ("many/d" + std::to_string(i)) + (i % 2 ? "/" : ""));
    }
    t.write("many/file");
    t.symlink("d1", "many/toFolder");
    t.symlink("nowhere", "many/dangling");
    t.mkdir("few/only");
    const std::vector<std::string> listedOrNot = {
        t / "many/file",       t / "many/file/",
        t / "many/toFolder",   t / "many/dangling",
        t / "many/missing",    t / "many/D1",
        t / "many//d2",        t / "many/d3//",
        t / "many/d4/.",       t / "many/d5/..",
        t / "few/only",        t / "many",
        "relative/without/it", "/",
    };
    paths.insert(paths.end(), listedOrNot.begin(), listedOrNot.end());
    // The views point into the strings of paths, which must therefore stay unchanged until the
    // second lookup below is done.
    std::vector<std::string_view> views(paths.begin(), paths.end());
    std::vector<unsigned char> found;
    findFoldersByListing(views, found);
    // Answers come in the order of the input: the first 40 belong to d0 to d39, and 40 + i belongs
    // to listedOrNot[i].
    ASSERT_EQ(found.size(), paths.size());
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(found[i]) << paths[i];
    EXPECT_TRUE(found[40 + 6]) << "many//d2";
    EXPECT_TRUE(found[40 + 7]) << "many/d3//";
    // The check runs one way only. A hit must be a real folder, but a miss proves nothing:
    // "few/only" and "many/toFolder" exist and still come back unfound.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (found[i]) {
            EXPECT_TRUE(FolderExists(paths[i])) << paths[i];
        }
    }
    // Indexes 6 and 7 are left out because they are the two doubled-slash spellings expected to be
    // found above.
    for (std::size_t i : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13})
        EXPECT_FALSE(found[40 + i]) << listedOrNot[i];

    // A parent that may be read but not searched: its folders do not exist for a lookup.
    ASSERT_EQ(::chmod((t / "many").c_str(), 0600), 0);
    // Mode 0600 still lets the names be listed, so a listing alone would report all forty folders.
    // Root would ignore the mode, hence the thread without that power.
    const auto blind = test::runWithoutOverride([&] {
        std::vector<unsigned char> out;
        findFoldersByListing(views, out);
        return out;
    });
    EXPECT_EQ(std::count(blind.begin(), blind.end(), 1), 0);
    ::chmod((t / "many").c_str(), 0755);
}

}  // namespace
}  // namespace foldrune::fs
