#include <QApplication>
#include <QIcon>

#include "app/MainWindow.h"
#include "catalogue/ListFile.h"
#include "shell/qt/MessageBoxPrompter.h"
#include "util/DataFolder.h"
#include "util/InstanceLock.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Foldrune"));
    QApplication::setApplicationName(QStringLiteral("Foldrune"));
    // Outside a desktop session no icon theme is named; use an installed one.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor")) {
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }

    // One running copy per data folder; a second start says so and touches nothing.
    const foldrune::InstanceLock lock = foldrune::takeInstanceLock(foldrune::dataFolder());
    if (lock.heldElsewhere()) {
        foldrune::MessageBoxPrompter(nullptr).error(foldrune::kAlreadyRunning);
        return 1;
    }
    foldrune::removeStaleListTemporaries(foldrune::listFilePath());

    foldrune::MainWindow window;
    window.load();
    window.showMaximized();
    return QApplication::exec();
}
