// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing among duplicates and checking a choice before its files go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "TestDir.h"
#include "duplicates/ContentHash.h"
#include "duplicates/DuplicateSelection.h"

using namespace foldrune;
using test::TestDir;

namespace {

// Sets access and modification time to the same whole second. Explicit times give the files a
// clear order of age, which files written moments apart would not have. With AT_SYMLINK_NOFOLLOW a
// symbolic link would get the time itself, not its target.
void setModified(const std::string& path, std::time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

std::vector<DuplicateGroup> searchGroups(const std::string& folder) {
    std::atomic<bool> stop{false};
    NullProgress progress;
    return findDuplicates({folder}, {}, stop, progress).groups;
}

// Turns group and file indexes into relative names, in the order of `refs`, so the tests check the
// order of a choice too. The refs must come from these same `groups`; after files are dropped from
// them, old indexes may point elsewhere.
std::vector<std::string> namesOf(const std::vector<DuplicateGroup>& groups, const std::vector<FileRef>& refs,
                                 const TestDir& dir) {
    std::vector<std::string> out;
    for (const FileRef& r : refs)
        out.push_back(groups[r.group].files[r.file].path.substr(dir.path().size() + 1));
    return out;
}

// Two groups: x1 (newest) x2 x3 (oldest), and y/1 (oldest) y/2 (newest).
struct Fixture {
    TestDir dir;
    std::vector<DuplicateGroup> groups;
    // The times must be set before the search, since the groups carry the times found by it. The x
    // files can free 16 bytes and the y files 2, so x is group 0 and y is group 1.
    Fixture() {
        dir.write("x1", "xxxxxxxx");
        dir.write("x2", "xxxxxxxx");
        dir.write("x3", "xxxxxxxx");
        dir.write("y/1", "yy");
        dir.write("y/2", "yy");
        setModified(dir / "x1", 3000);
        setModified(dir / "x2", 2000);
        setModified(dir / "x3", 1000);
        setModified(dir / "y/1", 1000);
        setModified(dir / "y/2", 5000);
        groups = searchGroups(dir.path());
    }
};

}  // namespace

TEST(DuplicateSelection, HelpersChooseAllButTheKeptCopy) {
    Fixture f;
    ASSERT_EQ(f.groups.size(), 2u);
    // Kept are x1 (3000) and y/2 (5000), the highest time of each group.
    EXPECT_EQ(namesOf(f.groups, allButOne(f.groups, KeepRule::Newest), f.dir),
              (std::vector<std::string>{"x2", "x3", "y/1"}));
    // Kept are x3 and y/1, both with time 1000.
    EXPECT_EQ(namesOf(f.groups, allButOne(f.groups, KeepRule::Oldest), f.dir),
              (std::vector<std::string>{"x1", "x2", "y/2"}));
    EXPECT_EQ(namesOf(f.groups, allInFolder(f.groups, f.dir / "y"), f.dir),
              (std::vector<std::string>{"y/1", "y/2"}));
    // A folder whose name only begins like another's is not that folder.
    EXPECT_TRUE(allInFolder(f.groups, f.dir / "x").empty());

    EXPECT_TRUE(wholeGroupsChosen(f.groups, allButOne(f.groups, KeepRule::Newest)).empty());
    // Both y files are chosen, so group 1 would lose its last copy.
    EXPECT_EQ(wholeGroupsChosen(f.groups, allInFolder(f.groups, f.dir / "y")), (std::vector<std::size_t>{1}));
}

TEST(DuplicateSelection, OnlyUnchangedFilesWithAKeptCopyMayGo) {
    Fixture f;
    std::atomic<bool> stop{false};
    std::vector<std::string> held;
    // All but the newest: every chosen file has its copy.
    EXPECT_EQ(filesSafeToRemove(f.groups, allButOne(f.groups, KeepRule::Newest), true, stop, held).size(),
              3u);
    EXPECT_TRUE(held.empty());

    // A chosen file written since the search stays; so does a file whose kept copies all changed.
    f.dir.write("x3", "xxxxxxxZ");
    // The new contents keep the old lengths, so the size alone does not give the change away.
    f.dir.write("y/2", "yY");
    held.clear();
    // The choice is x2, x3 and y/1. x2 may go because x1 is unchanged; x3 was itself rewritten;
    // y/1 has only y/2 as its kept copy, and that one no longer matches.
    const auto safe = filesSafeToRemove(f.groups, allButOne(f.groups, KeepRule::Newest), false, stop, held);
    EXPECT_EQ(safe, (std::vector<std::string>{f.dir / "x2"}));
    EXPECT_EQ(held, (std::vector<std::string>{f.dir / "x3", f.dir / "y/1"}));

    // The whole group chosen: nothing of it goes.
    held.clear();
    EXPECT_TRUE(filesSafeToRemove(f.groups, allInFolder(f.groups, f.dir / "y"), false, stop, held).empty());
    EXPECT_EQ(held.size(), 2u);
}

TEST(DuplicateSelection, GoneFilesAndGroupsOfOneLeave) {
    Fixture f;
    ASSERT_EQ(::unlink((f.dir / "x3").c_str()), 0);
    ASSERT_EQ(::unlink((f.dir / "y/1").c_str()), 0);
    // Counts files, not groups: one x and one y file are gone. The y group is left with a single
    // file and disappears; the x group keeps two, so (2 - 1) * 8 = 8 bytes are spare.
    EXPECT_EQ(dropGoneFiles(f.groups), 2u);
    ASSERT_EQ(f.groups.size(), 1u);
    EXPECT_EQ(f.groups[0].files.size(), 2u);
    EXPECT_EQ(spareBytes(f.groups), 8u);
}

TEST(DuplicateSelection, Captions) {
    Fixture f;
    EXPECT_EQ(groupCaption(f.groups[0]), "3 个相同的文件，每个 8 Byte，只保留一个可腾出 16 Byte");
    // Extra copies are 2 of x and 1 of y, together 3; their space is 2 * 8 + 1 * 2 = 18 bytes.
    EXPECT_EQ(totalCaption(f.groups), "共有 2 组重复文件，多余的副本 3 个，全部清理可腾出 18 Byte");
    EXPECT_EQ(totalCaption({}), "没有找到重复的文件。");
}

TEST(ContentHash, SameBytesComparesEveryByte) {
    TestDir dir;
    std::string big(3 * 1024 * 1024, 'm');
    const std::string a = dir.write("a", big);
    const std::string b = dir.write("b", big);
    // One byte deep inside the file, beyond the first 2 MiB, with the length unchanged. A
    // comparison that stopped early would take the files for equal.
    big[2 * 1024 * 1024 + 5] = 'n';
    const std::string changed = dir.write("c", big);
    const std::string longer = dir.write("d", big + "!");
    // The link leads to the very bytes of `a`, yet the comparison must say false: a link is not a
    // copy that could be kept in place of the file.
    const std::string link = dir.symlink(a, "link");
    std::atomic<bool> stop{false};
    const struct {
        std::string x, y;
        bool same;
    } cases[] = {
        {a, b, true}, {a, changed, false}, {a, longer, false}, {a, link, false}, {a, dir / "gone", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(sameBytes(c.x, c.y, stop), c.same);
    }
    stop = true;
    // The same pair was equal above. False can therefore also mean that the comparison was
    // stopped, which errs on the side of keeping files.
    EXPECT_FALSE(sameBytes(a, b, stop));
}
