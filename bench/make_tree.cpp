// SPDX-License-Identifier: GPL-3.0-or-later
// foldrune_make_tree OUT_DIR --files N [--seed S] [--max-depth D]
// Creates a generated folder tree for the benchmarks (see TreeGenerator.h). The same arguments
// always give the same tree. OUT_DIR must not exist yet, or be empty.
#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TreeGenerator.h"

namespace {

// Returns 2 so that main can pass it straight on as the exit status, apart from the 1 used when
// the folder is refused or making the tree fails.
int usage() {
    std::fprintf(stderr, "usage: foldrune_make_tree OUT_DIR --files N [--seed S] [--max-depth D]\n");
    return 2;
}

// A path that can't be opened passes only when errno is ENOENT; a regular file or an unreadable
// folder counts as occupied, so main refuses it.
bool isEmptyOrMissing(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return errno == ENOENT;
    int entries = 0;
    // Each name other than "." and ".." adds 1, as readdir may return those two even for an empty
    // folder.
    while (dirent* e = ::readdir(dir))
        entries += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
    ::closedir(dir);
    return entries == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    std::string out = argv[1];
    unsigned long long files = 0, seed = 1;
    int maxDepth = 40;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        char* end = nullptr;
        unsigned long long value = std::strtoull(argv[i + 1], &end, 10);
        // Rejects trailing characters, so "10k" stops at the "k" and leads to the usage text
        // instead of being read as 10.
        if (!end || *end)
            return usage();
        if (option == "--files") {
            files = value;
        } else if (option == "--seed") {
            seed = value;
        } else if (option == "--max-depth") {
            maxDepth = static_cast<int>(value);
        } else {
            return usage();
        }
    }
    // Zero also stands for a missing --files. Complete pairs after OUT_DIR keep argc even: "OUT
    // --files 10" gives 4, while a dangling "--seed" gives 5, which the loop above would silently
    // pass over.
    if (files == 0 || (argc % 2) != 0)
        return usage();
    if (!isEmptyOrMissing(out)) {
        std::fprintf(stderr, "%s exists and is not empty\n", out.c_str());
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    foldrune::test::TreeStats stats;
    std::string error;
    if (!foldrune::test::TreeGenerator(files, seed, maxDepth).make(out, stats, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %llu files, %llu folders, %llu links (seed %llu) in %.1f s\n", out.c_str(),
                static_cast<unsigned long long>(stats.files), static_cast<unsigned long long>(stats.folders),
                static_cast<unsigned long long>(stats.links), seed, seconds);
    return 0;
}
