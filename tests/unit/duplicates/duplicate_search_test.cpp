// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicate search on small trees: which files end up grouped, how the hash cache keeps the
// second search off the files' content, and how a damaged cache is rebuilt.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestDir.h"
#include "duplicates/DuplicateSearch.h"
#include "duplicates/HashCache.h"

using namespace foldrune;
using test::TestDir;

namespace {

// Groups as sorted lists of paths relative to the tree, the groups sorted too.
using Groups = std::vector<std::vector<std::string>>;

// Cuts the tree's path and the slash after it from each name, so the result can be compared
// although every run has its own directory. Sorting the names and then the groups makes the
// comparison independent of the order in which the search returns them; a test about that order
// has to look at `result.groups` itself.
Groups relativeGroups(const DuplicateSearchResult& result, const TestDir& dir) {
    Groups out;
    for (const DuplicateGroup& g : result.groups) {
        std::vector<std::string> names;
        for (const DuplicateFile& f : g.files)
            names.push_back(f.path.substr(dir.path().size() + 1));
        std::sort(names.begin(), names.end());
        out.push_back(names);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Runs one complete search: `stop` is local and stays false, so these calls cannot end early.
// Tests of stopping call `findDuplicates` themselves with their own flag.
DuplicateSearchResult search(const std::vector<std::string>& folders, const std::string& cache = {},
                             unsigned threads = 2) {
    std::atomic<bool> stop{false};
    NullProgress progress;
    return findDuplicates(folders, {cache, threads}, stop, progress);
}

std::string bytes(std::size_t n, char fill) {
    return std::string(n, fill);
}

// A big file: its first and last 16 KiB are the same for every `middle`, the bytes between differ.
std::string withMiddle(char middle) {
    // The changed byte sits at offset 20480. The first 16 KiB end at 16384 and the last 16 KiB of
    // the 40960 bytes begin at 24576, so it lies outside both.
    std::string s = bytes(40 * 1024, 'e');
    s[20 * 1024] = middle;
    return s;
}

// ASSERT_EQ returns only from this helper. If the link fails, the test is marked as failed but the
// caller goes on.
void hardLink(const TestDir& dir, const std::string& from, const std::string& to) {
    ASSERT_EQ(::link((dir / from).c_str(), (dir / to).c_str()), 0);
}

// One tree and the groups it must give. `expected` has to be written in the sorted order that
// `relativeGroups` produces, names within a group as well as the groups themselves.
struct TreeCase {
    const char* name;
    std::function<void(const TestDir&)> build;
    Groups expected;
};

}  // namespace

TEST(DuplicateSearch, GroupsOnlyFilesWithTheSameBytes) {
    const TreeCase cases[] = {
        {"equal sizes, different content",
         [](const TestDir& d) {
             d.write("a", "abcd");
             d.write("b", "abce");
             // Two files of 70000 bytes that differ only in the last one, so neither the size nor
             // the beginning tells them apart.
             d.write("sub/c", bytes(70000, 'x'));
             d.write("sub/d", bytes(69999, 'x') + "y");
         },
         {}},
        {"same first and last blocks, different middle",
         [](const TestDir& d) {
             d.write("a", withMiddle('1'));
             d.write("b", withMiddle('2'));
             d.write("c", withMiddle('1'));
         },
         {{"a", "c"}}},
        {"small and large copies in different folders",
         [](const TestDir& d) {
             d.write("one/a.txt", "hello");
             d.write("two/b.txt", "hello");
             d.write("two/deep/c.txt", "hello");
             // The odd 7 bytes keep the length from being a whole number of MiB, so the end of the
             // file is a short piece.
             d.write("one/big", bytes(3 * 1024 * 1024 + 7, 'z'));
             d.write("two/big copy", bytes(3 * 1024 * 1024 + 7, 'z'));
             // Has the size of the three "hello" files and differs in the last letter, so it must
             // be told from them by content.
             d.write("unique", "hellp");
         },
         {{"one/a.txt", "two/b.txt", "two/deep/c.txt"}, {"one/big", "two/big copy"}}},
        {"hard links of one file are one file",
         [](const TestDir& d) {
             d.write("a", "same bytes");
             // Both names lead to one inode. Deleting one of them would free no space, so the pair
             // is no duplicate.
             hardLink(d, "a", "a-link");
         },
         {}},
        {"a hard-linked file and a real copy",
         [](const TestDir& d) {
             d.write("a", "same bytes");
             // Three names but two files: `a` and `b-link` share an inode and appear once, under
             // `a`, next to the real copy `c`.
             hardLink(d, "a", "b-link");
             d.write("c", "same bytes");
         },
         {{"a", "c"}}},
        {"links are not followed",
         [](const TestDir& d) {
             d.write("a", "linked bytes");
             d.symlink(d / "a", "link-to-a");
             d.mkdir("folder");
             d.write("folder/copy", "linked bytes");
             // If this link were followed, `folder/copy` would turn up a second time as
             // `link-to-folder/copy`.
             d.symlink(d / "folder", "link-to-folder");
         },
         {{"a", "folder/copy"}}},
        {"empty files are left out",
         [](const TestDir& d) {
             d.write("a");
             d.write("b");
             d.write("sub/c");
         },
         {}},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so no files of an earlier case can join its groups.
        TestDir dir;
        c.build(dir);
        EXPECT_EQ(relativeGroups(search({dir.path()}), dir), c.expected);
    }
}

TEST(DuplicateSearch, AFileReachedFromTwoCheckedFoldersCountsOnce) {
    TestDir dir;
    dir.write("outer/inner/a", "bytes");
    dir.write("outer/b", "bytes");
    // The walk of `outer` lists `a` and `b`, the walk of `outer/inner` lists `a` again: three
    // listings of two files. Without recognising the repeat, `a` would be shown as a copy of
    // itself.
    const DuplicateSearchResult r = search({dir / "outer", dir / "outer/inner"});
    EXPECT_EQ(relativeGroups(r, dir), (Groups{{"outer/b", "outer/inner/a"}}));
    EXPECT_EQ(r.filesListed, 3u);  // listed twice, yet grouped once
}

TEST(DuplicateSearch, TheSameResultOnOneThreadAndOnSeveral) {
    TestDir dir;
    for (int i = 0; i < 40; ++i) {
        // `i % 7` gives seven different contents of 50000 bytes, each in five or six files; the
        // one-digit files below have five contents, each in eight files. That makes the 7 + 5
        // groups expected at the end.
        dir.write("f" + std::to_string(i), bytes(50000, static_cast<char>('a' + i % 7)));
        dir.write("s" + std::to_string(i), std::to_string(i % 5));
    }
    EXPECT_EQ(relativeGroups(search({dir.path()}, {}, 1), dir),
              relativeGroups(search({dir.path()}, {}, 4), dir));
    EXPECT_EQ(search({dir.path()}, {}, 3).groups.size(), 7u + 5u);
}

TEST(DuplicateSearch, GroupsCarryWhatTheWindowShows) {
    TestDir dir;
    dir.write("a", bytes(1000, 'q'));
    dir.write("b", bytes(1000, 'q'));
    dir.write("c", bytes(1000, 'q'));
    dir.write("small1", "xy");
    dir.write("small2", "xy");
    const DuplicateSearchResult r = search({dir.path()});
    ASSERT_EQ(r.groups.size(), 2u);
    // Most space to free first.
    EXPECT_EQ(r.groups[0].size, 1000u);
    // The space freed by keeping one copy: (3 - 1) * 1000 = 2000 bytes here and (2 - 1) * 2 = 2
    // for the small pair, which puts the larger group first.
    EXPECT_EQ(r.groups[0].spare(), 2000u);
    EXPECT_EQ(r.groups[1].spare(), 2u);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "a").c_str(), &st), 0);
    // The time is kept in whole seconds, so only `tv_sec` is compared.
    EXPECT_EQ(r.groups[0].files[0].modified, st.st_mtim.tv_sec);
    ASSERT_EQ(r.roots.size(), 1u);
    // The root is reported with a closing slash although the folder was passed without one.
    EXPECT_EQ(r.roots[0].path, dir.path() + "/");
}

