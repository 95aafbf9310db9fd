// SPDX-License-Identifier: GPL-3.0-or-later
#include "KillPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace foldrune::crash {

namespace {

std::uint64_t seedOf() {
    if (const char* given = std::getenv("FOLDRUNE_CRASH_SEED"); given && *given)
        return std::strtoull(given, nullptr, 10);
    // Two 32-bit draws fill the upper and lower halves of the seed.
    return std::random_device{}() * 4294967296ull + std::random_device{}();
}

}  // namespace

int killCount() {
    const char* given = std::getenv("FOLDRUNE_CRASH_KILLS");
    // Text that is no number gives 0 from atoi, so it falls back to 12 just as zero and negative
    // counts do.
    const int n = given ? std::atoi(given) : 0;
    return n > 0 ? n : 12;
}

KillTally runKillPoints(const KillScenario& scenario) {
    KillTally tally;
    const std::uint64_t seed = seedOf();
    std::printf("[crash] %s: seed %llu (replay with FOLDRUNE_CRASH_SEED=%llu)\n", scenario.name.c_str(),
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> within(0.0, 1.0);

    {
        SCOPED_TRACE(scenario.name + ", whole run");
        const ChildRun whole = runDriver(scenario.prepare());
        EXPECT_TRUE(whole.started);
        EXPECT_EQ(whole.exitCode, 0) << whole.output;
        scenario.check(whole);
        tally.wholeRun = whole.seconds;
        ++tally.runs;
        // HasFailure covers the whole current test, so a failure from before this call also ends
        // the scenario here. Without a good whole run there is no usable time to spread the kills
        // over.
        if (::testing::Test::HasFailure())
            return tally;
    }
    const int kills = killCount();
    // The span the kill points spread over; a later run that ends before its kill shortens it,
    // so that the points keep landing inside the work on a machine whose speed varies.
    double span = 0.9 * tally.wholeRun;
    for (int k = 0; k < kills; ++k) {
        // Each k draws from its own slice. With a whole run of 2 s and 12 kills, span is 1.8 and k
        // = 3 covers 0.45 to 0.6 s; a draw of 0.5 gives 0.525 s. The seed repeats the draws, but
        // the times still scale with the measured span.
        const double at = span * (k + within(random)) / kills;
        SCOPED_TRACE(scenario.name + ", kill point " + std::to_string(k) + " at " + std::to_string(at) +
                     " s of " + std::to_string(tally.wholeRun) + " s, seed " + std::to_string(seed));
        const ChildRun run = runDriver(scenario.prepare(), at);
        EXPECT_TRUE(run.started);
        scenario.check(run);
        ++tally.runs;
        tally.killed += run.killed;
        // The span only shrinks: a run that finishes by itself in 1.5 s brings 1.8 down to 1.35
        // for the kill points still to come.
        if (!run.killed && run.exitCode == 0)
            span = std::min(span, 0.9 * run.seconds);
        if (::testing::Test::HasFailure())
            break;
    }
    std::printf("[crash] %s: %d runs, %d ended by SIGKILL, whole run %.3f s\n", scenario.name.c_str(),
                tally.runs, tally.killed, tally.wholeRun);
    return tally;
}

}  // namespace foldrune::crash
