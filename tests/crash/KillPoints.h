// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ChildRun.h"

// Kill points spread over a scenario's run: the scenario is run once whole to learn how long it
// takes, then once per kill point with SIGKILL sent at a random moment of its own slice of that
// time, each from a fresh fixture, and the invariants are checked after every run.
namespace foldrune::crash {

struct KillScenario {
    std::string name;
    // Builds a fresh fixture; answers the driver's arguments.
    std::function<std::vector<std::string>()> prepare;
    // Checks the invariants after a run, killed or not (with gtest assertions).
    std::function<void(const ChildRun&)> check;
};

struct KillTally {
    int runs = 0;
    int killed = 0;  // ended by the kill
    double wholeRun = 0;
};

// The number of kill points per scenario: FOLDRUNE_CRASH_KILLS, 12 when unset.
int killCount();

// Runs the scenario whole, then at killCount() kill points. The seed is FOLDRUNE_CRASH_SEED when
// set, else random; it is printed with the scenario's name so that a failure can be replayed.
// Stops at the first kill point whose check fails.
KillTally runKillPoints(const KillScenario& scenario);

}  // namespace foldrune::crash
