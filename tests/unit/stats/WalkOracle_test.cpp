// SPDX-License-Identifier: GPL-3.0-or-later
// The walks against find(1) on generated trees: subfolders are what find -P reports as folders or
// links to folders, files everything else, sizes the files' own sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <sstream>

#include "TestDir.h"
#include "TreeGenerator.h"
#include "WalkFixtures.h"
#include "stats/FolderSize.h"
#include "stats/FolderWalks.h"

namespace foldrune::stats {
namespace {

using test::runProgram;
using test::TestDir;
using test::WalkHarness;

// Number of entries find reports (one character printed per entry, so names do not matter).
std::int64_t findCount(const std::string& root, int maxDepth, bool folders) {
    std::vector<std::string> args{
        "find", "-P", root, "-mindepth", "1", "-maxdepth", std::to_string(maxDepth)};
    if (folders) {
        args.insert(args.end(), {"(", "-type", "d", "-o", "-xtype", "d", ")"});
    } else {
        args.insert(args.end(), {"!", "-type", "d", "!", "-xtype", "d"});
    }
    args.insert(args.end(), {"-printf", "."});
    return static_cast<std::int64_t>(runProgram(args).size());
}

double findBytes(const std::string& root) {
    std::istringstream sizes(
        runProgram({"find", "-P", root, "!", "-type", "d", "!", "-xtype", "d", "-printf", "%s\n"}));
    double total = 0;
    for (double size; sizes >> size;)
        total += size;
    return total;
}

// A generated tree plus the awkward cases: a chain deeper than the count walks go, names with a
// newline, quotes and shell characters.
void makeOracleTree(const TestDir& t, std::uint64_t files, std::uint64_t seed) {
    test::TreeStats stats;
    std::string error;
    ASSERT_TRUE(test::TreeGenerator(files, seed, 30).make(t / "gen", stats, error)) << error;
    std::string chain = "gen/chain";
    for (int level = 0; level < 130; ++level)
        chain += "/c";
    t.writeSized(chain + "/bottom", 4321);
    t.writeSized("gen/chain/c/c/mid", 17);
    t.writeSized("gen/odd/new\nline", 5);
    t.writeSized("gen/odd/$(rm -rf x); \"quoted\" 'single'", 6);
    t.mkdir("gen/odd/empty folder");
}

class WalkOracle : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(WalkOracle, TotalsMatchFind) {
    TestDir t;
    makeOracleTree(t, 2500, GetParam());
    const std::string root = t / "gen";
    for (std::int32_t levels : {0, 1, 3, 100}) {
        WalkHarness h;
        std::int32_t folders = 0, files = 0;
        统计全部子文件夹数目(root, levels, h.ctx, folders);
        统计全部子文件夹文件数目(root, levels, h.ctx, files);
        // Levels 0..N are counted: their subfolders lie at depth 1..N+1, their files too.
        EXPECT_EQ(folders, findCount(root, levels + 1, true)) << "levels " << levels;
        EXPECT_EQ(files, findCount(root, levels + 1, false)) << "levels " << levels;

        std::vector<std::string> all;
        查找全部子文件夹(root, levels, h.ctx, all);
        EXPECT_EQ(static_cast<std::int64_t>(all.size()), 1 + findCount(root, levels, true))
            << "levels " << levels;
    }
    WalkHarness h;
    EXPECT_EQ(GetFolderSize(root, h.ctx), findBytes(root));

    // Empty folders: exactly the real folders without entries (find -empty), in pre-order.
    std::vector<std::string> empty;
    查找空的子文件夹(root, h.ctx, empty);
    std::string found = runProgram({"find", "-P", root, "-type", "d", "-empty", "-printf", "%p\\0"});
    std::vector<std::string> expected;
    for (std::size_t start = 0, end; (end = found.find('\0', start)) != std::string::npos; start = end + 1) {
        expected.push_back(found.substr(start, end - start));
    }
    std::vector<std::string> sortedEmpty = empty;
    std::sort(sortedEmpty.begin(), sortedEmpty.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sortedEmpty, expected);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WalkOracle, ::testing::Values(1, 20240601, 987654321));

// Pre-order: every collected folder comes after its parent, and find's own pre-order listing
// (which keeps the file system's order too) gives the same sequence.
TEST(WalkOracleOrder, AllFoldersInTheSameOrderAsFind) {
    TestDir t;
    makeOracleTree(t, 1500, 77);
    const std::string root = t / "gen";
    WalkHarness h;
    std::vector<std::string> all;
    查找全部子文件夹(root, 100, h.ctx, all);
    std::string found = runProgram({"find", "-P", root, "-maxdepth", "100", "(", "-type", "d", "-o", "-xtype",
                                    "d", ")", "-printf", "%p\\0"});
    std::vector<std::string> expected;
    for (std::size_t start = 0, end; (end = found.find('\0', start)) != std::string::npos; start = end + 1) {
        expected.push_back(found.substr(start, end - start));
    }
    EXPECT_EQ(all, expected);
}

}  // namespace
}  // namespace foldrune::stats
