// foldrune_bench_walks TREE [--repeat N]
// Times the walks on TREE against the standard tools on the same tree in the same run, warm cache:
//   total file count (下几层 = 100)    vs  find TREE -type f | wc -l
//   folder size                        vs  du -sb TREE
//   total subfolder count (下几层 = 100) vs  find TREE -mindepth 1 -type d | wc -l
// The tools are started with argument lists; the pipelines are two processes joined by a pipe.
// Each measurement runs N times (default 5), interleaved; medians and the ratio ours/tool are
// printed (a ratio of 1 or less meets the target).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "stats/FolderSize.h"
#include "stats/FolderWalks.h"
#include "util/fs/TreeWalk.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the latest status text, as the application's status panel does.
class LatestText final : public foldrune::ProgressSink {
  public:
    void status(std::string_view text) override {
        std::lock_guard lock(mutex_);
        latest_.assign(text);
    }

  private:
    std::mutex mutex_;
    std::string latest_;
};

std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

pid_t spawn(const std::vector<std::string>& args, int in, int out, const std::vector<int>& closeInChild) {
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (in >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    if (out >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    for (int fd : closeInChild)
        ::posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv = argvOf(args);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

void waitFor(pid_t pid) {
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
}

// Runs first | second and returns what second printed (trailing newline removed).
std::string pipeline(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    int link[2], result[2];
    if (::pipe(link) != 0 || ::pipe(result) != 0)
        return "?";
    pid_t a = spawn(first, -1, link[1], {link[0], result[0], result[1]});
    pid_t b = spawn(second, link[0], result[1], {link[1], result[0]});
    ::close(link[0]);
    ::close(link[1]);
    ::close(result[1]);
    std::string text = readAll(result[0]);
    ::close(result[0]);
    waitFor(a);
    waitFor(b);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Runs one program and returns its output up to the first tab or newline.
std::string program(const std::vector<std::string>& args) {
    int result[2];
    if (::pipe(result) != 0)
        return "?";
    pid_t pid = spawn(args, -1, result[1], {result[0]});
    ::close(result[1]);
    std::string text = readAll(result[0]);
    ::close(result[0]);
    waitFor(pid);
    return text.substr(0, text.find_first_of("\t\n"));
}

struct Measure {
    std::string name;
    std::function<std::string()> ours;
    std::string toolName;
    std::function<std::string()> tool;
    std::vector<double> oursTimes, toolTimes;
    std::string oursResult, toolResult;
};

double timed(const std::function<std::string()>& run, std::string& result) {
    auto start = Clock::now();
    result = run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double best(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace foldrune;
    if (argc < 2) {
        std::fprintf(stderr, "usage: foldrune_bench_walks TREE [--repeat N]\n");
        return 2;
    }
    const std::string tree = argv[1];
    int repeat = 5;
    if (argc >= 4 && std::string(argv[2]) == "--repeat")
        repeat = std::max(1, std::atoi(argv[3]));
    if (!fs::FolderExists(tree)) {
        std::fprintf(stderr, "%s is not a folder\n", tree.c_str());
        return 1;
    }

    std::atomic<bool> stop{false};
    LatestText sink;
    auto countFiles = [&] {
        stats::WalkContext ctx{stop, sink};
        std::int32_t total = 0;
        stats::统计全部子文件夹文件数目(tree, 100, ctx, total);
        return std::to_string(total);
    };
    auto countFolders = [&] {
        stats::WalkContext ctx{stop, sink};
        std::int32_t total = 0;
        stats::统计全部子文件夹数目(tree, 100, ctx, total);
        return std::to_string(total);
    };
    auto folderSize = [&] {
        stats::WalkContext ctx{stop, sink};
        return std::to_string(static_cast<long long>(stats::GetFolderSize(tree, ctx)));
    };
    // The engine alone on one thread, for comparison.
    auto oneThread = [&](bool statFiles) {
        return [&, statFiles] {
            fs::WalkOptions options;
            options.readAhead = false;
            options.statFiles = statFiles;
            options.listLevels = 100;
            long long files = 0;
            fs::WalkTree(tree, options, stop, [&](const fs::Folder& f) {
                files += f.fileCount();
                return f.level() < 100;
            });
            return std::to_string(files);
        };
    };

    std::vector<Measure> measures{
        {"total files (100 levels)", countFiles, "find -type f | wc -l",
         [&] {
             return pipeline({"find", tree, "-type", "f"}, {"wc", "-l"});
         }},
        {"folder size", folderSize, "du -sb",
         [&] {
             return program({"du", "-sb", tree});
         }},
        {"total subfolders (100 levels)", countFolders, "find -mindepth 1 -type d | wc -l",
         [&] {
             return pipeline({"find", tree, "-mindepth", "1", "-type", "d"}, {"wc", "-l"});
         }},
        {"  files, engine on one thread", oneThread(false), "find -type f | wc -l",
         [&] {
             return pipeline({"find", tree, "-type", "f"}, {"wc", "-l"});
         }},
        {"  files+stat, engine on one thread", oneThread(true), "du -sb",
         [&] {
             return program({"du", "-sb", tree});
         }},
    };

    // Warm the caches: every measurement once, untimed.
    for (Measure& m : measures) {
        m.ours();
        m.tool();
    }
    for (int r = 0; r < repeat; ++r) {
        for (Measure& m : measures) {
            // Alternate which one goes first, so neither always runs right after the other.
            if (r % 2 == 0) {
                m.oursTimes.push_back(timed(m.ours, m.oursResult));
                m.toolTimes.push_back(timed(m.tool, m.toolResult));
            } else {
                m.toolTimes.push_back(timed(m.tool, m.toolResult));
                m.oursTimes.push_back(timed(m.ours, m.oursResult));
            }
        }
    }

    std::printf("tree: %s, %d runs each, warm cache; seconds as median (best)\n\n", tree.c_str(), repeat);
    std::printf("%-36s %-18s %-34s %-18s %s\n", "walk", "ours", "tool", "tool time", "ratio ours/tool");
    for (const Measure& m : measures) {
        char ours[64], tool[64];
        std::snprintf(ours, sizeof ours, "%.3f (%.3f)", median(m.oursTimes), best(m.oursTimes));
        std::snprintf(tool, sizeof tool, "%.3f (%.3f)", median(m.toolTimes), best(m.toolTimes));
        std::printf("%-36s %-18s %-34s %-18s %.2f\n", m.name.c_str(), ours, m.toolName.c_str(), tool,
                    median(m.oursTimes) / median(m.toolTimes));
    }
    std::printf("\nresults: ");
    for (const Measure& m : measures) {
        std::printf("%s: ours %s, tool %s;  ", m.name.c_str(), m.oursResult.c_str(), m.toolResult.c_str());
    }
    std::printf(
        "\n(ours counts links as files and links to folders as folders; find -type f and du do not;\n"
        " du -sb also adds the folders' own sizes and counts hard links once)\n");
    return 0;
}
