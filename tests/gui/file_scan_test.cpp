// SPDX-License-Identifier: GPL-3.0-or-later
// The file scan command of the main window offscreen: "扫描所有文件到下方列表" on the checked
// catalogue rows fills Lv1 with one row per file, its icons, the header strip and the status panel;
// Check1 decides whether the list is emptied first.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include "FakePrompter.h"
#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "context/BusyPanel.h"
#include "context/StatusText.h"
#include "filelist/FileList.h"
#include "filelist/IconCache.h"
#include "report/ui/ReportView.h"
#include "text/SizeFormat.h"

using namespace foldrune;

// Each test writes a small folder tree on disk, builds a fresh Fixture, appends the folders to the
// catalogue as checked or unchecked rows, and runs the scan through the real menu action. It then
// compares the list model, the labels and the status text with what was written. No window or list
// state passes from one test to the next, but within a test successive scans share one window,
// which is how keeping or emptying the list is observed. The TestDir is declared before the
// Fixture, so the folders outlive the window that scanned them.
class FileScanTest : public QObject {
    Q_OBJECT

  private:
    // Member order matters: window is built from ctx.context, so ctx must come first, and it is
    // destroyed only after the window. The constructor returns once the jobs are idle, so a test's
    // own scan does not meet one still running from loading.
    struct Fixture {
        test::TestContext ctx;
        MainWindow window{ctx.context};
        Fixture() {
            window.load();
            window.show();
            QTRY_VERIFY(!ctx.context.jobs().busy());
        }
        // The name must belong to an existing label, as the result is dereferenced at once.
        QString label(const char* name) const { return window.label(name)->text(); }
        // Chooses the menu item and waits for the scan to end.
        void scan() {
            // Triggering a disabled QAction does nothing, so the enabled state is checked first;
            // otherwise the waits below could pass without a scan.
            QAction* item = window.action(QStringLiteral("menu扫描勾选的文件夹"));
            QVERIFY(item && item->isEnabled());
            item->trigger();
            QTRY_VERIFY(!ctx.context.jobs().busy());
            // Idle jobs alone are not taken as the end: the busy panel must be gone too before a
            // test reads the results.
            QTRY_VERIFY(window.picture3()->isHidden());
        }
        // Texts come in model row order, so an index into the result is also a row number.
        QStringList column(int c) const {
            QStringList texts;
            const QAbstractItemModel* m = window.lv1()->model();
            for (int row = 0; row < m->rowCount(); ++row)
                texts << m->index(row, c).data().toString();
            return texts;
        }
    };

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void scansTheCheckedFoldersIntoTheList() {
        test::TestDir dir;
        dir.writeSized("a/notes.txt", 1536);
        dir.writeSized("a/plain", 10);
        dir.writeSized("a/sub/code.c", 1048576);
        dir.write("b/other.txt", "x");
        Fixture f;
        f.window.catalogue().appendFolder("A", dir / "a", true);
        f.window.catalogue().appendFolder("B", dir / "b", false);
        f.scan();

        ReportView* lv1 = f.window.lv1();
        QVERIFY(lv1->isVisible());
        QCOMPARE(lv1->model()->rowCount(), 3);
        // Sorted before comparing, so the test does not depend on the order in which the folder
        // walk meets the files.
        QStringList names = f.column(FileList::kName);
        names.sort();
        QCOMPARE(names, (QStringList{"code.c", "notes.txt", "plain"}));
        const int notes = static_cast<int>(f.column(FileList::kName).indexOf("notes.txt"));
        const QAbstractItemModel* m = lv1->model();
        // 1536 / 1024 = 1.5, shown with two decimals.
        QCOMPARE(m->index(notes, FileList::kSize).data().toString(), QStringLiteral("1.50"));
        QCOMPARE(m->index(notes, FileList::kExt).data().toString(), QStringLiteral("txt"));
        QCOMPARE(m->index(notes, FileList::kFolder).data().toString(), QString::fromStdString(dir / "a/"));
        QCOMPARE(m->index(notes, FileList::kType).data().toString(), QStringLiteral("纯文本文档"));
        QVERIFY(m->index(notes, FileList::kCreated)
                    .data()
                    .toString()
                    .contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")));
        // Made moments ago: this minute, or the last one when a minute began in between.
        QVERIFY(
            m->index(notes, FileList::kAge).data().toString().contains(QRegularExpression("^0\\.0[02]$")));
        QVERIFY(!m->index(notes, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        // Masked, so a vertical alignment flag in the same value does not matter.
        QCOMPARE(m->index(notes, FileList::kSize).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 Qt::AlignRight);
        // Every column was sized to its header at least.
        for (int c = 0; c < 7; ++c)
            QVERIFY(lv1->header()->sectionSize(c) >= lv1->header()->sectionSizeHint(c));

        QCOMPARE(f.label("Label8"), QStringLiteral("文件总数：3"));
        // The checked folder counts itself: a and a/sub make 2, while the unchecked b is left out.
        QCOMPARE(f.label("Label9"), QStringLiteral("目录总数：2"));
        // The sum is 1050122 bytes; the byte in b/other.txt is not part of it.
        QCOMPARE(f.label("Label10"),
                 QStringLiteral("目录大小：") + QString::fromStdString(格式化文件大小(1536 + 10 + 1048576)));
        QCOMPARE(f.label("Label3"), QStringLiteral("文件种类：%1").arg(f.window.imageList1().kindCount()));
        QVERIFY(f.window.imageList1().kindCount() >= 2);
        QVERIFY(f.label("Label11").contains(QRegularExpression("^扫描文件所用时间：\\d+\\.\\d秒$")));
        QVERIFY(f.ctx.context.status().text().startsWith(QStringLiteral("扫描目录完成.")));
        // The panel is hidden by now but still holds the text it showed during the scan.
        QCOMPARE(f.window.picture3()->label()->text(), QStringLiteral("正在扫描，请稍候......"));
    }

    void check1DecidesWhetherTheListIsEmptiedFirst() {
        test::TestDir dir;
        dir.write("a/one.txt");
        dir.write("b/two.txt");
        Fixture f;
        f.window.catalogue().appendFolder("A", dir / "a", true);
        f.window.catalogue().appendFolder("B", dir / "b", false);
        f.scan();
        QCOMPARE(f.window.lv1()->model()->rowCount(), 1);
        const int kinds = f.window.imageList1().kindCount();

        // Unchecked: rows stay, the same file is not listed twice, the new folder's rows follow.
        f.window.check1()->setChecked(false);
        // Catalogue positions start at 1, so 2 is the row of folder B; A stays checked and is
        // scanned again.
        f.window.catalogue().setChecked(2, true);
        f.scan();
        // Not sorted here, because the order is part of the check: the kept row comes first.
        QCOMPARE(f.column(FileList::kName), (QStringList{"one.txt", "two.txt"}));
        QCOMPARE(f.label("Label8"), QStringLiteral("文件总数：2"));
        QCOMPARE(f.label("Label9"), QStringLiteral("目录总数：2"));
        QCOMPARE(f.window.imageList1().kindCount(), kinds);  // same kind, no new image

        // Checked: the list is emptied, then filled by this scan alone.
        f.window.check1()->setChecked(true);
        // B is still checked from the step before, so it is the only folder left to scan.
        f.window.catalogue().setChecked(1, false);
        f.scan();
        QCOMPARE(f.column(FileList::kName), (QStringList{"two.txt"}));
        QCOMPARE(f.label("Label8"), QStringLiteral("文件总数：1"));
    }

    void noCheckedRowEndsWithAnEmptyList() {
        test::TestDir dir;
        dir.write("a/one.txt");
        Fixture f;
        f.window.catalogue().appendFolder("A", dir / "a", false);
        // The command stays enabled with no row checked, as scan() itself verifies.
        f.scan();
        QCOMPARE(f.window.lv1()->model()->rowCount(), 0);
        QCOMPARE(f.label("Label8"), QStringLiteral("文件总数：0"));
        QCOMPARE(f.label("Label9"), QStringLiteral("目录总数：0"));
        QCOMPARE(f.label("Label10"), QStringLiteral("目录大小：0 Byte"));
        QVERIFY(f.ctx.context.status().text().startsWith(QStringLiteral("扫描目录完成.")));
    }
};

// Supplies main(); the moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(FileScanTest)
#include "file_scan_test.moc"
