// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicate search on a generated tree with planted copies, first search (no hash cache) and
// second search (hash cache), beside jdupes and rdfind on the same tree in the same run.
//
//   foldrune_bench_duplicates [TREE] [--repeat N] [--keep] [--cold]
//
// TREE (default /tmp/foldrune-duplicates-bench) is made when missing and removed at the end unless
// --keep is given. Every measurement runs once untimed to warm the caches, then N times (3 by
// default), interleaved; the table shows median seconds and the ratios of medians. --cold adds
// first searches and jdupes with the tree's contents dropped from the page cache before each run,
// which tells whether hashing on two threads helps when the disk is read.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "FindTiming.h"
#include "duplicates/DuplicateSearch.h"

extern char** environ;

using namespace foldrune;
using bench::Clock;
using bench::secondsSince;

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// Bytes of one content: a fast generator seeded by the content's number; `flip` changes one
// byte in the middle (same size, same first and last blocks).
void writeContent(const std::string& path, std::uint64_t size, std::uint64_t content, bool flip) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::vector<std::uint64_t> block(kMiB / 8);
    std::uint64_t state = content * 0x9E3779B97F4A7C15ull + 1;
    std::uint64_t written = 0;
    while (written < size) {
        for (auto& w : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            w = state;
        }
        const std::uint64_t n = std::min<std::uint64_t>(size - written, kMiB);
        if (flip && written <= size / 2 && size / 2 < written + n)
            reinterpret_cast<unsigned char*>(block.data())[size / 2 - written] ^= 0xff;
        if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) {
            std::perror(path.c_str());
            std::exit(1);
        }
        written += n;
    }
    ::close(fd);
}

struct TreeFacts {
    std::uint64_t files = 0, bytes = 0, plantedGroups = 0;
};

// The tree: many small files (bytes to 64 KiB), fewer medium ones (to 8 MiB) and a few large
// ones (100 to 300 MiB). About a third of the contents get copies elsewhere in the tree; sizes are
// drawn from few values so many files share a size, and some same-size files differ only in the
// middle. About 2.5 GB in all.
TreeFacts makeTree(const std::string& root) {
    std::mt19937_64 random(42);
    TreeFacts facts;
    std::uint64_t content = 0;
    auto place = [&](std::uint64_t size, std::uint64_t id, bool flip) {
        const std::string path = root + "/d" + std::to_string(random() % 40) + "/s" +
                                 std::to_string(random() % 25) + "/f" + std::to_string(facts.files) + ".bin";
        writeContent(path, size, id, flip);
        ++facts.files;
        facts.bytes += size;
    };
    auto plant = [&](std::uint64_t count, const std::function<std::uint64_t()>& size) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t s = size();
            const std::uint64_t id = ++content;
            place(s, id, false);
            const std::uint64_t roll = random() % 6;
            if (roll < 2) {  // copies
                for (std::uint64_t c = 0; c <= roll; ++c)
                    place(s, id, false);
                ++facts.plantedGroups;
            } else if (roll == 2) {  // same size, same edges, different middle
                place(s, id, true);
            }
        }
    };
    plant(20000, [&] { return 1 + (random() % 64) * (random() % 512 + 1); });
    plant(150, [&] { return (1 + random() % 127) * 65536; });
    // Large files, chosen so the total stays under 3 GB: a pair of copies of 300 MiB, two of
    // 200 MiB that differ in the middle, and two different files of 100 MiB.
    writeContent(root + "/large/a.bin", 300 * kMiB, ++content, false);
    writeContent(root + "/large/copy/a.bin", 300 * kMiB, content, false);
    writeContent(root + "/large/b.bin", 200 * kMiB, ++content, false);
    writeContent(root + "/large/b-middle.bin", 200 * kMiB, content, true);
    writeContent(root + "/large/c.bin", 100 * kMiB, ++content, false);
    writeContent(root + "/large/d.bin", 100 * kMiB, ++content, false);
    facts.files += 6;
    facts.bytes += 1200 * kMiB;
    facts.plantedGroups += 1;
    return facts;
}

// Runs a program (argument list, no shell) with its output thrown away; seconds, -1 when it could
// not be started or failed.
double timeProgram(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double s = secondsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

// Whether an executable of this name is in one of PATH's folders.
bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', from), folders.size());
        const std::string candidate = folders.substr(from, end - from) + "/" + program;
        if (end > from && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        from = end + 1;
    }
    return false;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

struct Row {
    std::string name;
    std::function<double()> run;
    std::vector<double> times;
    bool cold = false;  // the tree's file contents are dropped from the page cache before each run
};

// Drops the tree's file contents from the page cache (only those files, not the machine's cache).
void evictTree(const std::string& tree) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
        if (!entry.is_regular_file())
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

double runRow(Row& r, const std::string& tree) {
    if (r.cold)
        evictTree(tree);
    return r.run();
}

}  // namespace

