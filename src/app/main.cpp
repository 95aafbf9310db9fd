#include <unistd.h>

#include <QApplication>

#include "app/MainWindow.h"
#include "catalogue/ListFile.h"
#include "context/AppContext.h"
#include "copymove/DestinationHistory.h"
#include "filelist/FileTypes.h"
#include "filelist/IconCache.h"
#include "shell/qt/MessageBoxPrompter.h"
#include "shell/qt/QtClipboard.h"
#include "shell/qt/QtDesktop.h"
#include "shell/qt/QtFolderPicker.h"
#include "shell/qt/Translations.h"
#include "util/AtomicFile.h"
#include "util/DataFolder.h"
#include "util/InstanceLock.h"
#include "util/SettingsStore.h"
#include "util/StopFlag.h"

int main(int argc, char** argv) {
    using namespace foldrune;
    QApplication app(argc, argv);
    installQtTranslations(app);
    QApplication::setOrganizationName(QStringLiteral("Foldrune"));
    QApplication::setApplicationName(QStringLiteral("Foldrune"));
    // Chosen once, before any window or walk reads them.
    chooseIconTheme();
    useChineseTypeNames();

    MessageBoxPrompter prompter;
    // One running copy per data folder; a second start says so and touches nothing. The lock
    // lives as long as the process.
    const InstanceLock lock = takeInstanceLock(dataFolder());
    if (lock.heldElsewhere()) {
        prompter.error(kAlreadyRunning);
        return 1;
    }
    removeStaleListTemporaries(listFilePath());
    removeStaleTemporaries(historyFilePath());
    removeStaleSettingsTemporaries();

    QtFolderPicker picker;
    QtDesktopOpener desktop;
    QtClipboard clipboard;
    const std::unique_ptr<SettingsStore> settings = userSettings();
    AppContext context(
        AppServices{prompter, picker, desktop, clipboard, *settings, [] { ::_exit(0); }, gStop});

    MainWindow window(context);
    window.load();
    window.showMaximized();
    return QApplication::exec();
}