TEST(DuplicateSearch, TheSecondSearchOfAnUnchangedTreeReadsNoContent) {
    TestDir dir;
    TestDir data;
    // The cache lives in a directory of its own. Inside the searched tree it would be listed as
    // one more file and change between the searches.
    const std::string cache = data / "cache";
    dir.write("a", bytes(200000, 'k'));
    dir.write("b", bytes(200000, 'k'));
    // `c` and `d` have equal sizes and equal edges, so telling them apart takes their middles. The
    // second search must find that answer in the cache too, or `bytesRead` would not be 0.
    dir.write("c", withMiddle('1'));
    dir.write("d", withMiddle('2'));
    dir.write("e", "tiny");
    dir.write("f", "tiny");
    const DuplicateSearchResult first = search({dir.path()}, cache);
    EXPECT_GT(first.bytesRead, 0u);
    EXPECT_TRUE(first.cacheError.empty()) << first.cacheError;

    struct stat before {};
    ASSERT_EQ(::stat(cache.c_str(), &before), 0);

    const DuplicateSearchResult second = search({dir.path()}, cache);
    EXPECT_EQ(second.bytesRead, 0u);
    EXPECT_EQ(second.filesHashed, 0u);
    EXPECT_EQ(relativeGroups(second, dir), relativeGroups(first, dir));
    EXPECT_EQ(relativeGroups(second, dir), (Groups{{"a", "b"}, {"e", "f"}}));
    // Nothing new to keep: the cache file is not written again.
    struct stat after {};
    ASSERT_EQ(::stat(cache.c_str(), &after), 0);
    // The inode number would differ if a save had put a new file in the place of the old one.
    EXPECT_EQ(after.st_ino, before.st_ino);

    // Files gone from the tree leave the cache at the next save.
    HashCache full;
    // Loaded before the next search, because that search saves the cache again and the old number
    // of entries would be lost.
    ASSERT_TRUE(full.load(cache));
    ASSERT_EQ(::unlink((dir / "e").c_str()), 0);
    // Run only for the save it makes; its result is not needed.
    search({dir.path()}, cache);
    HashCache smaller;
    ASSERT_TRUE(smaller.load(cache));
    EXPECT_EQ(smaller.size(), full.size() - 2);  // e, and f, whose size is now its own
}