int main(int argc, char** argv) {
    std::string tree = "/tmp/foldrune-duplicates-bench";
    int repeat = 3;
    bool keep = false;
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "--keep")
            keep = true;
        else if (a == "--cold")
            cold = true;
        else
            tree = a;
    }
    const bool made = !std::filesystem::exists(tree);
    if (made) {
        const auto start = Clock::now();
        const TreeFacts facts = makeTree(tree);
        std::printf("made %s: %llu files, %.2f GB, %llu groups of copies planted, in %.1f s\n", tree.c_str(),
                    static_cast<unsigned long long>(facts.files), static_cast<double>(facts.bytes) / 1e9,
                    static_cast<unsigned long long>(facts.plantedGroups), secondsSince(start));
    }
    const std::string work = tree + ".work";
    std::filesystem::create_directories(work);
    const std::string cache = work + "/duplicates.cache";

    std::size_t groups = 0;
    std::uint64_t secondRead = 0;
    auto ours = [&](bool withCache, unsigned threads) {
        if (!withCache)
            std::filesystem::remove(cache);
        std::atomic<bool> stop{false};
        NullProgress progress;
        const auto start = Clock::now();
        const DuplicateSearchResult r = findDuplicates({tree}, {cache, threads}, stop, progress);
        const double s = secondsSince(start);
        groups = r.groups.size();
        if (withCache)
            secondRead = r.bytesRead;
        return s;
    };
    std::vector<Row> rows = {
        {"foldrune, first search (2 threads)", [&] { return ours(false, 2); }, {}},
        {"foldrune, first search (1 thread)", [&] { return ours(false, 1); }, {}},
        {"foldrune, second search (hash cache)", [&] { return ours(true, 2); }, {}},
    };
    if (onPath("jdupes"))
        rows.push_back({"jdupes -r -q", [&] { return timeProgram({"jdupes", "-r", "-q", tree}); }, {}});
    else
        std::printf("jdupes not installed: skipped (apt-get install jdupes)\n");
    if (onPath("rdfind"))
        rows.push_back({"rdfind -dryrun true",
                        [&] {
                            return timeProgram(
                                {"rdfind", "-dryrun", "true", "-outputname", work + "/results.txt", tree});
                        },
                        {}});
    else
        std::printf("rdfind not installed: skipped (apt-get install rdfind)\n");

    if (cold) {
        rows.push_back(
            {"cold: foldrune, first search (2 threads)", [&] { return ours(false, 2); }, {}, true});
        rows.push_back({"cold: foldrune, first search (1 thread)", [&] { return ours(false, 1); }, {}, true});
        if (onPath("jdupes"))
            rows.push_back({"cold: jdupes -r -q",
                            [&] {
                                return timeProgram({"jdupes", "-r", "-q", tree});
                            },
                            {},
                            true});
    }
    for (Row& r : rows)
        runRow(r, tree);  // warm the caches
    for (int i = 0; i < repeat; ++i) {
        for (Row& r : rows)
            r.times.push_back(runRow(r, tree));
    }

    double fastestPeer = -1;
    for (const Row& r : rows) {
        if (!r.cold && (r.name.starts_with("jdupes") || r.name.starts_with("rdfind"))) {
            const double m = median(r.times);
            if (m > 0 && (fastestPeer < 0 || m < fastestPeer))
                fastestPeer = m;
        }
    }
    const double first = median(rows[0].times);
    std::printf("\n| %-38s | median s | / first search | / fastest peer |\n", "search");
    std::printf("|%s|----------|----------------|----------------|\n", std::string(40, '-').c_str());
    for (const Row& r : rows) {
        const double m = median(r.times);
        std::printf("| %-38s | %8.3f | %14.2f | %14s |\n", r.name.c_str(), m, m / first,
                    fastestPeer > 0 ? std::to_string(m / fastestPeer).substr(0, 5).c_str() : "-");
    }
    std::printf("\ngroups found: %zu; bytes read by the second search: %llu\n", groups,
                static_cast<unsigned long long>(secondRead));
    const double second = median(rows[2].times);
    std::printf("first search vs fastest peer: %.2f (target <= 1); first / second: %.1f (target >= 5)\n",
                fastestPeer > 0 ? first / fastestPeer : -1.0, first / second);

    std::filesystem::remove_all(work);
    if (made && !keep)
        std::filesystem::remove_all(tree);
    return 0;
}
