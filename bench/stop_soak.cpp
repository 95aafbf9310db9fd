// SPDX-License-Identifier: GPL-3.0-or-later
// foldrune_stop_soak [--tree DIR | --files N] [--stops N] [--seed S] [--move-files M] [--work DIR]
// Starts each long command (the ten catalogue statistics, the five of the all-subfolders window,
// both subfolder walks, the file scan, a move run) on a worker thread and raises the stop flag at
// a random moment, over and over, checking the designed partial results after each stop (see
// StopSoak.h). Build it with the sanitizers (the `soak` preset) so a fault shows as a report, not
// as luck. Without --tree, a tree of N generated files (default 200,000) is made in the work folder
// and removed at the end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "StopSoak.h"
#include "TreeGenerator.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: foldrune_stop_soak [--tree DIR | --files N] [--stops N] [--seed S] [--move-files M] "
                 "[--work DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    foldrune::test::SoakOptions options;
    std::string work = "/tmp";
    unsigned long long files = 200000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--tree") {
            options.tree = value;
        } else if (option == "--work") {
            work = value;
        } else {
            char* end = nullptr;
            const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
            if (!end || *end)
                return usage();
            if (option == "--files")
                files = n;
            else if (option == "--stops")
                options.stops = static_cast<int>(n);
            else if (option == "--seed")
                options.seed = n;
            else if (option == "--move-files")
                options.moveFiles = static_cast<int>(n);
            else
                return usage();
        }
    }
    if (argc % 2 == 0)
        return usage();

    std::string pattern = work + "/foldrune-soak-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string area = pattern;
    if (options.tree.empty()) {
        options.tree = area + "/tree";
        foldrune::test::TreeStats stats;
        std::string error;
        if (!foldrune::test::TreeGenerator(files, options.seed).make(options.tree, stats, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf(
            "tree: %llu files, %llu folders, %llu links\n", static_cast<unsigned long long>(stats.files),
            static_cast<unsigned long long>(stats.folders), static_cast<unsigned long long>(stats.links));
    }
    options.moveArea = area + "/move";
    ::mkdir(options.moveArea.c_str(), 0755);
    options.log = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };

    const foldrune::test::SoakReport report = foldrune::test::runStopSoak(options);
    std::printf(
        "stops: %d (%d cut a command short), longest time from a stop to the end of the work: %.1f ms "
        "(%s), %.1f s in all\n",
        report.stops, report.partial, report.longestStopMs, report.slowestStop.c_str(), report.seconds);
    for (const std::string& fault : report.faults)
        std::printf("FAULT: %s\n", fault.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(area, ignored);
    std::printf("%s\n", report.faults.empty() ? "no faults" : "faults found");
    return report.faults.empty() ? 0 : 1;
}
