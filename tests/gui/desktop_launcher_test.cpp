// SPDX-License-Identifier: GPL-3.0-or-later
// The tools menu's launcher command on the running user's desktop folder.
#include <sys/stat.h>
#include <QAction>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"

using namespace foldrune;

// Points the user's desktop folder at a directory whose name holds a Chinese character and a
// space, runs the menu command twice through a real main window, and reads back the launcher file
// left there.
class DesktopLauncherTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void writesTheLauncherIntoTheDesktopFolderOfUserDirs() {
        // Both variables must be set by now, because a std::string cannot be built from the null
        // that getenv returns for an unset name.
        const std::string home = std::getenv("HOME");
        const std::string config = std::getenv("XDG_CONFIG_HOME");
        const std::string desktop = home + "/桌 面";
        QVERIFY(::mkdir(desktop.c_str(), 0700) == 0 || errno == EEXIST);
        {
            FILE* f = std::fopen((config + "/user-dirs.dirs").c_str(), "w");
            QVERIFY(f);
            std::fputs("XDG_DESKTOP_DIR=\"$HOME/桌 面\"\n", f);
            std::fclose(f);
        }
        test::TestContext ctx;
        MainWindow window(ctx.context);
        QAction* item = window.action(QStringLiteral("menu在桌面创建快捷方式"));
        QVERIFY(item && item->isEnabled());
        item->trigger();
        // The second run must replace the first launcher: the folder is then compared with a list
        // of exactly one entry.
        item->trigger();
        QCOMPARE(test::folderEntries(desktop), std::vector<std::string>{"Foldrune.desktop"});
        const std::string text = test::TestDir::read(desktop + "/Foldrune.desktop");
        const std::string exe = QCoreApplication::applicationFilePath().toStdString();
        QVERIFY2(text.find("\nExec=" + exe + "\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("\nPath=" + desktop + "/\n") != std::string::npos, text.c_str());
        std::remove((config + "/user-dirs.dirs").c_str());
    }
};

QTEST_MAIN(DesktopLauncherTest)
#include "desktop_launcher_test.moc"
