#pragma once

namespace foldrune {

class MainWindow;

// The steps of start-up that run other subsystems' commands, each in one place.
namespace startup {

// Sets gOSName.
void computeSystemName();
// Counts the subfolders one level down, then the files one level down, for every folder.
void runLowerLevelCounts(MainWindow& window);

}  // namespace startup
}  // namespace foldrune
