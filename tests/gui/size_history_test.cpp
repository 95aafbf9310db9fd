// SPDX-License-Identifier: GPL-3.0-or-later
// The size history in the main window offscreen: the column 较上次 filled by successive size
// commands, the chart command, and a damaged or impossible database that leaves every designed
// command working.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <cmath>
#include <cstdio>

#include "FakePrompter.h"
#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ListFile.h"
#include "context/CommandTable.h"
#include "history/ui/HistoryCommands.h"
#include "history/ui/SizeChartWindow.h"
#include "report/ReportListModel.h"
#include "report/ui/ReportView.h"
#include "shell/DataFolder.h"

using namespace foldrune;

namespace {

// Follows folder sizes from files on disk through the size commands into the growth column, the
// stored history and the chart. A test writes files of known length, runs a command through its
// menu action and waits until the context is no longer busy before it reads a figure. The database
// and the list file outlive a window, which lets one test start a second window on them, and is
// why both are removed before each test. The last two tests put something unusable in the
// database's place before the window is built, then expect a single message and sizes that still
// show.
std::string dataFolderPath() {
    const std::string list = listFilePath();
    // Keeps the final slash so that a file name can be appended directly: "/x/list" has its last
    // slash at 2, and the first 3 characters give "/x/".
    return list.substr(0, list.rfind('/') + 1);
}

// The files of the size history and the list file removed from the data folder, for a test that
// starts afresh.
void removeHistoryFiles() {
    for (const std::string& name : test::folderEntries(dataFolderPath())) {
        // rfind from position 0 is a test for a prefix, so files whose names continue the
        // database's name, such as the ".damaged-" copies, go as well. The list file must match
        // exactly.
        if (name.rfind(kSizeHistoryFileName, 0) == 0 || name == kListFileName)
            test::removeTree(dataFolderPath() + name);
    }
}

// Relative luminance contrast of two colours, as the accessibility guidelines compute it.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            // Undoes the sRGB gamma; very dark values lie on the straight part of the curve.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The 0.05 keeps the divisor above zero. Black on white gives 1.05 / 0.05 = 21, and two equal
    // colours give 1.
    const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

}  // namespace

class SizeHistoryTest : public QObject {
    Q_OBJECT

