// SPDX-License-Identifier: GPL-3.0-or-later
// foldrune_bench_walks TREE [--repeat N] [--cold] [--no-warm]
// Times the walks on TREE against the standard tools on the same tree in the same run:
//   file scan, the walk with its records    vs  find TREE -printf '%s %T@ %p\n' > /dev/null
//   total file count (下几层 = 100)        vs  find TREE -type f | wc -l
//   folder size                            vs  du -sb TREE
//   total subfolder count (下几层 = 100)   vs  find TREE -mindepth 1 -type d | wc -l
// The tools are started with argument lists; the pipelines are two processes joined by a pipe.
// Each measurement runs N times (default 5), interleaved; medians and the ratio ours/tool are
// printed, with the processor time of each side. Warm cache by default; --cold adds runs with the
// caches dropped before every timed run (root only; otherwise the output says "warm only"). Extra
// rows show the engine without its subtree readers and on one thread, and a plain walker on 16
// threads that keeps nothing: the machine's limit.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ColdCache.h"
#include "FindTiming.h"
#include "ReferenceWalker.h"
#include "filelist/FileScan.h"
#include "stats/FolderSize.h"
#include "stats/FolderWalks.h"
#include "walk/WalkTree.h"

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
};

// Seconds and processor seconds of a run (this process's threads and its children's together).
struct Sample {
    double wall = 0, cpu = 0;
};

struct Series {
    std::vector<Sample> ours, tool;
    std::string oursResult, toolResult;
};

double processorSeconds() {
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    return foldrune::bench::cpuSeconds(self) + foldrune::bench::cpuSeconds(children);
}

