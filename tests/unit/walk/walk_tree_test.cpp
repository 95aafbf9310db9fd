// SPDX-License-Identifier: GPL-3.0-or-later
// The walk engine: the same visits with and without reading ahead or subtree readers, and
// re-opened folders checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "LongPath.h"
#include "TestDir.h"
#include "TreeGenerator.h"
#include "walk/WalkTree.h"
#include "walk/detail/FdChain.h"

namespace foldrune::walk {
namespace {

using detail::FdChain;
using test::TestDir;

// Everything a callback can see of a walk, one line per folder.
struct Trace {
    std::vector<std::string> lines;
    void add(const Folder& f) {
        std::ostringstream line;
        line << f.level() << ' ' << f.path() << ' ' << f.isLink() << f.listed() << ' ' << f.fileCount() << ' '
             << f.folderCount();
        for (std::uint32_t i = 0; i < f.fileCount(); ++i) {
            FileEntry e = f.file(i);
            line << " [" << e.name << ' ' << e.present << ' ' << e.info.size << ' ' << e.tag << ']';
        }
        lines.push_back(line.str());
    }
};

// How a walk reads: on its own thread only, with a second thread reading ahead, or with that and
// the subtree readers from the start.
enum class Mode { OneThread, ReadAhead, Subtrees };

// Walks with the given options; refuses to enter folders whose name holds "src"; raises the stop
// flag at the stopAt-th folder (0: never).
Trace traceWalk(const std::string& root, WalkOptions options, Mode mode, std::size_t stopAt = 0) {
    options.readAhead = mode != Mode::OneThread;
    options.subtreeReading =
        mode == Mode::Subtrees ? WalkOptions::SubtreeReading::Always : WalkOptions::SubtreeReading::Never;
    std::atomic<bool> stop{false};
    Trace trace;
    walkTree(root, options, stop, [&](const Folder& f) {
        trace.add(f);
        if (trace.lines.size() == stopAt)
            stop = true;
        return f.path().find("src") == std::string_view::npos;
    });
    return trace;
}

class ReadAhead : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new TestDir;
        test::TreeStats stats;
        std::string error;
        ASSERT_TRUE(test::TreeGenerator(6000, 5, 12).make(dir_->path() + "/tree", stats, error)) << error;
    }
    static void TearDownTestSuite() { delete dir_; }
    static std::string root() { return dir_->path() + "/tree"; }
    static TestDir* dir_;
};
TestDir* ReadAhead::dir_ = nullptr;

TEST_F(ReadAhead, SameVisitsInTheSameOrder) {
    struct Case {
        int listLevels;
        bool stat, names;
    };
    for (Case c : {Case{kNoLevelLimit, false, false}, Case{kNoLevelLimit, true, true}, Case{2, false, true},
                   Case{0, true, false}}) {
        WalkOptions options;
        options.listLevels = c.listLevels;
        options.statFiles = c.stat;
        options.fileNames = c.names;
        options.statusPrefix = "统计目录：";
        Trace one = traceWalk(root(), options, Mode::OneThread);
        ASSERT_GT(one.lines.size(), 1u);
        for (int round = 0; round < 5; ++round) {
            for (Mode mode : {Mode::ReadAhead, Mode::Subtrees}) {
                EXPECT_EQ(traceWalk(root(), options, mode).lines, one.lines)
                    << "levels " << c.listLevels << " round " << round << " mode " << int(mode);
            }
        }
    }
}

TEST_F(ReadAhead, StopGivesTheSamePartialWalk) {
    WalkOptions options;
    options.statFiles = true;
    for (std::size_t stopAt : {1, 2, 17, 40, 150}) {
        Trace one = traceWalk(root(), options, Mode::OneThread, stopAt);
        for (Mode mode : {Mode::ReadAhead, Mode::Subtrees})
            EXPECT_EQ(traceWalk(root(), options, mode, stopAt).lines, one.lines) << "stop at " << stopAt;
        EXPECT_GE(one.lines.size(), stopAt);
    }
}

// Tags a file by its name, and checks that each tagger is used by the one thread that made it.
class NameTagger final : public FileTagger {
  public:
    explicit NameTagger(std::atomic<int>& made) : owner_(std::this_thread::get_id()) { ++made; }
    std::uint32_t tag(std::string_view name) override {
        EXPECT_EQ(std::this_thread::get_id(), owner_);
        return static_cast<std::uint32_t>(name.size()) * 256 + static_cast<unsigned char>(name.front()) + 1;
    }

  private:
    std::thread::id owner_;
};

