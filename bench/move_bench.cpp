// SPDX-License-Identifier: GPL-3.0-or-later
// The move against mv, in the same run on the same files: 2,000 small files and one large file,
// within one file system (a folder of the disk) and across two (the disk to a tmpfs this program
// mounts in a mount namespace of its own). Every measurement runs once untimed, then --repeat
// times interleaved with mv; the table shows the median seconds and the ratio ours / mv.
//
//   foldrune_bench_move WORKFOLDER [--files 2000] [--big-mib 2048] [--repeat 5]
//
// WORKFOLDER must be on a disk file system with room for the large file twice. Run as root (the
// tmpfs mount); without it only the rows within one file system are measured.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "copymove/MoveRun.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace stdfs = std::filesystem;

struct Options {
    std::string work;
    int files = 2000;
    long long bigMib = 2048;
    int repeat = 5;
};

void writeFile(const std::string& path, std::size_t size, char fill) {
    static std::string block(1 << 20, 'x');
    std::fill(block.begin(), block.end(), fill);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min(size - done, block.size());
        if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) {
            std::perror(path.c_str());
            std::exit(1);
        }
        done += n;
    }
    ::close(fd);
}

// The files of one scenario, made fresh in source before each timed move.
struct Scenario {
    const char* name;
    bool big;
    bool otherFileSystem;
};

std::vector<std::string> makeSources(const Options& o, const std::string& source, bool big) {
    stdfs::remove_all(source);
    stdfs::create_directories(source);
    std::vector<std::string> paths;
    if (big) {
        paths.push_back(source + "/big.bin");
        writeFile(paths.back(), static_cast<std::size_t>(o.bigMib) << 20, 'b');
    } else {
        for (int i = 0; i < o.files; ++i) {
            paths.push_back(source + "/file" + std::to_string(i) + ".txt");
            writeFile(paths.back(), 200 + static_cast<std::size_t>(i % 4000), 's');
        }
    }
    ::sync();
    return paths;
}

double timeOurs(const std::vector<std::string>& sources, const std::string& destination) {
    const std::atomic<bool> stop{false};
    const auto start = Clock::now();
    const foldrune::MoveSummary s = foldrune::runMove(
        foldrune::MoveRequest{sources, destination + "/", foldrune::SameNamePolicy::Overwrite, true}, stop);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (s.removed != sources.size()) {
        std::fprintf(stderr, "our move moved %zu of %zu\n", s.removed, sources.size());
        std::exit(1);
    }
    return seconds;
}

double timeMv(const std::vector<std::string>& sources, const std::string& destination) {
    std::vector<std::string> args{"mv", "-t", destination, "--"};
    args.insert(args.end(), sources.begin(), sources.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp("mv", argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "mv failed\n");
        std::exit(1);
    }
    return seconds;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

Options parse(int argc, char** argv) {
    Options o;
    if (argc < 2) {
        std::fputs("usage: foldrune_bench_move WORKFOLDER [--files N] [--big-mib N] [--repeat N]\n", stderr);
        std::exit(2);
    }
    o.work = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--files")
            o.files = std::atoi(argv[i + 1]);
        else if (flag == "--big-mib")
            o.bigMib = std::atoll(argv[i + 1]);
        else if (flag == "--repeat")
            o.repeat = std::atoi(argv[i + 1]);
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const std::string source = o.work + "/src";
    const std::string same = o.work + "/dst";
    const std::string other = o.work + "/tmpfs";
    stdfs::create_directories(other);
    const bool mounted = ::unshare(CLONE_NEWNS) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         ::mount("tmpfs", other.c_str(), "tmpfs", 0, "size=90%") == 0;
    if (!mounted)
        std::fputs("no tmpfs could be mounted: the rows across file systems are left out\n", stderr);

    const Scenario scenarios[] = {
        {"2,000 small files, one file system", false, false},
        {"one large file, one file system", true, false},
        {"2,000 small files, disk to tmpfs", false, true},
        {"one large file, disk to tmpfs", true, true},
    };
    std::printf("| move | ours (s) | mv (s) | ours / mv |\n|---|---|---|---|\n");
    for (const Scenario& s : scenarios) {
        if (s.otherFileSystem && !mounted)
            continue;
        const std::string destination = s.otherFileSystem ? other + "/dst" : same;
        std::vector<double> ours, mv;
        for (int run = 0; run <= o.repeat; ++run) {
            for (int tool = 0; tool < 2; ++tool) {
                stdfs::remove_all(destination);
                stdfs::create_directories(destination);
                const std::vector<std::string> sources = makeSources(o, source, s.big);
                const double t = tool == 0 ? timeOurs(sources, destination) : timeMv(sources, destination);
                if (run > 0)  // the first run of each warms the caches
                    (tool == 0 ? ours : mv).push_back(t);
            }
        }
        stdfs::remove_all(destination);
        const double a = median(ours), b = median(mv);
        std::printf("| %s | %.3f | %.3f | %.2f |\n", s.name, a, b, a / b);
        std::fflush(stdout);
    }
    stdfs::remove_all(source);
    return 0;
}
