// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "copymove/MoveRun.h"
#include "filelist/FileScan.h"
#include "stats/StatsCommands.h"
#include "subfolders/SubfolderList.h"
#include "subfolders/SubfolderScan.h"
#include "subfolders/SubfolderStats.h"

// The random-stop soak: each long command runs on a worker thread over a fixed tree, as the
// program runs it, and the stop flag is raised at a random moment. After each stop the worker must
// have been joined promptly, no thread or descriptor may be left behind, and what the command
// produced must be the designed partial result:
//   - statistics loops: the rows before the last one worked on show their full values, the last
//     one at most its full value, the rows after it nothing;
//   - the folder collectors: a prefix of the full list (a stopped walk is the full walk cut short);
//   - the file scan: the full scan's records in the same order, with gaps (a stop seen in a
//     folder's file loop skips the rest of that folder's files only), its totals matching them;
//   - a move: every file exactly once, at its source or in the destination, with its bytes, and no
//     temporary copy left behind.
// Used by bench/stop_soak.cpp (long runs under the sanitizers) and by a short logic test.
namespace foldrune::test {

struct SoakOptions {
    std::string tree;      // the tree the walks run on; never changed by the soak
    std::string moveArea;  // an empty folder the move runs in (src/ and dst/ are made there)
    int moveFiles = 300;   // files of the move run
    int stops = 200;       // stops in all, spread over the commands in turn
    std::uint64_t seed = 1;
    std::function<void(const std::string&)> log;  // progress lines; may be empty
};

struct SoakReport {
    int stops = 0;
    int partial = 0;           // stops that cut a command short (the rest came after its end)
    double longestStopMs = 0;  // from raising the flag to the end of the command's work
    std::string slowestStop;   // the command it was
    double seconds = 0;
    std::vector<std::string> faults;
};

namespace soak {

inline int countEntries(const char* folder) {
    int n = 0;
    if (DIR* d = ::opendir(folder)) {
        while (dirent* e = ::readdir(d))
            n += e->d_name[0] != '.';
        ::closedir(d);
    }
    return n;
}

inline int threads() {
    return countEntries("/proc/self/task");
}

// A joined thread's task can stay listed for a moment after pthread_join returns (the kernel
// wakes the joiner before it unlists the task), so a count is only compared once it settles:
// true when the count reaches `expected` within the limit. A thread really left running keeps
// the count above it for good.
inline bool threadsSettleAt(int expected, std::chrono::milliseconds limit = std::chrono::seconds(2)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (threads() != expected) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The count once the tasks of threads joined just now have left the list.
inline int settledThreads() {
    int count = threads();
    for (int same = 0; same < 5; std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
        const int now = threads();
        same = now == count ? same + 1 : 0;
        count = now;
    }
    return count;
}

// Open descriptors, without the one the count itself uses.
inline int descriptors() {
    return countEntries("/proc/self/fd") - 1;
}

inline double number(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text.empty() ? -1 : std::stod(text);
}

// part in the same order as in full, possibly with gaps.
template <class T>
bool isSubsequence(const std::vector<T>& part, const std::vector<T>& full) {
    auto at = full.begin();
    for (const T& item : part) {
        at = std::find(at, full.end(), item);
        if (at == full.end())
            return false;
        ++at;
    }
    return true;
}

template <class T>
bool isPrefix(const std::vector<T>& part, const std::vector<T>& full) {
    return part.size() <= full.size() && std::equal(part.begin(), part.end(), full.begin());
}

using Clock = std::chrono::steady_clock;

// One long command: run(stop) runs it to its end or its stop, notes in `ended` when its work was
// done, and answers a check of what it produced against its full result ("" when sound);
// full(stop) runs it unstopped and keeps that.
struct Command {
    std::string name;
    std::function<void(const std::atomic<bool>&)> full;
    std::function<std::string(const std::atomic<bool>&, bool& cutShort, Clock::time_point& ended)> run;
    double fullSeconds = 0;
};

inline std::vector<StatsRow> rowsOf(const std::string& tree) {
    std::vector<StatsRow> rows{{tree, true}};
    if (DIR* d = ::opendir(tree.c_str())) {
        bool checked = false;
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != ".." && e->d_type == DT_DIR && rows.size() < 12)
                rows.push_back({tree + "/" + name, checked = !checked});
        }
        ::closedir(d);
    }
    return rows;
}

inline Command statsCommand(const StatsCommand& command, const std::vector<StatsRow>& rows) {
    auto fullValues = std::make_shared<std::map<std::size_t, std::string>>();
    const auto runLoop = [which = &command, kept = std::make_shared<std::vector<StatsRow>>(rows)](
                             const std::atomic<bool>& stop, std::map<std::size_t, std::string>& out) {
        NullProgress progress;
        StatsHooks hooks;
        hooks.placeholder = [](std::size_t, const std::string&, bool) {};
        hooks.value = [&](std::size_t pos, const std::string& text) { out[pos] = text; };
        runStatsCommand(*which, *kept, stop, progress, hooks);
    };
    Command c;
    c.name = command.menuName;
    c.full = [=](const std::atomic<bool>& stop) { runLoop(stop, *fullValues); };
    c.run = [=](const std::atomic<bool>& stop, bool& cutShort, Clock::time_point& ended) -> std::string {
        std::map<std::size_t, std::string> got;
        runLoop(stop, got);
        ended = Clock::now();
        cutShort = got != *fullValues;
        std::size_t last = got.empty() ? 0 : got.rbegin()->first;
        for (const auto& [pos, text] : got) {
            const std::string& want = fullValues->at(pos);
            if (pos < last && text != want)
                return "row " + std::to_string(pos) + " shows " + text + " before the stopped row; full " +
                       want;
            if (pos == last && number(text) > number(want))
                return "stopped row " + std::to_string(pos) + " shows " + text + " above its full " + want;
        }
        for (const auto& [pos, text] : *fullValues) {
            if (pos > last && got.count(pos))
                return "a row after the stop was written";
        }
        return {};
    };
    return c;
}

inline Command collector(const std::string& name, const std::string& tree, bool empty) {
    auto fullList = std::make_shared<std::vector<std::string>>();
    const auto walk = [tree, empty](const std::atomic<bool>& stop) {
        NullProgress progress;
        return (empty ? findEmptySubfolders(tree, stop, progress)
                      : findAllSubfolders(tree, 100, stop, progress))
            .folders;
    };
    Command c;
    c.name = name;
    c.full = [=](const std::atomic<bool>& stop) { *fullList = walk(stop); };
    c.run = [=](const std::atomic<bool>& stop, bool& cutShort, Clock::time_point& ended) -> std::string {
        const std::vector<std::string> got = walk(stop);
        ended = Clock::now();
        cutShort = got.size() < fullList->size();
        if (!isPrefix(got, *fullList))
            return "the list is not a prefix of the full list (" + std::to_string(got.size()) + " of " +
                   std::to_string(fullList->size()) + ")";
        // The window's listing of it: every entry but the parent, or fewer after a stop.
        EmptyFolderList lv1;
        const std::size_t rows = listFolders(lv1, got, tree + "/", &stop);
        if (rows > got.size())
            return "the window lists more rows than the walk found";
        return {};
    };
    return c;
}

struct ScanCut {
    std::vector<std::string> paths;
    std::vector<std::uint64_t> sizes;
    std::int32_t folders = 0;
    double bytes = 0;
};

// The scan's records as paths; ended is when the scan itself returned.
inline ScanCut scanOf(const std::string& tree, const std::atomic<bool>& stop, Clock::time_point& ended) {
    NullProgress progress;
    ScanContext ctx{stop, progress};
    const ScanResult r = 扫描文件2文件列表({tree}, ctx);
    ended = Clock::now();
    ScanCut cut;
    for (std::size_t i = 0; i < r.records.size(); ++i) {
        cut.paths.push_back(r.pathOf(i));
        cut.sizes.push_back(r.records[i].size);
    }
    cut.folders = r.mScanDirCount;
    cut.bytes = r.mScanTotalBytes;
    return cut;
}

inline Command fileScan(const std::string& tree) {
    auto fullScan = std::make_shared<ScanCut>();
    Command c;
    c.name = "扫描文件2文件列表";
    c.full = [=](const std::atomic<bool>& stop) {
        Clock::time_point ended;
        *fullScan = scanOf(tree, stop, ended);
    };
    c.run = [=](const std::atomic<bool>& stop, bool& cutShort, Clock::time_point& ended) -> std::string {
        const ScanCut got = scanOf(tree, stop, ended);
        cutShort = got.paths.size() < fullScan->paths.size();
        // A stop seen in a folder's file loop skips that folder's other files, yet the walk still
        // goes down its first subfolders before it unwinds: the records are the full scan's in
        // the same order, with gaps.
        if (!isSubsequence(got.paths, fullScan->paths))
            return "the records are not the full scan's in its order";
        if (got.folders > fullScan->folders)
            return "more folders than the full scan";
        double sum = 0;
        for (std::uint64_t s : got.sizes)
            sum += static_cast<double>(s);
        if (sum != got.bytes)
            return "the total size does not match the records";
        return {};
    };
    return c;
}

inline std::string contentOf(int i) {
    return "file " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), '#');
}

