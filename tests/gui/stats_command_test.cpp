// SPDX-License-Identifier: GPL-3.0-or-later
// A statistics command through the main window: busy panel, placeholders and values in the
// catalogue, the completion text, the stop button, and the two counts of start-up.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "FakePrompter.h"
#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "base/StopFlag.h"
#include "catalogue/ListFile.h"
#include "context/BusyPanel.h"
#include "context/StatusText.h"
#include "shell/DataFolder.h"

using namespace foldrune;

// Triggers the menu actions of a real MainWindow and reads the results back from the catalogue's
// cells and the status line. One small folder tree is built before the first test and shared,
// since no test changes it; each test makes its own context and window. Counting runs as a job, so
// a test checks what a trigger does at once, then waits with the QTRY macros, which keep the event
// loop turning until the results arrive.
class StatsCommandTest : public QObject {
    Q_OBJECT

  private:
    test::TestDir dir_;

    // a has 3 files of its own and 2 in a/sub: 5 in total, but 3 files and 1 folder on its lower
    // level. b has 1 folder and no file, so its counted 0 can be told from an empty cell.
    void makeTree() {
        dir_.write("a/1");
        dir_.write("a/2");
        dir_.write("a/3");
        dir_.write("a/sub/4");
        dir_.write("a/sub/5");
        dir_.mkdir("b/x");
    }

  private Q_SLOTS:
    void initTestCase() {
        test::isolateUserFolders();
        makeTree();
    }

    void checkedCommandWritesOnlyCheckedRows() {
        test::TestContext ctx;
        test::FakePrompter& prompter = ctx.prompter;
        MainWindow window(ctx.context);
        Catalogue& catalogue = window.catalogue();
        // Positions start at 1 in the order of appending: b is 1, a is 2, gone is 3, a folder
        // never created on disk.
        catalogue.appendFolder("b", dir_ / "b", false);
        catalogue.appendFolder("a", dir_ / "a", true);
        catalogue.appendFolder("gone", dir_ / "gone", false);
        window.show();

        window.action(QStringLiteral("menu勾选目录统计文件总数"))->trigger();
        // The event loop has not turned since the trigger, so the panel and the disabled items
        // must be in place before trigger() returns.
        QVERIFY(window.picture3()->isVisible());
        QCOMPARE(window.picture3()->label()->text(),
                 QStringLiteral("正在统计勾选目录的文件总数，请稍候......"));
        // Nothing may change the catalogue's rows while the command runs.
        QVERIFY(!window.action(QStringLiteral("menu添加文件夹"))->isEnabled());
        QVERIFY(!window.action(QStringLiteral("menu全部目录统计文件总数"))->isEnabled());

        QTRY_COMPARE(ctx.context.status().text(), QStringLiteral("统计勾选目录下文件总数完成！"));
        QVERIFY(!window.picture3()->isVisible());
        QCOMPARE(catalogue.text(2, Catalogue::kTotalFiles), std::string("5"));
        QCOMPARE(catalogue.text(1, Catalogue::kTotalFiles), std::string());
        QCOMPARE(catalogue.text(3, Catalogue::kTotalFiles), std::string());
        QVERIFY(window.action(QStringLiteral("menu添加文件夹"))->isEnabled());

        window.action(QStringLiteral("menu刷新全部目录大小"))->trigger();
        QTRY_VERIFY(!ctx.context.jobs().busy());
        // b holds only an empty folder and gone does not exist, yet both must read 0.00, and the
        // missing folder must bring up no message.
        QCOMPARE(catalogue.text(1, Catalogue::kSize), std::string("0.00"));
        QCOMPARE(catalogue.text(3, Catalogue::kSize), std::string("0.00"));
        QVERIFY(prompter.shown.empty());
    }

    void stopButtonEndsTheCommandWithItsCompletionText() {
        test::TestContext ctx;
        MainWindow window(ctx.context);
        // The rows share one folder, so a value written can only be 1 (a/sub). The checks below
        // also hold if the command reaches all the rows before it stops.
        for (int i = 0; i < 200; ++i)
            window.catalogue().appendFolder("a", dir_ / "a", true);
        window.show();
        window.action(QStringLiteral("menu统计勾选目录的子目录数"))->trigger();
        QTest::mouseClick(window.picture3()->stopButton(), Qt::LeftButton);
        QVERIFY(gStop);
        QTRY_COMPARE(ctx.context.status().text(), QStringLiteral("统计勾选目录的子目录总数完成！"));
        QVERIFY(!window.picture3()->isVisible());
        // Rows reached show their value; the rest keep their old (empty) text.
        std::size_t filled = 0;
        for (std::size_t pos = 1; pos <= window.catalogue().count(); ++pos) {
            const std::string text = window.catalogue().text(pos, Catalogue::kTotalFolders);
            if (!text.empty()) {
                QCOMPARE(text, std::string("1"));
                // Fails at the first gap: with rows 1, 2 and 4 filled, position 4 would meet a
                // count of 3.
                QCOMPARE(pos, ++filled);
            }
        }
        QVERIFY(filled >= 1);
    }

    void startUpFillsTheLowerLevelColumns() {
        const std::string listFile = foldrune::listFilePath();
        {
            // The list file must be written before window.load() below, which takes its rows from
            // it.
            Catalogue seed;
            seed.appendFolder("a", dir_ / "a", true);
            seed.appendFolder("b", dir_ / "b", false);
            QVERIFY(保存文件夹列表到文件(seed, listFile).saved);
        }
        test::TestContext ctx;
        MainWindow window(ctx.context);
        window.load();
        window.show();
        QTRY_COMPARE(ctx.context.status().text(), QStringLiteral("统计全部目录下层文件数完成！"));
        QTRY_VERIFY(!ctx.context.jobs().busy());
        Catalogue& catalogue = window.catalogue();
        QCOMPARE(catalogue.text(1, Catalogue::kLevelFolders), std::string("1"));
        // Only direct entries count here: 3, without the 2 files in a/sub.
        QCOMPARE(catalogue.text(1, Catalogue::kLevelFiles), std::string("3"));
        QCOMPARE(catalogue.text(2, Catalogue::kLevelFolders), std::string("1"));
        QCOMPARE(catalogue.text(2, Catalogue::kLevelFiles), std::string("0"));
        QCOMPARE(catalogue.text(1, Catalogue::kTotalFiles), std::string());
    }
};

QTEST_MAIN(StatsCommandTest)
#include "stats_command_test.moc"
