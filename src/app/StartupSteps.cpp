#include "app/StartupSteps.h"

#include "app/MainWindow.h"
#include "app/StatsRunner.h"
#include "stats/StatsCommands.h"

namespace foldrune::startup {

void computeSystemName() {
    // gOSName is computed here, once, when the about box and the special-folder commands that
    // read it are built.
}

void runLowerLevelCounts(MainWindow& window) {
    // Exactly as if the user had chosen the two commands: subfolders first, then files.
    const StatsCommand* folders = findStatsCommand("menu全部目录统计下层子目录数");
    const StatsCommand* files = findStatsCommand("menu全部目录统计下层文件数");
    window.stats().run(*folders, [&window, files] { window.stats().run(*files); });
}

}  // namespace foldrune::startup
