// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

#include "base/Progress.h"

namespace foldrune::stats {

// What the walks take from their caller besides the folder: the stop flag they test at their fixed
// points, the sink for their status texts, and the counter that paces those points in the file
// loops. One context may serve several walks in a row (a command's rows); the counter then runs on
// from one walk to the next, as a process-wide counter would.
struct WalkContext {
    const std::atomic<bool>& stop;
    ProgressSink& progress;
    std::int32_t yieldCount = 0;
    // Folders of a size walk whose listings could not be read (permissions, read errors).
    std::uint32_t unreadableFolders = 0;
    // Entries the catalogue's exclusion rules left out of the walks.
    std::atomic<std::uint64_t> leftOut{0};
};

// Adds n to a 32-bit total unless the sum would overflow; then the total keeps its value.
inline void addCount(std::int32_t& total, std::int64_t n) {
    std::int32_t sum = 0;
    if (n >= INT32_MIN && n <= INT32_MAX &&
        !__builtin_add_overflow(total, static_cast<std::int32_t>(n), &sum)) {
        total = sum;
    }
}

}  // namespace foldrune::stats
