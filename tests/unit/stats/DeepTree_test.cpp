// SPDX-License-Identifier: GPL-3.0-or-later
// A chain of 100,000 nested folders: paths far beyond PATH_MAX, more levels than any thread stack
// or descriptor table would allow a recursive walk. The chain takes a while to build and to remove,
// so one test builds it once and runs every walk over it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "TestDir.h"
#include "WalkFixtures.h"
#include "stats/FolderSize.h"
#include "stats/FolderWalks.h"
#include "walk/WalkTree.h"

namespace foldrune::stats {
namespace {

constexpr int kDepth = 100000;

// The chain below a temporary folder, with a 77-byte file and an empty folder at its bottom; it is
// removed level by level, as a path-based removal could not reach its bottom.
class Chain {
  public:
    Chain() {
        built_ = test::makeChain(dir_.path(), kDepth, "d", [](int bottom) {
            int fd = ::openat(bottom, "leaf", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0 && ::ftruncate(fd, 77) == 0)
                ::mkdirat(bottom, "empty", 0755);
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~Chain() { test::removeChain(dir_.path(), kDepth, "d"); }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    bool built() const { return built_; }
    const std::string& root() const { return dir_.path(); }

  private:
    test::TestDir dir_;
    bool built_ = false;
};

// Counts descriptors now and then while a walk runs, through its status texts.
class DescriptorWatch final : public ProgressSink {
  public:
    void status(std::string_view) override {
        if (++calls_ % 5000 == 0)
            most = std::max(most, test::openDescriptors());
    }
    int most = 0;

  private:
    int calls_ = 0;
};

TEST(DeepTree, EveryWalkGoesToTheBottomWithFewDescriptors) {
    const int before = test::openDescriptors();
    const Chain chain;
    ASSERT_TRUE(chain.built());
    const std::string& root = chain.root();

    // The engine itself, in every way it reads. With the subtree readers on (as on a cold disk),
    // offering them work must not look at every level of the chain for each folder: that would be
    // 10^10 steps.
    using Reading = walk::WalkOptions::SubtreeReading;
    const struct {
        const char* name;
        bool readAhead;
        Reading reading;
    } modes[] = {
        {"on the walking thread alone", false, Reading::Never},
        {"with read-ahead", true, Reading::WhenCold},
        {"with the subtree readers", true, Reading::Always},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        walk::WalkOptions options;
        options.readAhead = mode.readAhead;
        options.subtreeReading = mode.reading;
        std::atomic<bool> stop{false};
        int folders = 0;
        int deepest = 0;
        int most = 0;
        std::uint64_t files = 0;
        walk::walkTree(root, options, stop, [&](const walk::Folder& folder) {
            if (++folders % 5000 == 0)
                most = std::max(most, test::openDescriptors());
            deepest = std::max(deepest, folder.level());
            files += folder.fileCount();
            return true;
        });
        EXPECT_EQ(folders, kDepth + 2);  // the root, the chain and the empty folder at its bottom
        EXPECT_EQ(deepest, kDepth + 1);
        EXPECT_EQ(files, 1u);
        EXPECT_LT(most, before + 80);
        EXPECT_EQ(test::openDescriptors(), before);
    }

    // The walks built on it.
    std::atomic<bool> stop{false};
    DescriptorWatch watch;
    WalkContext ctx{stop, watch};

    std::vector<std::string> empty;
    查找空的子文件夹(root, ctx, empty);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].size(), root.size() + 2 * kDepth + std::string("/empty").size());
    EXPECT_TRUE(empty[0].ends_with("/d/d/empty"));
    EXPECT_GT(watch.most, 0);
    EXPECT_LT(watch.most, before + 80);
    EXPECT_EQ(test::openDescriptors(), before);

    EXPECT_EQ(GetFolderSize(root, ctx), 77);
    std::int32_t folders = 0;
    统计全部子文件夹数目(root, 100, ctx, folders);
    EXPECT_EQ(folders, 101);
    EXPECT_EQ(test::openDescriptors(), before);

    // A raised flag is tested only when a subfolder's walk returns: the chain is still walked down
    // to its bottom, and then every level stops.
    stop = true;
    EXPECT_EQ(GetFolderSize(root, ctx), 77);
}

}  // namespace
}  // namespace foldrune::stats
