#pragma once

#include <string>

namespace foldrune {

class Catalogue;
class MainWindow;

// The steps of start-up and shutdown that belong to other subsystems, each in one place.
namespace startup {

// The full path of the list file in the data folder.
std::string listFilePath();
// Appends the list file's rows to the catalogue; false when an existing list file could not be read.
bool loadCatalogue(Catalogue& catalogue, const std::string& path);
// Replaces the list file by the catalogue's rows; false when it could not be written.
bool saveCatalogue(const Catalogue& catalogue, const std::string& path);
// Sets gOSName.
void computeSystemName();
// Counts the subfolders one level down, then the files one level down, for every folder.
void runLowerLevelCounts(MainWindow& window);

}  // namespace startup
}  // namespace foldrune
