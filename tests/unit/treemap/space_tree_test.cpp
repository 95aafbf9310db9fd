// SPDX-License-Identifier: GPL-3.0-or-later
// The space map's tree built from the file list: folder sizes summed bottom-up, paths that are the
// list's keys, the folders a map is built for, types by the 类型 column, and the stop flag.
#include <gtest/gtest.h>

#include <set>

#include "SyntheticFileList.h"
#include "filelist/FileList.h"
#include "treemap/SpaceTree.h"

using namespace foldrune;
using test::ListedFile;

namespace {

const std::atomic<bool> kGo{false};

// The folder of the tree whose path is path; kNone when there is none.
std::uint32_t folderAt(const SpaceTree& tree, const std::string& path) {
    for (std::uint32_t f = 0; f < tree.folders().size(); ++f) {
        if (tree.path(f) == path)
            return f;
    }
    return SpaceTree::kNone;
}

struct Fixture {
    FileList list;
    Fixture() {
        test::appendFiles(list,
                          {{"/r/z.txt", 5, "文本"},
                           {"/r/a/x.jpg", 10, "图像"},
                           {"/r/a/b/y.png", 20, "图像"},
                           {"/r/c/d/e/w.txt", 7, "文本"},
                           {"/s/q.bin", 100, "数据"}},
                          {"/r/", "/s/"});
    }
};

}  // namespace

TEST(SpaceTree, SumsSizesBottomUpAndGivesTheListsKeys) {
    Fixture f;
    const SpaceTree tree = SpaceTree::build(f.list, {"/r"}, kGo);
    ASSERT_FALSE(tree.stopped());
    EXPECT_EQ(tree.path(tree.top()), "/r/");
    EXPECT_EQ(tree.folder(tree.top()).size, 42u);
    EXPECT_EQ(tree.folder(tree.top()).fileCount, 4u);
    EXPECT_EQ(tree.leftOut(), 1u);  // /s/q.bin
    // Levels with no file of their own (c, d) are made too.
    const struct {
        const char* path;
        std::uint64_t size;
        std::uint64_t files;
    } cases[] = {
        {"/r/a/", 30, 2}, {"/r/a/b/", 20, 1}, {"/r/c/", 7, 1}, {"/r/c/d/", 7, 1}, {"/r/c/d/e/", 7, 1}};
    for (const auto& c : cases) {
        const std::uint32_t folder = folderAt(tree, c.path);
        ASSERT_NE(folder, SpaceTree::kNone) << c.path;
        EXPECT_EQ(tree.folder(folder).size, c.size) << c.path;
        EXPECT_EQ(tree.folder(folder).fileCount, c.files) << c.path;
        EXPECT_TRUE(tree.within(folder, tree.top()));
    }
    // Subfolders biggest first; every file's path is a key of the list.
    const SpaceFolder& top = tree.folder(tree.top());
    ASSERT_EQ(top.childEnd - top.childBegin, 2u);
    EXPECT_EQ(tree.path(tree.children()[top.childBegin]), "/r/a/");
    EXPECT_EQ(tree.path(tree.children()[top.childBegin + 1]), "/r/c/");
    std::size_t found = 0;
    for (std::uint32_t folder = 0; folder < tree.folders().size(); ++folder) {
        for (std::uint32_t file = tree.folder(folder).fileBegin; file < tree.folder(folder).fileEnd; ++file) {
            EXPECT_NE(f.list.positionOfKey(tree.filePath(folder, file)), 0u) << tree.filePath(folder, file);
            ++found;
        }
    }
    EXPECT_EQ(found, 4u);
}

TEST(SpaceTree, RootsGiveTheTop) {
    Fixture f;
    // The list's own roots: two, under a top without a name.
    const SpaceTree both = SpaceTree::build(f.list, {}, kGo);
    EXPECT_EQ(both.path(both.top()), "");
    EXPECT_EQ(both.folder(both.top()).size, 142u);
    EXPECT_EQ(both.folder(both.top()).childEnd - both.folder(both.top()).childBegin, 2u);
    EXPECT_EQ(both.path(both.children()[both.folder(both.top()).childBegin]), "/s/");
    // A root inside another counts once.
    const SpaceTree nested = SpaceTree::build(f.list, {"/r/a/", "/r", "/r/"}, kGo);
    EXPECT_EQ(nested.path(nested.top()), "/r/");
    EXPECT_EQ(nested.folder(nested.top()).size, 42u);
    // One catalogue row below the scanned folder: only its files.
    const SpaceTree row = SpaceTree::build(f.list, {"/r/a"}, kGo);
    EXPECT_EQ(row.path(row.top()), "/r/a/");
    EXPECT_EQ(row.folder(row.top()).size, 30u);
    EXPECT_EQ(row.leftOut(), 3u);
    // A folder with nothing scanned under it: an empty map.
    EXPECT_TRUE(SpaceTree::build(f.list, {"/elsewhere"}, kGo).empty());
    // A list that knows no roots is seen from "/".
    FileList bare;
    test::appendFiles(bare, {{"/p/q/f", 3, "x"}}, {});
    const SpaceTree fromRoot = SpaceTree::build(bare, {}, kGo);
    EXPECT_EQ(fromRoot.path(fromRoot.top()), "/");
    EXPECT_EQ(fromRoot.filePath(folderAt(fromRoot, "/p/q/"), 0), "/p/q/f");
}

TEST(SpaceTree, FilesOfOneTypeShareItWhateverTheirExtension) {
    FileList list;
    test::appendFiles(list, {{"/r/a.jpg", 1, "JPEG 图像"}, {"/r/b.txt", 2, "文本"}}, {"/r/"});
    // A second scan whose kind has another extension and the same type text.
    ScanResult more;
    more.kinds.push_back({"jpeg", "JPEG 图像", "", ""});
    const std::uint32_t folder = more.folders.add("/r/c/");
    FileRecord rec;
    rec.size = 4;
    rec.name = more.names.add("c.jpeg");
    more.append(rec, folder);
    const std::uint32_t kind = list.internKind("jpeg", "JPEG 图像");
    list.appendScan(more, std::span<const std::uint32_t>(&kind, 1), 1'700'000'000);
    const SpaceTree tree = SpaceTree::build(list, {"/r/"}, kGo);
    ASSERT_EQ(tree.typeCount(), 2u);
    std::set<std::uint32_t> jpegTypes;
    for (const SpaceFile& file : tree.files()) {
        if (tree.typeName(file.type) == "JPEG 图像")
            jpegTypes.insert(file.type);
    }
    EXPECT_EQ(jpegTypes.size(), 1u);
}

TEST(SpaceTree, TheStopFlagEndsTheBuild) {
    FileList list;
    test::appendSyntheticScan(list, 50'000, 1, "/data/");
    const std::atomic<bool> stop{true};
    EXPECT_TRUE(SpaceTree::build(list, {}, stop).stopped());
    const SpaceTree whole = SpaceTree::build(list, {}, kGo);
    EXPECT_FALSE(whole.stopped());
    EXPECT_EQ(whole.folder(whole.top()).fileCount, 50'000u);
    EXPECT_EQ(whole.files().size(), 50'000u);
}
