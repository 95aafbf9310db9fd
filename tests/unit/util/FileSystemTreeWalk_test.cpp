// The walk engine: the same visits with and without reading ahead, and re-opened folders checked.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>

#include "../../../bench/TreeGenerator.h"
#include "TestDir.h"
#include "util/fs/FdChain.h"
#include "util/fs/TreeWalk.h"

namespace foldrune::fs {
namespace {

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
            line << " [" << e.name << ' ' << e.present << ' ' << e.info.size << ']';
        }
        lines.push_back(line.str());
    }
};

// Walks with the given options; refuses to enter folders whose name holds "src"; raises the stop
// flag at the stopAt-th folder (0: never).
Trace walk(const std::string& root, WalkOptions options, bool readAhead, std::size_t stopAt = 0) {
    options.readAhead = readAhead;
    std::atomic<bool> stop{false};
    Trace trace;
    WalkTree(root, options, stop, [&](const Folder& f) {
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
        bench::TreeStats stats;
        std::string error;
        ASSERT_TRUE(bench::TreeGenerator(6000, 5, 12).make(dir_->path() + "/tree", stats, error)) << error;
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
        Trace one = walk(root(), options, false);
        ASSERT_GT(one.lines.size(), 1u);
        for (int round = 0; round < 5; ++round) {
            EXPECT_EQ(walk(root(), options, true).lines, one.lines)
                << "levels " << c.listLevels << " round " << round;
        }
    }
}

TEST_F(ReadAhead, StopGivesTheSamePartialWalk) {
    WalkOptions options;
    options.statFiles = true;
    for (std::size_t stopAt : {1, 2, 17, 40, 150}) {
        Trace one = walk(root(), options, false, stopAt);
        EXPECT_EQ(walk(root(), options, true, stopAt).lines, one.lines) << "stop at " << stopAt;
        EXPECT_GE(one.lines.size(), stopAt);
    }
}

// A dozen threads reading ahead, as on a tree that is not in the page cache: they finish their
// folders in a different order every time, and the walk still sees what one thread sees, also when
// it is stopped.
TEST_F(ReadAhead, ManyReadersGiveTheSameVisitsAndStops) {
    WalkOptions options;
    options.statFiles = true;
    options.fileNames = true;
    for (std::size_t stopAt : {0, 3, 60, 400}) {
        options.readAheadThreads = 0;
        Trace one = walk(root(), options, false, stopAt);
        options.readAheadThreads = 12;
        for (int round = 0; round < 4; ++round) {
            EXPECT_EQ(walk(root(), options, true, stopAt).lines, one.lines)
                << "stop at " << stopAt << " round " << round;
        }
    }
    options = {};
    options.listLevels = 3;
    options.readAheadThreads = 12;
    Trace one = walk(root(), options, false);
    EXPECT_EQ(walk(root(), options, true).lines, one.lines);
}

int threadCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(dir))
            count += e->d_name[0] != '.';
        ::closedir(dir);
    }
    return count;
}

// The readers run while the walk does, and none is left once WalkTree returns, stopped or not.
TEST_F(ReadAhead, NoReaderOutlivesTheWalk) {
    const int before = threadCount();
    for (std::size_t stopAt : {5, 0}) {
        WalkOptions options;
        options.statFiles = true;
        options.readAheadThreads = 12;
        std::atomic<bool> stop{false};
        std::size_t visits = 0;
        int most = 0;
        WalkTree(root(), options, stop, [&](const Folder&) {
            most = std::max(most, threadCount());
            if (++visits == stopAt)
                stop = true;
            return true;
        });
        EXPECT_GT(most, before) << "stop at " << stopAt;
        EXPECT_EQ(threadCount(), before) << "stop at " << stopAt;
    }
}

// Runs body in a child process as a user that file permissions apply to (root is exempt from
// them), in the folder dir, and returns what body returned; nothing when that cannot be arranged.
std::optional<std::string> inFolderAsUnprivileged(const std::string& dir,
                                                  const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::chdir(dir.c_str()) != 0)
            ::_exit(2);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const std::string out = body();
        for (std::size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0)
                ::_exit(3);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

std::string joined(const Trace& trace) {
    std::string text;
    for (const std::string& line : trace.lines)
        text += line + "\n";
    return text;
}

// A folder that cannot be read, found by a reader thread, shows at its own place in the walk:
// visited, unlisted, with no counts, and the walk goes on with its siblings.
TEST(ReadAheadErrors, UnreadableFoldersAtTheirPlace) {
    TestDir t;
    bench::TreeStats stats;
    std::string error;
    ASSERT_TRUE(bench::TreeGenerator(3000, 11, 8).make(t / "tree", stats, error)) << error;
    WalkOptions options;
    options.statFiles = true;
    options.fileNames = true;
    std::vector<std::string> closed;
    int n = 0;
    std::atomic<bool> stop{false};
    WalkTree(t / "tree", options, stop, [&](const Folder& f) {
        if (++n % 7 == 3 && !f.isLink())
            closed.emplace_back(f.path());
        return true;
    });
    ASSERT_GT(closed.size(), 10u);
    for (const std::string& path : closed)
        ::chmod(path.c_str(), 0);
    ::chmod(t.path().c_str(), 0755);
    auto both = [&] {
        Trace one = walk("tree", options, false);
        WalkOptions many = options;
        many.readAheadThreads = 12;
        std::string out = joined(one);
        for (int round = 0; round < 3; ++round)
            out += "--\n" + joined(walk("tree", many, true));
        return out;
    };
    const std::optional<std::string> out = inFolderAsUnprivileged(t.path(), both);
    if (!out)
        GTEST_SKIP() << "no user to drop to";
    std::vector<std::string> runs;
    for (std::size_t start = 0, end; start <= out->size(); start = end + 3) {
        end = out->find("--\n", start);
        if (end == std::string::npos)
            end = out->size();
        runs.push_back(out->substr(start, end - start));
    }
    ASSERT_EQ(runs.size(), 4u);
    ASSERT_NE(runs[0].find(" tree/"), std::string::npos);
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], runs[0]) << "round " << i;
    // Every closed folder not inside another is there, unlisted ("00": not a link, not listed).
    std::size_t reachable = 0;
    for (const std::string& path : closed) {
        reachable += std::none_of(closed.begin(), closed.end(), [&](const std::string& other) {
            return path.size() > other.size() && path.compare(0, other.size() + 1, other + "/") == 0;
        });
    }
    std::size_t unlisted = 0;
    for (std::size_t at = 0; (at = runs[0].find(" 00 0 0\n", at)) != std::string::npos; ++at)
        ++unlisted;
    EXPECT_EQ(unlisted, reachable);
}

// A level closed to keep few descriptors open is re-opened only when it is still the same folder.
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

}  // namespace
}  // namespace foldrune::fs
