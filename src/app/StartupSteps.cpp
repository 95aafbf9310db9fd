#include "app/StartupSteps.h"

#include "app/MainWindow.h"

namespace foldrune::startup {

std::string listFilePath() { return {}; }

void loadCatalogue(Catalogue&, const std::string&) {}

bool saveCatalogue(const Catalogue&, const std::string&) { return true; }

void computeSystemName() {}

void runLowerLevelCounts(MainWindow&) {}

}  // namespace foldrune::startup