TEST(DuplicateSearch, AFileChangedBetweenSearchesIsReadAgain) {
    TestDir dir;
    TestDir data;
    const std::string cache = data / "cache";
    dir.write("a", withMiddle('1'));
    dir.write("b", withMiddle('1'));
    dir.write("c", "short");
    dir.write("d", "short");
    // Besides checking the starting point, this search fills the cache that the next one relies
    // on.
    ASSERT_EQ(relativeGroups(search({dir.path()}, cache), dir), (Groups{{"a", "b"}, {"c", "d"}}));

    // Same sizes, same edges; only the middle of b and the bytes of d change.
    dir.write("b", withMiddle('2'));
    dir.write("d", "shorT");
    const DuplicateSearchResult r = search({dir.path()}, cache);
    EXPECT_EQ(relativeGroups(r, dir), Groups{});
    EXPECT_EQ(r.filesHashed, 2u);  // b and d; a and c come from the cache

    // And the other way: they become copies again.
    dir.write("b", withMiddle('1'));
    // `b` is equal to `a` again, while `d` still holds "shorT", so `c` stays alone and only one
    // group comes back.
    EXPECT_EQ(relativeGroups(search({dir.path()}, cache), dir), (Groups{{"a", "b"}}));
}

TEST(DuplicateSearch, AStoppedSearchFindsNothingAndKeepsTheCache) {
    TestDir dir;
    TestDir data;
    const std::string cache = data / "cache";
    dir.write("a", "12345");
    dir.write("b", "12345");
    ASSERT_EQ(search({dir.path()}, cache).groups.size(), 1u);

    std::atomic<bool> stop{true};
    NullProgress progress;
    // The flag is already set when the search begins, and the cache path is the one just filled.
    const DuplicateSearchResult stopped = findDuplicates({dir.path()}, {cache, 2}, stop, progress);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.groups.empty());
    // Zero hashed files means both hashes still came from the cache: the stopped run did not
    // replace it with an empty or partial one.
    EXPECT_EQ(search({dir.path()}, cache).filesHashed, 0u);
}