Sample timed(const std::function<std::string()>& run, std::string& result, bool cold) {
    if (cold)
        foldrune::bench::dropCaches();
    const double cpu = processorSeconds();
    auto start = Clock::now();
    result = run();
    return {std::chrono::duration<double>(Clock::now() - start).count(), processorSeconds() - cpu};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double medianOf(const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> v;
    for (const Sample& s : samples)
        v.push_back(s.*field);
    return median(v);
}

double bestOf(const std::vector<Sample>& samples) {
    double best = 0;
    for (const Sample& s : samples)
        best = best == 0 ? s.wall : std::min(best, s.wall);
    return best;
}

// Runs every measurement `repeat` times, ours and the tool interleaved (alternating which goes
// first), and prints the table.
void runAll(const std::vector<Measure>& measures, int repeat, bool cold) {
    std::vector<Series> series(measures.size());
    for (int r = 0; r < repeat; ++r) {
        for (std::size_t i = 0; i < measures.size(); ++i) {
            const Measure& m = measures[i];
            Series& s = series[i];
            if (r % 2 == 0) {
                s.ours.push_back(timed(m.ours, s.oursResult, cold));
                s.tool.push_back(timed(m.tool, s.toolResult, cold));
            } else {
                s.tool.push_back(timed(m.tool, s.toolResult, cold));
                s.ours.push_back(timed(m.ours, s.oursResult, cold));
            }
        }
    }
    std::printf("\n%s cache, %d runs each; seconds as median (best), processor seconds as median\n",
                cold ? "COLD" : "WARM", repeat);
    std::printf("%-34s %-16s %-6s %-34s %-16s %-6s %s\n", "walk", "ours", "cpu", "tool", "tool time", "cpu",
                "ratio ours/tool");
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const Series& s = series[i];
        char ours[64], tool[64];
        std::snprintf(ours, sizeof ours, "%.3f (%.3f)", medianOf(s.ours, &Sample::wall), bestOf(s.ours));
        std::snprintf(tool, sizeof tool, "%.3f (%.3f)", medianOf(s.tool, &Sample::wall), bestOf(s.tool));
        std::printf("%-34s %-16s %-6.2f %-34s %-16s %-6.2f %.2f\n", measures[i].name.c_str(), ours,
                    medianOf(s.ours, &Sample::cpu), measures[i].toolName.c_str(), tool,
                    medianOf(s.tool, &Sample::cpu),
                    medianOf(s.ours, &Sample::wall) / medianOf(s.tool, &Sample::wall));
    }
    std::printf("results: ");
    for (std::size_t i = 0; i < measures.size(); ++i) {
        std::printf("%s: ours %s, tool %s;  ", measures[i].name.c_str(), series[i].oursResult.c_str(),
                    series[i].toolResult.c_str());
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace foldrune;
    if (argc < 2) {
        std::fprintf(stderr, "usage: foldrune_bench_walks TREE [--repeat N] [--cold] [--no-warm]\n");
        return 2;
    }
    const std::string tree = argv[1];
    int repeat = 5;
    bool cold = false, warm = true;
    for (int i = 2; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (opt == "--cold")
            cold = true;
        else if (opt == "--no-warm")
            warm = false;
    }
    if (!fs::FolderExists(tree)) {
        std::fprintf(stderr, "%s is not a folder\n", tree.c_str());
        return 1;
    }
    if (cold && !bench::dropCaches()) {
        std::printf("cold runs need root to drop the caches: warm only\n");
        cold = false;
        warm = true;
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
    auto scanWalk = [&] {
        ScanContext ctx{stop, sink};
        return std::to_string(扫描文件2文件列表({tree}, ctx).records.size());
    };
    // The engine alone, without its read-ahead thread or without its subtree readers, for comparison.
    using Reading = walk::WalkOptions::SubtreeReading;
    auto engine = [&](bool statFiles, bool readAhead, Reading reading) {
        return [&, statFiles, readAhead, reading] {
            walk::WalkOptions options;
            options.readAhead = readAhead;
            options.subtreeReading = reading;
            options.statFiles = statFiles;
            options.listLevels = 100;
            long long files = 0;
            walk::walkTree(tree, options, stop, [&](const walk::Folder& f) {
                files += f.fileCount();
                return f.level() < 100;
            });
            return std::to_string(files);
        };
    };
    auto findPrintf = [&] {
        bench::timeFind(tree);
        return std::string("-");
    };
    // The machine's limit: a plain walker on 16 threads that keeps nothing.
    auto reference = [&] { return std::to_string(bench::referenceWalk(tree, 16).files); };
    auto findFiles = [&] { return pipeline({"find", tree, "-type", "f"}, {"wc", "-l"}); };
    auto du = [&] { return program({"du", "-sb", tree}); };

    const std::vector<Measure> measures{
        {"file scan, walk (records)", scanWalk, "find -printf '%s %T@ %p\\n'", findPrintf},
        {"total files (100 levels)", countFiles, "find -type f | wc -l", findFiles},
        {"folder size", folderSize, "du -sb", du},
        {"total subfolders (100 levels)", countFolders, "find -mindepth 1 -type d | wc -l",
         [&] {
             return pipeline({"find", tree, "-mindepth", "1", "-type", "d"}, {"wc", "-l"});
         }},
        {"  files+stat, no subtree readers", engine(true, true, Reading::Never), "du -sb", du},
        {"  limit: plain walker, 16 threads", reference, "find -printf '%s %T@ %p\\n'", findPrintf},
        {"  files, engine on one thread", engine(false, false, Reading::Never), "find -type f | wc -l",
         findFiles},
        {"  files+stat, engine on one thread", engine(true, false, Reading::Never), "du -sb", du},
    };

    std::printf("tree: %s; load average at start %s; %u processors\n", tree.c_str(),
                bench::loadAverage().c_str(), std::thread::hardware_concurrency());
    if (warm) {
        // Warm the caches: every measurement once, untimed.
        for (const Measure& m : measures) {
            m.ours();
            m.tool();
        }
        runAll(measures, repeat, false);
    }
    if (cold) {
        // The engine alone on one thread is left out: it tells what the threads add on a warm tree.
        const std::vector<Measure> coldMeasures(measures.begin(), measures.begin() + 6);
        std::printf("\ncold method: %s\n", bench::coldMethod());
        runAll(coldMeasures, repeat, true);
    }
    std::printf("load average at the end %s\n", bench::loadAverage().c_str());
    std::printf(
        "(ours counts links as files and links to folders as folders; find -type f and du do not;\n"
        " du -sb also adds the folders' own sizes and counts hard links once)\n");
    return 0;
}
