// SPDX-License-Identifier: GPL-3.0-or-later
// A second process for the size-history tests: opens the database given and writes batches of
// records in a loop, one transaction a batch, until it is killed. Batch n holds one record for each
// of the folders /f/0 to /f/<kFolders - 1>, every one of them with bytes and time n. It says "open"
// once the database is open and before the first batch.
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "history/SizeHistory.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    QCoreApplication app(argc, argv);
    constexpr int kFolders = 40;
    foldrune::HistoryOpenResult opened;
    const std::unique_ptr<foldrune::SizeHistory> history = foldrune::SizeHistory::open(argv[1], opened);
    if (!history)
        return 1;
    std::puts("open");
    std::fflush(stdout);
    for (std::int64_t n = 0;; ++n) {
        std::vector<foldrune::SizeRecord> batch;
        for (int f = 0; f < kFolders; ++f)
            batch.push_back({"/f/" + std::to_string(f), n, n});
        if (!history->record(batch))
            return 1;
    }
}