TEST(HashCache, RoundTripsAndDropsWhatTheSearchDidNotSee) {
    HashCache cache;
    // A negative field and one above the 32-bit range show that sign and full width survive being
    // written and read.
    const ContentStamp seen{1, 2, 3, -4, 5'000'000'001};
    const ContentStamp unseen{1, 9, 3, 4, 5};
    cache.storePartial(seen, {10, 11});
    cache.storeFull(seen, {12, 13});
    cache.storePartial(unseen, {14, 15});

    HashCache back;
    // With `false` every entry is written, whether or not it was looked up.
    ASSERT_TRUE(back.parse(cache.serialise(false)));
    const CachedHashes a = back.find(seen);
    EXPECT_TRUE(a.hasPartial && a.hasFull);
    EXPECT_EQ(a.partial, (Hash128{10, 11}));
    EXPECT_EQ(a.full, (Hash128{12, 13}));
    const CachedHashes b = back.find(unseen);
    EXPECT_TRUE(b.hasPartial);
    EXPECT_FALSE(b.hasFull);
    EXPECT_FALSE(back.find(ContentStamp{1, 2, 3, -4, 5'000'000'002}).hasPartial);  // changed ctime

    // Parsed into a new object because the lookups above have already marked both entries of
    // `back` as seen.
    HashCache fresh;
    ASSERT_TRUE(fresh.parse(back.serialise(false)));
    // Called for its side effect: a lookup marks the entry as seen, and `serialise(true)` keeps
    // just those. `unseen` is not looked up here and is dropped.
    fresh.find(seen);
    HashCache kept;
    ASSERT_TRUE(kept.parse(fresh.serialise(/*onlySeen=*/true)));
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept.find(seen).hasFull);
}

TEST(HashCache, ADamagedFileIsIgnoredAndRebuilt) {
    HashCache cache;
    cache.storeFull({1, 2, 3, 4, 5}, {6, 7});
    const std::string good = cache.serialise(false);
    std::string flipped = good;
    // Changes a single bit and leaves the length alone, so a check of the size cannot notice it.
    flipped[20] = static_cast<char>(flipped[20] ^ 1);
    std::string countTooBig = good;
    countTooBig[8] = 9;
    const std::string damaged[] = {"",
                                   "FRDUPHC1",
                                   good.substr(0, good.size() - 1),
                                   good + "x",
                                   flipped,
                                   countTooBig,
                                   "not a cache at all, just some text in its place"};
    // Inside this loop `bytes` is the damaged text and hides the helper function of that name.
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        HashCache c;
        EXPECT_FALSE(c.parse(bytes));
        // A refused parse must leave nothing behind, as entries read before the damage was noticed
        // could give wrong hashes.
        EXPECT_EQ(c.size(), 0u);
    }

    // A search over a damaged cache file finds the right groups and writes a sound file.
    TestDir dir;
    TestDir data;
    const std::string path = data.write("cache", flipped);
    dir.write("a", "copy");
    dir.write("b", "copy");
    EXPECT_EQ(search({dir.path()}, path).groups.size(), 1u);
    HashCache reread;
    EXPECT_TRUE(reread.load(path));
    EXPECT_EQ(reread.size(), 2u);
    // Both files are answered from the rebuilt cache, which shows that it is usable and not merely
    // readable.
    EXPECT_EQ(search({dir.path()}, path).filesHashed, 0u);
}

TEST(HashCache, AnUnwritableCacheIsReportedAndTheSearchStillWorks) {
    TestDir dir;
    dir.write("a", "copy");
    dir.write("b", "copy");
    dir.mkdir("blocked");
    // The cache path runs through `a`, a regular file, so no file can be created there whatever
    // the user's permissions. The first folder does not exist, and the search must still cover the
    // second.
    const DuplicateSearchResult r = search({dir / "a-folder-that-is-not-there", dir.path()}, dir / "a/cache");
    EXPECT_EQ(r.groups.size(), 1u);
    EXPECT_FALSE(r.cacheError.empty());
}
