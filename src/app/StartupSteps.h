// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace foldrune {

class StatsRunner;

// The steps of start-up that run other subsystems' commands, each in one place.
namespace startup {

// Sets gOSName.
void computeSystemName();
// Counts the subfolders one level down, then the files one level down, for every folder; then
// runs then (when given).
void runLowerLevelCounts(StatsRunner& stats, std::function<void()> then = {});

}  // namespace startup
}  // namespace foldrune
