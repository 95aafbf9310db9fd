// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartupSteps.h"

#include "shell/SystemName.h"
#include "stats/StatsCommands.h"
#include "stats/ui/StatsRunner.h"

namespace foldrune::startup {

void computeSystemName() {
    gOSName = GetOSName();
}

void runLowerLevelCounts(StatsRunner& stats, std::function<void()> then) {
    // Exactly as if the user had chosen the two commands: subfolders first, then files.
    const StatsCommand* folders = findStatsCommand(statsCommands(), "menu全部目录统计下层子目录数");
    const StatsCommand* files = findStatsCommand(statsCommands(), "menu全部目录统计下层文件数");
    stats.run(*folders, [&stats, files, then = std::move(then)] { stats.run(*files, then); });
}

}  // namespace foldrune::startup