inline std::string readAll(const std::string& path) {
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return "<missing>";
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

// The move run: src/ holds the files before each run; after each check every file goes back.
inline Command moveRun(const std::string& area, int files) {
    const std::string src = area + "/src/", dst = area + "/dst/";
    ::mkdir(src.c_str(), 0755);
    ::mkdir(dst.c_str(), 0755);
    auto sources = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < files; ++i) {
        const std::string path = src + "f" + std::to_string(i) + ".txt";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::string bytes = contentOf(i);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            ::close(fd);
        }
        sources->push_back(path);
    }
    const auto runOnce = [=](const std::atomic<bool>& stop) {
        return runMove(MoveRequest{*sources, dst, SameNamePolicy::Rename, true}, stop);
    };
    Command c;
    c.name = "移动文件";
    c.full = [=](const std::atomic<bool>& stop) {
        runOnce(stop);
        for (int i = 0; i < files; ++i) {
            const std::string name = "f" + std::to_string(i) + ".txt";
            ::rename((dst + name).c_str(), (src + name).c_str());
        }
    };
    c.run = [=](const std::atomic<bool>& stop, bool& cutShort, Clock::time_point& ended) -> std::string {
        const MoveSummary summary = runOnce(stop);
        ended = Clock::now();
        cutShort = summary.removed < static_cast<std::size_t>(files);
        std::string fault;
        for (int i = 0; i < files && fault.empty(); ++i) {
            const std::string name = "f" + std::to_string(i) + ".txt";
            const bool atSource = readAll(src + name) == contentOf(i);
            const bool atTarget = readAll(dst + name) == contentOf(i);
            if (atSource == atTarget)
                fault = name + (atSource ? " is at its source and its target" : " is lost");
            ::rename((dst + name).c_str(), (src + name).c_str());
        }
        DIR* d = ::opendir(dst.c_str());
        while (dirent* e = d ? ::readdir(d) : nullptr) {
            if (std::string(e->d_name).rfind(".foldrune-", 0) == 0 && fault.empty())
                fault = std::string("temporary copy left: ") + e->d_name;
        }
        if (d)
            ::closedir(d);
        if (fault.empty() && summary.removed != summary.placed)
            fault = "copies placed and sources removed differ";
        return fault;
    };
    return c;
}