// Every thread that reads folders tags their files with a tagger of its own, and the visit sees
// each file's tag whichever thread read it.
TEST_F(ReadAhead, FilesAreTaggedByTheThreadThatReadsThem) {
    std::atomic<int> made{0};
    WalkOptions options;
    options.statFiles = true;
    options.fileNames = true;
    options.makeTagger = [&made] { return std::make_unique<NameTagger>(made); };
    const Trace one = traceWalk(root(), options, Mode::OneThread);
    EXPECT_EQ(made.load(), 1);
    for (const std::string& line : one.lines)
        EXPECT_EQ(line.find(" 0]"), std::string::npos) << line;  // every file has its tag
    for (Mode mode : {Mode::ReadAhead, Mode::Subtrees}) {
        made = 0;
        EXPECT_EQ(traceWalk(root(), options, mode).lines, one.lines) << "mode " << int(mode);
        EXPECT_GE(made.load(), 2) << "mode " << int(mode);
    }
    // Without names there is nothing to tag by: no tagger is made.
    made = 0;
    options.fileNames = false;
    traceWalk(root(), options, Mode::Subtrees);
    EXPECT_EQ(made.load(), 0);
}

// The subtree readers end with the walk and keep no folder open after it.
TEST_F(ReadAhead, SubtreeReadersLeaveNoDescriptorOpen) {
    auto openDescriptors = [] {
        int n = 0;
        for (int fd = 0; fd < 4096; ++fd)
            n += ::fcntl(fd, F_GETFD) != -1;
        return n;
    };
    const int before = openDescriptors();
    WalkOptions options;
    options.statFiles = true;
    traceWalk(root(), options, Mode::Subtrees);
    traceWalk(root(), options, Mode::Subtrees, 30);
    EXPECT_EQ(openDescriptors(), before);
}

// A level closed to keep few descriptors open is re-opened only when it is still the same folder.
// A walk starts at a root longer than the system takes in one call and lists it.
TEST(WalkTree, StartsAtARootLongerThanPathMax) {
    TestDir t;
    t.mkdir("target/inner");
    test::LongPath chain(t.path());
    ASSERT_TRUE(chain.made());
    ASSERT_TRUE(chain.holdOneOfEach(t / "target"));
    const std::string deep = chain.path();
    ASSERT_GT(deep.size(), 4096u);

    std::atomic<bool> stop{false};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> counts;
    walkTree(deep, {}, stop, [&](const Folder& f) {
        counts.emplace_back(f.folderCount(), f.fileCount());
        return f.level() == 0;
    });
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts[0], (std::pair<std::uint32_t, std::uint32_t>{2, 1}));  // sub and link; file
}

TEST(FdChain, ReopensClosedLevelsOnlyWhenTheyAreTheSameFolder) {
    TestDir t;
    const std::size_t depth = FdChain::kWindow + 6;
    std::string rel = "d";
    for (std::size_t i = 1; i < depth; ++i)
        rel += "/d";
    t.mkdir(rel);
    const std::string name = "d";
    auto build = [&](FdChain& chain) {
        int fd = ::open(t.path().c_str(), O_RDONLY | O_DIRECTORY);
        chain.push(nullptr, fd);
        for (std::size_t i = 1; i < depth; ++i) {
            fd = ::openat(chain.top(), "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            chain.push(&name, fd);
        }
        while (chain.depth() > 5)
            chain.pop();
    };
    struct stat expected {};
    ASSERT_EQ(::stat((t / "d/d/d/d").c_str(), &expected), 0);
    {
        FdChain chain(t.path());
        build(chain);
        int fd = chain.top();  // level 4 was closed: opened again from the root down
        ASSERT_GE(fd, 0);
        struct stat got {};
        ASSERT_EQ(::fstat(fd, &got), 0);
        EXPECT_EQ(got.st_ino, expected.st_ino);
    }
    {
        FdChain chain(t.path());
        build(chain);
        // Level 2 is swapped for another folder of the same name while it is closed.
        ASSERT_EQ(::rename((t / "d/d").c_str(), (t / "d/moved").c_str()), 0);
        t.mkdir("d/d/d/d");
        EXPECT_EQ(chain.top(), -1);
    }
}

// Levels another thread has read come without a descriptor. The chain keeps an open level within
// its window all the same, so the deepest level is reached from near the bottom, not from the
// root: a rename far above does not cut it off, and few descriptors stay open.
TEST(FdChain, LevelsPushedWithoutDescriptorsAreReachedFromNearTheBottom) {
    TestDir t;
    const std::size_t depth = 3 * FdChain::kWindow + 5;
    std::string rel = "d";
    for (std::size_t i = 1; i < depth; ++i)
        rel += "/d";
    t.mkdir(rel);
    struct stat expected {};
    ASSERT_EQ(::stat((t / rel).c_str(), &expected), 0);
    const auto descriptors = [] {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    };
    const int before = descriptors();

    FdChain chain(t.path());
    chain.push(nullptr, ::open(t.path().c_str(), O_RDONLY | O_DIRECTORY));
    const std::string name = "d";
    for (std::size_t i = 0; i < depth; ++i)
        chain.push(&name, -1);
    EXPECT_LE(descriptors() - before, static_cast<int>(FdChain::kWindow));

    ASSERT_EQ(::rename((t / "d/d").c_str(), (t / "d/moved").c_str()), 0);
    const int fd = chain.top();
    ASSERT_GE(fd, 0);
    struct stat got {};
    ASSERT_EQ(::fstat(fd, &got), 0);
    EXPECT_EQ(got.st_ino, expected.st_ino);
}

}  // namespace
}  // namespace foldrune::walk
