// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>

#include "app/MainWindow.h"
#include "base/Heap.h"
#include "base/StopFlag.h"
#include "catalogue/ListFile.h"
#include "context/AppContext.h"
#include "copymove/DestinationHistory.h"
#include "filelist/FileTypes.h"
#include "filelist/IconCache.h"
#include "fs/AtomicFile.h"
#include "shell/CommandLine.h"
#include "shell/DataFolder.h"
#include "shell/InstanceLock.h"
#include "shell/SettingsStore.h"
#include "shell/qt/MessageBoxPrompter.h"
#include "shell/qt/QtClipboard.h"
#include "shell/qt/QtDesktop.h"
#include "shell/qt/QtFolderPicker.h"
#include "shell/qt/Translations.h"
#include "text/Translate.h"

namespace {

// --help, --version and a wrong option: printed in the interface's language without a window, so
// without a display too.
int answerCommandLine(const foldrune::CommandLine& line, int argc, char** argv) {
    using foldrune::CommandLine;
    // A core application is enough for the translations and needs no display.
    QCoreApplication core(argc, argv);
    foldrune::installTranslations(core);
    switch (line.action) {
        case CommandLine::Action::Help:
            std::fputs(foldrune::usageText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(foldrune::versionText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Wrong:
            std::fputs(foldrune::wrongOptionText(line.wrong).c_str(), stderr);
            // A wrong option exits with 2, which a script can tell from the 1 of a second start.
            return 2;
        // main handles Run itself and never passes it here; the case keeps the switch complete.
        case CommandLine::Action::Run:
            break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace foldrune;
    // Skips the program name: argc 3 gives two arguments. With argc 0, min keeps the start at
    // argv, so the range is empty instead of running backwards.
    const CommandLine line =
        parseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), currentFolder());
    if (line.action != CommandLine::Action::Run)
        return answerCommandLine(line, argc, argv);

    // Has to come before QApplication, which may start threads.
    fixHeapThresholds();
    QApplication app(argc, argv);
    const QString language = installTranslations(app);
    QApplication::setOrganizationName(QStringLiteral("Foldrune"));
    QApplication::setApplicationName(QStringLiteral("Foldrune"));
    // Chosen once, before any window or walk reads them.
    chooseIconTheme();
    // The language that installTranslations chose also decides the file types' names, so these
    // match the rest of the interface.
    if (language == QLatin1String("en"))
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // the file types' names
    else
        useChineseTypeNames();

    // Created before the lock is taken, because a refused start needs it to show its message.
    MessageBoxPrompter prompter;
    // One running copy per data folder; a second start says so and touches nothing. The lock
    // lives as long as the process.
    const InstanceLock lock = takeInstanceLock(dataFolder());
    if (lock.heldElsewhere()) {
        prompter.error(translated("foldrune::Program", kAlreadyRunning));
        return 1;
    }
    // Clean-up waits until the lock is held; done earlier, it could delete temporaries that
    // another running copy is still writing.
    removeStaleListTemporaries(listFilePath());
    removeStaleTemporaries(historyFilePath());
    removeStaleSettingsTemporaries();

    // Locals are destroyed in reverse order, so the window goes first, then the context, then
    // these services. Keep them declared above the context that is given them.
    QtFolderPicker picker;
    QtDesktopOpener desktop;
    QtClipboard clipboard;
    const std::unique_ptr<SettingsStore> settings = userSettings();
    // The exit callback uses _exit, which ends the process at once: no destructors or atexit
    // handlers run and buffered stdio output is not flushed. Anything that must be kept has to be
    // written before it is called.
    AppContext context(
        AppServices{prompter, picker, desktop, clipboard, *settings, [] { ::_exit(0); }, gStop});

    MainWindow window(context);
    window.load(line.folders);
    window.showMaximized();
    return QApplication::exec();
}
