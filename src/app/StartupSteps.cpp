#include "app/StartupSteps.h"

#include "app/MainWindow.h"
#include "catalogue/ListFile.h"
#include "util/DataFolder.h"

namespace foldrune::startup {

std::string listFilePath() { return foldrune::listFilePath(); }

void loadCatalogue(Catalogue& catalogue, const std::string& path) { 从文件载入文件夹列表(catalogue, path); }

bool saveCatalogue(const Catalogue& catalogue, const std::string& path) {
    return 保存文件夹列表到文件(catalogue, path).saved;
}

void computeSystemName() {
    // gOSName is computed here, once, when the about box and the special-folder commands that
    // read it are built.
}

void runLowerLevelCounts(MainWindow&) {
    // The two lower-level counts for every folder run here, once the statistics commands exist.
}

}  // namespace foldrune::startup
