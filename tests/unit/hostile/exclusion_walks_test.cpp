// SPDX-License-Identifier: GPL-3.0-or-later
// Every walk of a catalogue folder leaves out what its exclusion rules name, as find's -prune
// leaves it out: the file scan, the folder size, the file count, and both subfolder windows' walks;
// and each says how many entries it left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "TestDir.h"
#include "base/Progress.h"
#include "filelist/FileScan.h"
#include "stats/FolderSize.h"
#include "stats/FolderWalks.h"
#include "subfolders/SubfolderScan.h"
#include "walk/ExclusionRules.h"

namespace foldrune {
namespace {

using test::TestDir;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

class ExclusionWalks : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.writeSized("app/main.js", 100);
        dir.writeSized("app/build.tmp", 5000);
        dir.writeSized("app/node_modules/lib/index.js", 7000);
        dir.writeSized("app/node_modules/lib/deep/more.js", 9000);
        dir.writeSized(".git/objects/ab", 3000);
        dir.writeSized("docs/readme.md", 200);
        dir.writeSized("docs/old/notes.tmp", 10);  // old holds only what the rules leave out
        dir.mkdir("empty");
        dir.mkdir("app/node_modules/empty");
        ExclusionTable table;
        table.set(dir.path(), {"node_modules", ".git", "*.tmp"});
        setCurrentExclusions(std::make_shared<const ExclusionTable>(std::move(table)));
    }
    void TearDown() override { setCurrentExclusions(nullptr); }

    // find's answer with the same names pruned; extra: its own tests after the prune.
    std::vector<std::string> find(std::vector<std::string> extra) const {
        std::vector<std::string> args{"find",  dir.path(), "(",      "-name", "node_modules",
                                      "-o",    "-name",    ".git",   "-o",    "-name",
                                      "*.tmp", ")",        "-prune", "-o"};
        args.insert(args.end(), extra.begin(), extra.end());
        return lines(test::run(args));
    }

    TestDir dir;
    std::atomic<bool> stop{false};
    NullProgress progress;
};

TEST_F(ExclusionWalks, EveryWalkLeavesOutWhatFindPrunes) {
    // The file scan: the files find lists, and the four entries left out said.
    ScanContext scan{stop, progress};
    const ScanResult result = 扫描文件2文件列表({dir.path()}, scan);
    std::vector<std::string> scanned;
    for (std::size_t i = 0; i < result.records.size(); ++i)
        scanned.push_back(result.pathOf(i));
    std::sort(scanned.begin(), scanned.end());
    EXPECT_EQ(scanned, find({"-type", "f", "-print"}));
    EXPECT_EQ(result.leftOut, 4u);  // app/build.tmp, app/node_modules, .git, docs/old/notes.tmp

    // The folder size and the file count.
    stats::WalkContext ctx{stop, progress};
    std::uint64_t bytes = 0;
    for (const std::string& size : find({"-type", "f", "-printf", "%s\n"}))
        bytes += std::stoull(size);
    EXPECT_EQ(stats::GetFolderSize(dir.path(), ctx), static_cast<double>(bytes));
    EXPECT_EQ(ctx.leftOut.load(), 4u);
    std::int32_t files = 0;
    stats::统计全部子文件夹文件数目(dir.path(), 100, ctx, files);
    EXPECT_EQ(static_cast<std::size_t>(files), find({"-type", "f", "-print"}).size());

    // The subfolder windows: every folder, and the empty ones (not docs/old, which holds a file the
    // rules leave out, as find -empty does not call it empty either).
    const FoundFolders all = findAllSubfolders(dir.path(), 100, stop, progress);
    std::vector<std::string> folders = all.folders;
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, find({"-type", "d", "-print"}));
    EXPECT_EQ(all.leftOut, 4u);
    std::vector<std::string> empty = findEmptySubfolders(dir.path(), stop, progress).folders;
    std::sort(empty.begin(), empty.end());
    EXPECT_EQ(empty, find({"-type", "d", "-empty", "-print"}));
    EXPECT_EQ(empty, std::vector<std::string>{dir / "empty"});
}

// A folder outside every ruled folder is walked whole, and says nothing of rules.
TEST_F(ExclusionWalks, AFolderWithoutRulesIsWalkedWhole) {
    setCurrentExclusions(nullptr);
    ScanContext scan{stop, progress};
    const ScanResult result = 扫描文件2文件列表({dir.path()}, scan);
    EXPECT_EQ(result.records.size(), 7u);
    EXPECT_EQ(result.leftOut, 0u);
}

}  // namespace
}  // namespace foldrune