inline std::vector<Command> commands(const SoakOptions& options) {
    std::vector<Command> list;
    const std::vector<StatsRow> rows = rowsOf(options.tree);
    for (const StatsCommand& command : statsCommands())
        list.push_back(statsCommand(command, rows));
    for (const StatsCommand& command : subfolderStatsCommands())
        list.push_back(statsCommand(command, rows));
    list.push_back(collector("查找全部子文件夹", options.tree, false));
    list.push_back(collector("查找空的子文件夹", options.tree, true));
    list.push_back(fileScan(options.tree));
    if (!options.moveArea.empty())
        list.push_back(moveRun(options.moveArea, options.moveFiles));
    return list;
}

}  // namespace soak

// Runs the soak (see above) and reports what it found.
inline SoakReport runStopSoak(const SoakOptions& options) {
    using soak::Clock;
    const auto started = Clock::now();
    SoakReport report;
    std::vector<soak::Command> commands = soak::commands(options);
    const auto say = [&](const std::string& line) {
        if (options.log)
            options.log(line);
    };
    std::atomic<bool> stop{false};
    for (soak::Command& c : commands) {
        const auto t0 = Clock::now();
        c.full(stop);
        c.fullSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        say(c.name + ": full run " + std::to_string(c.fullSeconds) + " s");
    }
    std::mt19937_64 rng(options.seed);
    int threadsBefore = soak::settledThreads();
    for (int i = 0; i < options.stops; ++i) {
        soak::Command& c = commands[static_cast<std::size_t>(i) % commands.size()];
        // Mostly inside the run, some right at its start and some after its end.
        std::uniform_real_distribution<double> at(0, c.fullSeconds * 1.1);
        const auto delay = std::chrono::duration<double>(at(rng));
        const int descriptorsBefore = soak::descriptors();
        std::string fault;
        bool cutShort = false;
        stop = false;
        Clock::time_point ended;
        std::thread worker([&] { fault = c.run(stop, cutShort, ended); });
        std::this_thread::sleep_for(delay);
        stop = true;
        const auto raised = Clock::now();
        worker.join();
        const double waitMs = std::chrono::duration<double, std::milli>(ended - raised).count();
        if (waitMs > report.longestStopMs) {
            report.longestStopMs = waitMs;
            report.slowestStop = c.name;
        }
        ++report.stops;
        report.partial += cutShort;
        if (!soak::threadsSettleAt(threadsBefore)) {
            fault += " a thread was left running";
            threadsBefore = soak::settledThreads();
        }
        if (soak::descriptors() != descriptorsBefore)
            fault += " a descriptor was left open";
        if (!fault.empty())
            report.faults.push_back(c.name + " (stop " + std::to_string(i + 1) + "): " + fault);
        if ((i + 1) % 50 == 0)
            say(std::to_string(i + 1) + " stops, " + std::to_string(report.partial) + " cut short, " +
                std::to_string(report.faults.size()) + " faults");
    }
    report.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return report;
}

}  // namespace foldrune::test
