// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of reaching each item from the folder it was scanned under (one level at a time, no link
// followed) on the move and on the delete to the trash. One run times one action on a fresh tree:
// a move of --files small files into another folder of the same disk, or a delete of --files files
// to the trash (a trash of its own under WORKFOLDER). The same source builds against a tree where
// actions still go by path, so reach_compare.sh can time both builds alternately on the same disk
// and report the ratio.
//
//   foldrune_bench_reach WORKFOLDER move|delete [--files N]
//
// Prints the seconds the action took. Files are spread over folders three levels below the root,
// 100 to a folder, as a scan of a tree lists them.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "copymove/MoveRun.h"
#include "filelist/ListCommands.h"
#if __has_include("util/fs/ItemFolders.h")
#include "fs/ItemFolders.h"
#define FOLDRUNE_REACH_BENEATH 1
#endif

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPerFolder = 100;

std::vector<std::string> makeTree(const std::string& root, int files) {
    stdfs::remove_all(root);
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(files));
    std::string folder;
    for (int i = 0; i < files; ++i) {
        const int f = i / kPerFolder;
        if (i % kPerFolder == 0) {
            folder = root + "/p" + std::to_string(f / 100) + "/q" + std::to_string(f % 100) + "/s";
            stdfs::create_directories(folder);
        }
        paths.push_back(folder + "/file" + std::to_string(i) + ".txt");
        const int fd = ::open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, "x", 1) != 1) {
            std::perror(paths.back().c_str());
            std::exit(1);
        }
        ::close(fd);
    }
    ::sync();
    return paths;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WORKFOLDER move|delete [--files N]\n", argv[0]);
        return 2;
    }
    const std::string work = stdfs::absolute(argv[1]).string();
    const std::string action = argv[2];
    int files = action == "move" ? 2000 : 100000;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--files")
            files = std::atoi(argv[i + 1]);
    }
    // The trash of this run, never the user's.
    const std::string data = work + "/data";
    stdfs::remove_all(data);
    stdfs::create_directories(data);
    ::setenv("HOME", work.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);

    const std::string root = work + "/tree";
    const std::vector<std::string> paths = makeTree(root, files);
    const std::atomic<bool> stop{false};
    std::size_t done = 0;
    const auto start = Clock::now();
    if (action == "move") {
        const std::string destination = work + "/dst/";
        stdfs::remove_all(destination);
        stdfs::create_directories(destination);
        foldrune::MoveRequest request{paths, destination, foldrune::SameNamePolicy::Overwrite, true};
#ifdef FOLDRUNE_REACH_BENEATH
        request.roots = {foldrune::fs::ScanRoot::of(root)};
#endif
        done = foldrune::runMove(request, stop).removed;
    } else {
#ifdef FOLDRUNE_REACH_BENEATH
        done = paths.size() -
               foldrune::deleteFilesToTrash(paths, {foldrune::fs::ScanRoot::of(root)}, stop).count;
#else
        done = paths.size() - foldrune::deleteFilesToTrash(paths, stop).count;
#endif
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (done != paths.size()) {
        std::fprintf(stderr, "%zu of %zu done\n", done, paths.size());
        return 1;
    }
    std::printf("%.4f\n", seconds);
    stdfs::remove_all(data);
    stdfs::remove_all(work + "/dst");
    stdfs::remove_all(root);
    return 0;
}