  private:
    struct Fixture {
        test::TestContext ctx;
        MainWindow window{ctx.context};
        Catalogue& catalogue() { return window.catalogue(); }
        // Takes a catalogue position, which counts from 1, and reads the cell from the view's
        // model, so it returns the text as displayed; an empty string means no change is shown.
        QString growth(std::size_t pos) const {
            return window.lv2()
                ->model()
                ->index(static_cast<int>(pos) - 1, Catalogue::kGrowth)
                .data()
                .toString();
        }
        bool emphasised(std::size_t pos) const {
            return window.lv2()
                ->model()
                ->index(static_cast<int>(pos) - 1, Catalogue::kGrowth)
                .data(ReportListModel::kEmphasisRole)
                .toBool();
        }
        // The command may still be measuring when trigger() returns, so this runs the event loop
        // until the context is idle. Reading a figure earlier could catch the one before.
        void sizeAll() {
            window.action(QStringLiteral("menu刷新全部目录大小"))->trigger();
            QTRY_VERIFY(!ctx.context.busy());
        }
        bool chartEnabled() {
            // The tests select rows directly, without opening a menu, so the enabled state has to
            // be brought up to date before it is read.
            refreshMenus(&window);
            return window.action(QStringLiteral("menu查看大小变化"))->isEnabled();
        }
        void loadIdle() {
            window.load();
            // Loading starts counts of its own. Waiting for their closing text first matters,
            // because the context could also be idle before they have begun.
            QTRY_COMPARE(ctx.context.status().text(), QStringLiteral("统计全部目录下层文件数完成！"));
            QTRY_VERIFY(!ctx.context.busy());
        }
    };

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }
    // Qt Test calls this before each test function, so no test sees figures or rows left by
    // another.
    void init() { removeHistoryFiles(); }

    void theColumnTellsTheChangeSinceTheFigureBefore() {
        test::TestDir dir;
        dir.writeSized("grows/a", 2048);
        dir.writeSized("shrinks/a", 3 * 1048576);
        dir.writeSized("stays/a", 10);
        {
            Fixture f;
            f.loadIdle();
            QVERIFY(f.ctx.prompter.shown.empty());
            for (const char* name : {"grows", "shrinks", "stays"})
                f.catalogue().appendFolder(name, dir / name + "/", false);
            f.catalogue().appendFolder("gone", dir / "gone/", false, /*available=*/false);

            // One figure each: nothing to compare with yet.
            f.sizeAll();
            QCOMPARE(QString::fromStdString(f.catalogue().text(1, Catalogue::kSize)), QStringLiteral("2.00"));
            // An empty cell means there is no earlier figure; a folder measured twice without
            // change shows "0 Byte" instead.
            for (std::size_t pos = 1; pos <= 4; ++pos)
                QCOMPARE(f.growth(pos), QString());

            // 1.2 * 1024^3 is 1288490188.8, rounded up here. The 2048 bytes of the first file
            // stay, so the growth is this file alone: +1.20 GB.
            dir.writeSized("grows/b", 1288490189);  // sparse: no disk space taken
            // From 3 MB to 1 MB, so the change is -2.00 MB. Only growth is emphasised, neither a
            // loss nor a zero.
            test::removeTree(dir / "shrinks/a");
            dir.writeSized("shrinks/b", 1048576);
            f.sizeAll();
            QCOMPARE(f.growth(1), QStringLiteral("+1.20 GB"));
            QVERIFY(f.emphasised(1));
            QCOMPARE(f.growth(2), QStringLiteral("-2.00 MB"));
            QVERIFY(!f.emphasised(2));
            QCOMPARE(f.growth(3), QStringLiteral("0 Byte"));
            QVERIFY(!f.emphasised(3));
            QCOMPARE(f.growth(4), QString());  // a folder that is not there is never measured

            // A checked-rows command records only the rows it measured; the others keep their change.
            f.catalogue().setChecked(3, true);
            // The folder goes from 10 to 510 bytes, and only this row is checked. Row 1 keeping
            // +1.20 GB shows that it was not measured again, which would have turned it into "0
            // Byte".
            dir.writeSized("stays/b", 500);
            f.window.action(QStringLiteral("menu刷新勾选目录大小"))->trigger();
            QTRY_VERIFY(!f.ctx.context.busy());
            QCOMPARE(f.growth(3), QStringLiteral("+500 Byte"));
            QCOMPARE(f.growth(1), QStringLiteral("+1.20 GB"));
            // The first window is never closed, so the list is saved by hand; without it the next
            // window would have no rows to show changes for.
            QVERIFY(保存文件夹列表到文件(f.catalogue(), listFilePath()).saved);
        }
        // The next start reads the column back for the rows of the list file.
        Fixture again;
        // No size command is run in this window, so the changes it shows must come from the stored
        // history.
        again.loadIdle();
        QCOMPARE(again.catalogue().count(), std::size_t{4});
        QCOMPARE(again.growth(1), QStringLiteral("+1.20 GB"));
        QCOMPARE(again.growth(2), QStringLiteral("-2.00 MB"));
        QCOMPARE(again.growth(3), QStringLiteral("+500 Byte"));
    }

    void theGrowthColourReadsOnLightAndDarkLists() {
        for (const QColor& base :
             {QColor(Qt::white), QColor(0xF0, 0xF0, 0xF0), QColor(0x1E, 0x1E, 0x1E), QColor(Qt::black)}) {
            QPalette palette;
            // Only the list background is set, as the colour has to be chosen to suit it. 4.5 is
            // the least contrast the guidelines ask of normal text at level AA.
            palette.setColor(QPalette::Base, base);
            QVERIFY2(contrast(emphasisColor(palette), base) >= 4.5, qPrintable(base.name()));
        }
    }

    void theChartShowsTheSelectedFoldersFigures() {
        test::TestDir dir;
        dir.writeSized("p/a", 2048);
        Fixture f;
        f.loadIdle();
        f.catalogue().appendFolder("p", dir / "p/", false);
        f.catalogue().appendFolder("q", dir.mkdir("q") + "/", false);
        QVERIFY(!f.chartEnabled());  // no row selected
        // The second folder was never measured. The command is still enabled for it, but answers
        // with a message and opens no window.
        f.catalogue().setSelected(2, true);
        QVERIFY(f.chartEnabled());
        f.window.action(QStringLiteral("menu查看大小变化"))->trigger();
        QCOMPARE(f.ctx.prompter.shown.size(), std::size_t{1});
        QVERIFY(f.ctx.prompter.last().starts_with("还没有这个文件夹的大小记录"));
        QVERIFY(!f.window.findChild<SizeChartWindow*>());

        // Clears the second row first, so that the first is the only one selected when the chart
        // is asked for.
        f.catalogue().selectAll(false);
        f.catalogue().setSelected(1, true);
        f.sizeAll();
        dir.writeSized("p/b", 5 * 1048576);
        f.sizeAll();
        QVERIFY(f.chartEnabled());
        f.window.action(QStringLiteral("menu查看大小变化"))->trigger();
        auto* chart = f.window.findChild<SizeChartWindow*>();
        QVERIFY(chart);
        QVERIFY(chart->isVisible());
        QCOMPARE(chart->windowTitle(), QStringLiteral("大小变化：") + QString::fromStdString(dir / "p/"));
        auto* view = chart->findChild<QChartView*>(QStringLiteral("chartView"));
        const auto series = view->chart()->series();
        QCOMPARE(series.size(), 1);
        // The cast relies on the chart drawing its single series as a line; another series type
        // would need another cast.
        const QList<QPointF> points = static_cast<QLineSeries*>(series.front())->points();
        QCOMPARE(points.size(), 2);
        // Two quick measurements may carry the same time, so equal values are allowed.
        QVERIFY(points[0].x() <= points[1].x());
        // The second figure is 5 MB plus the first file's 2 KB, and 2 KB is 2 / 1024 MB.
        QCOMPARE(points[1].y(), 5.0 + 2.0 / 1024);  // in MB, the unit of the largest figure
        QVERIFY(chart->findChild<QLabel*>(QStringLiteral("summaryLabel"))
                    ->text()
                    .startsWith(QStringLiteral("共 2 次记录")));
        // A QPointer turns null when its object is deleted, so this tells a chart window that is
        // destroyed from one that is merely hidden. The key goes to the chart view inside it and
        // must still close the window.
        QPointer<SizeChartWindow> guard(chart);
        chart->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(chart));
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!guard);
    }

    void aDamagedDatabaseIsToldOnceAndTheDesignedCommandsWork() {
        test::TestDir dir;
        dir.writeSized("p/a", 2048);
        const std::string path = dataFolderPath() + kSizeHistoryFileName;
        {
            std::FILE* file = std::fopen(path.c_str(), "wb");
            QVERIFY(file);
            std::fputs("this is no database, only words where pages should be", file);
            std::fclose(file);
        }
        Fixture f;
        f.loadIdle();
        QCOMPARE(f.ctx.prompter.shown.size(), std::size_t{1});
        QCOMPARE(f.ctx.prompter.shown[0].form, 'I');
        QVERIFY(f.ctx.prompter.last().starts_with("目录大小的历史记录已损坏"));
        // The message has to name where the damaged file went, which is the old path with
        // ".damaged-" and more after it.
        QVERIFY(f.ctx.prompter.last().find(path + ".damaged-") != std::string::npos);
        f.catalogue().appendFolder("p", dir / "p/", false);
        f.sizeAll();
        // The second run finds the first one's figure in the new database, hence "0 Byte" rather
        // than an empty cell: recording works again within the same run.
        f.sizeAll();
        QCOMPARE(QString::fromStdString(f.catalogue().text(1, Catalogue::kSize)), QStringLiteral("2.00"));
        QCOMPARE(f.growth(1), QStringLiteral("0 Byte"));
        // Still the one message from start-up; the size commands add none.
        QCOMPARE(f.ctx.prompter.shown.size(), std::size_t{1});
    }

    void withoutADatabaseTheSizesStillShow() {
        test::TestDir dir;
        dir.writeSized("p/a", 2048);
        // A folder where the database should be: it cannot be opened, nor moved aside.
        QVERIFY(QDir().mkpath(QString::fromStdString(dataFolderPath() + kSizeHistoryFileName)));
        Fixture f;
        f.loadIdle();
        QCOMPARE(f.ctx.prompter.shown.size(), std::size_t{1});
        QVERIFY(f.ctx.prompter.last().find("本次运行不记录") != std::string::npos);
        QVERIFY(!f.window.history().available());
        f.catalogue().appendFolder("p", dir / "p/", false);
        f.catalogue().setSelected(1, true);
        // A selected row is not enough: without a history the chart command stays disabled.
        QVERIFY(!f.chartEnabled());
        f.sizeAll();
        f.sizeAll();
        QCOMPARE(QString::fromStdString(f.catalogue().text(1, Catalogue::kSize)), QStringLiteral("2.00"));
        // Two runs on an unchanged folder would show "0 Byte" if they had been recorded. The cell
        // stays empty because there is nothing to compare with.
        QCOMPARE(f.growth(1), QString());
        QCOMPARE(f.ctx.prompter.shown.size(), std::size_t{1});
        // No init() follows the last test, so the folder standing in for the database is removed
        // here.
        removeHistoryFiles();
    }
};

QTEST_MAIN(SizeHistoryTest)
#include "size_history_test.moc"
