// SPDX-License-Identifier: GPL-3.0-or-later
// The two subfolder windows offscreen, opened from the main window's real menu: the scans on the
// worker, every popup command, deletion with its rescan, stop and close during a walk, several
// windows at once, and column sorting in the three sortable lists.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <map>

#include "FakePrompter.h"
#include "RunProgram.h"
#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "base/StopFlag.h"
#include "catalogue/ListFile.h"
#include "context/StatusText.h"
#include "filelist/FileList.h"
#include "report/ui/ReportView.h"
#include "shell/DataFolder.h"
#include "subfolders/ui/SubfolderWindows.h"
#include "subfolders/ui/fDirList.h"
#include "subfolders/ui/fDirListBlank.h"

using namespace foldrune;

namespace {

std::vector<std::string> texts(const ReportList& list, int col = 0) {
    std::vector<std::string> out;
    for (std::size_t pos = 1; pos <= list.count(); ++pos)
        out.push_back(list.text(pos, col));
    return out;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

void selectText(ReportList& list, const std::string& text) {
    list.selectAll(false);
    for (std::size_t pos = 1; pos <= list.count(); ++pos) {
        if (list.text(pos, 0) == text) {
            list.setSelected(pos, true);
            return;
        }
    }
    QFAIL(("no row " + text).c_str());
}

QAction* item(QWidget* window, const char* name) {
    for (QAction* a : window->findChildren<QAction*>(QString::fromUtf8(name))) {
        if (!a->menu())
            return a;
    }
    return nullptr;
}

// Counts the cells a view measures to size its columns.
class CountingDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

void clickHeader(ReportView* view, int col) {
    QHeaderView* header = view->header();
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class SubfolderWindowsTest : public QObject {
    Q_OBJECT

  private:
    struct Fixture {
        test::TestContext ctx;
        MainWindow window{ctx.context};
        SubfolderWindows* windows() { return window.findChild<SubfolderWindows*>(); }
        // A catalogue row for path, selected, and the main window idle.
        void selectFolder(const std::string& path) {
            const std::size_t pos = window.catalogue().appendFolder("d", path, true);
            window.catalogue().setSelected(pos, true);
        }
        template <class W>
        W* opened() {
            const QList<QWidget*> open = windows()->openWindows();
            return open.isEmpty() ? nullptr : qobject_cast<W*>(open.back());
        }
    };

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void emptyWindowScansDeletesAndRescans() {
        test::TestDir dir;
        dir.mkdir("p/a");
        dir.write("p/b/file");
        dir.mkdir("p/c/d");
        Fixture f;
        f.window.show();
        f.selectFolder(dir / "p");  // without a trailing "/"
        f.window.action(QStringLiteral("menu_空子文件夹"))->trigger();
        auto* w = f.opened<fDirListBlank>();
        QVERIFY(w);
        const QString folder = QString::fromStdString(dir / "p/");
        QCOMPARE(w->windowTitle(), QStringLiteral("空子文件夹：") + folder);
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), folder);
        QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(w->windowIcon().cacheKey(), f.window.windowIcon().cacheKey());
        // Timer1 starts the first scan once the window is up.
        QTRY_COMPARE(w->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("2"));
        QCOMPARE(sorted(texts(w->rows())), (std::vector<std::string>{"a", "c/d"}));
        QVERIFY(f.ctx.context.status().text().startsWith(QStringLiteral("扫描目录完成.")));
        QVERIFY(!w->running());
        QVERIFY(!gStop);  // ending a scan leaves the flag alone

        // 全选 selects every row and clearing it none.
        auto* check1 = w->findChild<QCheckBox*>(QStringLiteral("Check1"));
        check1->setChecked(true);
        QCOMPARE(w->rows().selectedCount(), std::size_t{2});
        check1->setChecked(false);
        QCOMPARE(w->rows().selectedCount(), std::size_t{0});

        // Deleting c/d rescans: c has become empty.
        selectText(w->rows(), "c/d");
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QTRY_VERIFY(!f.ctx.context.busy());
        QTRY_COMPARE(sorted(texts(w->rows())), (std::vector<std::string>{"a", "c"}));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("2"));
        QVERIFY(!check1->isChecked());
        QVERIFY(f.ctx.prompter.shown.empty());

        // The popup opens either kind of window for the selected row.
        QCOMPARE(item(w, "menu全部子文件夹")->text(), QStringLiteral("全部子文件夹"));
        selectText(w->rows(), "c");
        item(w, "menu全部空子文件夹")->trigger();
        auto* inner = f.opened<fDirListBlank>();
        QVERIFY(inner && inner != w);
        QCOMPARE(inner->文件夹(), dir / "p/c/");
        QTRY_COMPARE(inner->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("0"));
        item(w, "menu全部子文件夹")->trigger();
        QVERIFY(f.opened<fDirList>());
        QCOMPARE(f.windows()->openWindows().size(), 3);

        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);  // 取消
        QTRY_COMPARE(f.windows()->openWindows().size(), 2);
    }

    void allWindowOpensScansAndCounts() {
        test::TestDir dir;
        dir.write("p/a/1");
        dir.write("p/a/2", std::string(2048, 'x'));
        dir.mkdir("p/a/x");
        dir.mkdir("p/b");
        Fixture f;
        f.window.show();
        f.selectFolder(dir / "p");
        f.window.action(QStringLiteral("menu_全部子文件夹"))->trigger();
        auto* w = f.opened<fDirList>();
        QVERIFY(w);
        QVERIFY(w->isMaximized());
        QCOMPARE(w->windowIcon().cacheKey(), f.window.windowIcon().cacheKey());
        QCOMPARE(w->windowTitle(), QStringLiteral("子文件夹：") + QString::fromStdString(dir / "p/"));
        QCOMPARE(w->combo1()->count(), 100);
        QCOMPARE(w->combo1()->currentText(), QStringLiteral("1"));
        QCOMPARE(w->lv1()->toolTip(), QStringLiteral("双击打开所在目录"));
        // Opening fills the two lower-level columns after the scan.
        QTRY_COMPARE(f.ctx.context.status().text(), QStringLiteral("统计文件数完成！"));
        QTRY_VERIFY(!w->running());
        QCOMPARE(sorted(texts(w->rows())), (std::vector<std::string>{"a", "b"}));
        selectText(w->rows(), "a");
        const std::size_t a = w->rows().selectedPosition();
        QCOMPARE(w->rows().text(a, SubfolderList::kLevelFolders), std::string("1"));
        QCOMPARE(w->rows().text(a, SubfolderList::kLevelFiles), std::string("2"));
        QCOMPARE(w->rows().text(a, SubfolderList::kSize), std::string());

        // A statistics command from the popup.
        item(w, "menu计算所有目录大小")->trigger();
        QTRY_VERIFY(!w->running());
        QCOMPARE(w->rows().text(w->rows().positionOfKey(dir / "p/a"), SubfolderList::kSize),
                 std::string("2.00"));

        // Rescanning at depth 2 lists the tree in pre-order and leaves every statistic empty.
        w->combo1()->setCurrentIndex(1);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
        QTRY_COMPARE(w->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("3"));
        QTRY_VERIFY(!w->running());
        const std::vector<std::string> rows = texts(w->rows());
        const auto ax = std::find(rows.begin(), rows.end(), "a/x");
        QVERIFY(ax != rows.end() && ax != rows.begin() && *(ax - 1) == "a");
        for (int col = 1; col <= 5; ++col)
            QCOMPARE(texts(w->rows(), col), std::vector<std::string>(3));

        // Copy, open and double-click act on the selected row's folder; a gone folder says so.
        selectText(w->rows(), "a/x");
        item(w, "menu复制目录路径")->trigger();
        QCOMPARE(f.ctx.clipboard.text, dir / "p/a/x");
        item(w, "menu打开目录")->trigger();
        item(w, "menu查看该目录下文件")->trigger();
        QCOMPARE(f.ctx.desktop.opened, (std::vector<std::string>{dir / "p/a/x", dir / "p/a/x"}));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command5")), Qt::LeftButton);
        QCOMPARE(f.ctx.desktop.opened.back(), dir / "p/");
        test::removeTree(dir / "p/a/x");
        const QModelIndex index =
            w->lv1()->model()->index(static_cast<int>(w->rows().selectedPosition()) - 1, 0);
        const QPoint at = w->lv1()->visualRect(index).center();
        QTest::mouseClick(w->lv1()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->lv1()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(f.ctx.prompter.last(), std::string("文件夹不存在！"));
        QCOMPARE(f.ctx.desktop.opened.size(), std::size_t{3});

        // The checked rows' files go to the main window's file list.
        w->rows().setChecked(w->rows().positionOfKey(dir / "p/a"), true);
        item(w, "menu主界面显示所有文件")->trigger();
        QTRY_COMPARE(f.window.fileList().count(), std::size_t{2});
        QTRY_VERIFY(!f.ctx.context.busy());  // the scan ends a turn after its rows arrive

        // Select all and delete: the folders go to the trash, their rows leave, then the OK box.
        item(w, "menu全选")->trigger();
        QCOMPARE(w->rows().selectedCount(), w->rows().count());
        item(w, "menu删除选中项")->trigger();
        QCOMPARE(w->rows().count(), std::size_t{0});
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("0"));
        QCOMPARE(f.ctx.prompter.shown.back().form, 'I');
        QCOMPARE(f.ctx.prompter.last(), std::string("OK"));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(dir / "p/a")));

        QPointer<fDirList> guard(w);
        item(w, "menu关闭本窗口")->trigger();
        QTRY_VERIFY(!guard);
    }

    // Both windows save their list through the popup: the columns as shown, then the full path,
    // read back by Python's csv module. The item rests on an empty list and while a walk runs.
    void exportingTheSubfolderLists() {
        test::TestDir dir;
        dir.write("p/报告, 2024/a", std::string(2048, 'x'));
        dir.mkdir("p/=x");
        dir.mkdir("p/q");
        Fixture f;
        f.window.show();
        fDirList* all = f.windows()->openAll(dir / "p");
        QTRY_COMPARE(f.ctx.context.status().text(), QStringLiteral("统计文件数完成！"));
        QTRY_VERIFY(!all->running());
        QCOMPARE(item(all, "menu导出为CSV文件")->text(), QStringLiteral("导出为CSV文件..."));
        QCOMPARE(all->menuLV1()->actions().back()->objectName(), QStringLiteral("menu导出为CSV文件"));
        item(all, "menu计算所有目录大小")->trigger();
        QVERIFY(all->running());
        Q_EMIT all->menuLV1()->aboutToShow();
        QVERIFY(!item(all, "menu导出为CSV文件")->isEnabled());
        QTRY_VERIFY(!all->running());
        Q_EMIT all->menuLV1()->aboutToShow();
        QVERIFY(item(all, "menu导出为CSV文件")->isEnabled());

        f.ctx.picker.saveAnswer = dir / "子文件夹";
        item(all, "menu导出为CSV文件")->trigger();
        QTRY_VERIFY(!f.ctx.context.busy());
        const std::string path = dir / "子文件夹.csv";
        QCOMPARE(f.ctx.prompter.last(), "已导出3行到：" + path);
        QCOMPARE(f.ctx.context.status().text(), QString::fromStdString("已导出3行到：" + path));
        const std::string script =
            "import csv,sys\n"
            "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')))\n"
            "for row in rows[:1] + sorted(rows[1:]): print('|'.join(row))\n";
        const std::string p = dir / "p/";
        QCOMPARE(test::run({"python3", "-c", script, path}),
                 "文件夹|大小(KB)|子目录总数|文件总数|下层目录数|下层文件数|完整路径\n"
                 "'=x|0.00|||0|0|" +
                     p +
                     "=x\n"
                     "q|0.00|||0|0|" +
                     p +
                     "q\n"
                     "报告, 2024|2.00|||0|1|" +
                     p + "报告, 2024\n");

        // The empty-subfolders window: its one column and the path; nothing to export once empty.
        fDirListBlank* empty = f.windows()->openEmpty(dir / "p");
        QTRY_COMPARE(empty->rows().count(), std::size_t{2});
        QTRY_VERIFY(!f.ctx.context.busy());
        f.ctx.picker.saveAnswer = dir / "空.csv";
        Q_EMIT empty->menuLV1()->aboutToShow();
        QVERIFY(item(empty, "menu导出为CSV文件")->isEnabled());
        item(empty, "menu导出为CSV文件")->trigger();
        QTRY_VERIFY(!f.ctx.context.busy());
        QCOMPARE(test::run({"python3", "-c", script, dir / "空.csv"}),
                 "文件夹|完整路径\n'=x|" + p + "=x\nq|" + p + "q\n");
        empty->rows().clear();
        Q_EMIT empty->menuLV1()->aboutToShow();
        QVERIFY(!item(empty, "menu导出为CSV文件")->isEnabled());
    }

    // Closing a window while its walk runs stops the walk; nothing reaches the closed window.
    void closingDuringAWalkEndsIt() {
        test::TestDir dir;
        for (int i = 0; i < 400; ++i)
            dir.mkdir("p/f" + std::to_string(i) + "/g/h");
        Fixture f;
        f.window.show();
        f.ctx.context.status().setNow(QStringLiteral("before"));
        QPointer<fDirList> all = f.windows()->openAll(dir / "p");
        QVERIFY(all->running());
        all->close();
        QVERIFY(gStop);
        QTRY_VERIFY(!all);
        QTRY_VERIFY(!f.ctx.context.busy());
        // The walk's last "搜索目录：" text does not stay behind.
        QTRY_COMPARE(f.ctx.context.status().text(), QString());
        QTest::qWait(50);
        QCOMPARE(f.ctx.context.status().text(), QString());

        // Stop during the empty walk: at most the first empty folder found is listed (a walk that
        // ended before the click still meets the raised flag when it lists).
        QPointer<fDirListBlank> empty = f.windows()->openEmpty(dir / "p");
        empty->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        QVERIFY(empty->扫描());
        QTest::mouseClick(empty->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
        QTRY_VERIFY(!empty->running());
        QVERIFY(empty->rows().count() <= 1);
        QCOMPARE(empty->findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                 QString::number(empty->rows().count()));
    }

    // Two windows opened at once: the second waits for the worker, and both end with their rows.
    void severalWindowsShareTheWorker() {
        test::TestDir dir;
        dir.mkdir("p/a");
        dir.mkdir("q/b/c");
        Fixture f;
        f.window.show();
        fDirList* first = f.windows()->openAll(dir / "p");
        fDirList* second = f.windows()->openAll(dir / "q");
        fDirListBlank* third = f.windows()->openEmpty(dir / "q");
        QTRY_COMPARE(texts(first->rows()), std::vector<std::string>{"a"});
        QTRY_COMPARE(texts(second->rows(), SubfolderList::kLevelFiles), std::vector<std::string>{"0"});
        QCOMPARE(texts(second->rows()), std::vector<std::string>{"b"});
        QCOMPARE(texts(first->rows(), SubfolderList::kLevelFolders), std::vector<std::string>{"0"});
        QTRY_COMPARE(texts(third->rows()), std::vector<std::string>{"b/c"});

        // A parent folder that does not exist: no rows, and the opening counts end with their text.
        QTRY_VERIFY(!f.ctx.context.busy());
        f.ctx.context.status().setNow(QStringLiteral("before"));
        fDirList* gone = f.windows()->openAll(dir / "gone");
        QTRY_COMPARE(f.ctx.context.status().text(), QStringLiteral("统计文件数完成！"));
        QCOMPARE(gone->rows().count(), std::size_t{0});
        QCOMPARE(gone->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("0"));
    }

    // A statistics command over many rows writes them in a few batches and measures the columns
    // once, when it ends, from the widest texts; a rescan hands its rows over in one reset.
    void commandsWriteInBatchesAndSizeOnce() {
        test::TestDir dir;
        constexpr int kRows = 400;
        for (int i = 0; i < kRows; ++i)
            dir.mkdir("p/d" + std::to_string(i) + "/x");
        dir.mkdir("p/" + std::string(60, 'w'));
        Fixture f;
        f.window.show();
        fDirList* w = f.windows()->openAll(dir / "p");
        QTRY_COMPARE(f.ctx.context.status().text(), QStringLiteral("统计文件数完成！"));
        QTRY_VERIFY(!w->running());
        QTest::qWait(50);  // the columns are sized a turn of the event loop after the command ends
        auto* counter = new CountingDelegate(w->lv1());
        w->lv1()->setItemDelegate(counter);
        QAbstractItemModel* model = w->lv1()->model();
        int changes = 0, resets = 0, inserts = 0;
        std::map<int, int> resized;  // sizing passes a column
        connect(w->lv1()->horizontalHeader(), &QHeaderView::sectionResized, this,
                [&resized](int section) { ++resized[section]; });
        connect(model, &QAbstractItemModel::dataChanged, this, [&changes] { ++changes; });
        connect(model, &QAbstractItemModel::modelReset, this, [&resets] { ++resets; });
        connect(model, &QAbstractItemModel::rowsInserted, this, [&inserts] { ++inserts; });

        const std::size_t rows = w->rows().count();
        QCOMPARE(rows, std::size_t{kRows + 1});
        item(w, "menu统计所有目录下层目录数")->trigger();
        QTRY_VERIFY(!w->running());
        QTest::qWait(50);
        std::vector<std::string> expected(rows, "1");
        expected[w->rows().positionOfKey(dir / ("p/" + std::string(60, 'w'))) - 1] = "0";
        QCOMPARE(texts(w->rows(), SubfolderList::kLevelFolders), expected);
        // A batch every few dozen milliseconds, not a notice per placeholder and value.
        QVERIFY2(changes < static_cast<int>(rows) / 10, QByteArray::number(changes).constData());
        // One sizing pass: each column measures its rows at most once (the sample and the widest).
        const int columns = model->columnCount();
        QVERIFY2(counter->measured <= columns * (static_cast<int>(rows) + columns),
                 QByteArray::number(counter->measured).constData());
        QVERIFY(counter->measured > 0);
        // Each column laid out once at the end; the counted one also once at the start, to fit its
        // placeholder.
        for (const auto& [section, passes] : resized)
            QVERIFY2(passes <= (section == SubfolderList::kLevelFolders ? 2 : 1),
                     qPrintable(QStringLiteral("column %1: %2 passes").arg(section).arg(passes)));
        // The widest folder name fits its column.
        QVERIFY(w->lv1()->columnWidth(0) >= w->lv1()->fontMetrics().horizontalAdvance(QString(60, 'w')));

        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
        QTRY_VERIFY(!w->running());
        QCOMPARE(resets, 1);
        QCOMPARE(inserts, 0);
        QCOMPARE(w->rows().count(), rows);
    }

    // A window opened while another operation runs says that it waits, and starts once the worker
    // is free.
    void aWaitingWindowSaysSo() {
        test::TestDir dir;
        dir.mkdir("p/a");
        Fixture f;
        f.window.show();
        std::atomic<bool> release{false};
        QVERIFY(f.ctx.context.jobs().start([&release] {
            while (!release)
                QThread::msleep(5);
        }));
        fDirList* all = f.windows()->openAll(dir / "p");
        fDirListBlank* empty = f.windows()->openEmpty(dir / "p");
        auto* allNote = all->findChild<QLabel*>(QStringLiteral("waitNote"));
        auto* emptyNote = empty->findChild<QLabel*>(QStringLiteral("waitNote"));
        QVERIFY(allNote && emptyNote);
        QVERIFY(allNote->isVisible());
        QCOMPARE(allNote->text(), QStringLiteral("正在等待其他操作结束……"));
        QTRY_VERIFY(emptyNote->isVisible());  // once Timer1 has ticked
        release = true;
        QTRY_COMPARE(texts(empty->rows()), std::vector<std::string>{"a"});
        QTRY_COMPARE(texts(all->rows()), std::vector<std::string>{"a"});
        QVERIFY(!allNote->isVisible());
        QVERIFY(!emptyNote->isVisible());
    }

    // After a sort and a deletion, a statistics command still counts each row's own folder.
    void statisticsAfterASortAndADeletionCountTheirRows() {
        test::TestDir dir;
        for (const char* f : {"p/a/1", "p/b/1", "p/b/2", "p/c/1", "p/c/2", "p/c/3"})
            dir.mkdir(f);
        Fixture f;
        f.window.show();
        const auto trash = [](const std::string& path) {
            test::removeTree(path);
            return true;
        };
        f.windows()->setTrash(trash, trash);
        fDirList* all = f.windows()->openAll(dir / "p");
        QTRY_COMPARE(f.ctx.context.status().text(), QStringLiteral("统计文件数完成！"));
        QTRY_VERIFY(!all->running() && !f.ctx.context.busy());
        clickHeader(all->lv1(), 0);  // c, b, a
        QTRY_COMPARE(texts(all->rows()), (std::vector<std::string>{"c", "b", "a"}));
        all->rows().setSelected(2, true);  // b
        item(all, "menu删除选中项")->trigger();
        QTRY_COMPARE(texts(all->rows()), (std::vector<std::string>{"c", "a"}));
        all->rows().setText(1, SubfolderList::kLevelFolders, "");
        all->rows().setText(2, SubfolderList::kLevelFolders, "");
        item(all, "menu统计所有目录下层目录数")->trigger();
        QTRY_VERIFY(!all->running() && !f.ctx.context.busy());
        QCOMPARE(texts(all->rows(), SubfolderList::kLevelFolders), (std::vector<std::string>{"3", "1"}));
    }

    // A deletion that leaves selected folders in place says how many.
    void aFailedDeletionSaysHowMany() {
        test::TestDir dir;
        for (const char* f : {"p/a", "p/b", "p/c"})
            dir.mkdir(f);
        Fixture f;
        f.window.show();
        // The trash refuses b and c.
        const auto trash = [](const std::string& path) {
            if (path.back() != 'a')
                return false;
            test::removeTree(path);
            return true;
        };
        f.windows()->setTrash(trash, trash);
        fDirList* all = f.windows()->openAll(dir / "p");
        QTRY_VERIFY(!f.ctx.context.busy() && !all->running());
        QTRY_COMPARE(all->rows().count(), std::size_t{3});
        item(all, "menu全选")->trigger();
        item(all, "menu删除选中项")->trigger();
        QCOMPARE(f.ctx.prompter.shown.back().form, 'E');
        QCOMPARE(f.ctx.prompter.last(), std::string("有 2 个文件夹无法删除。"));
        QCOMPARE(sorted(texts(all->rows())), (std::vector<std::string>{"b", "c"}));

        fDirListBlank* empty = f.windows()->openEmpty(dir / "p");
        QTRY_COMPARE(empty->rows().count(), std::size_t{2});
        QTRY_VERIFY(!f.ctx.context.busy());
        empty->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
        QTest::mouseClick(empty->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(f.ctx.prompter.last(), std::string("有 2 个文件夹无法删除。"));
        QTRY_VERIFY(!f.ctx.context.busy());
        QTRY_COMPARE(empty->rows().count(), std::size_t{2});  // the rescan finds them again
    }

    // Header clicks: the first descending, every click flipping; numbers by value; in fDirList
    // ignored only while that window's own operation runs.
    void headerClicksSortTheLists() {
        test::TestDir dir;
        Fixture f;
        f.window.load();
        QTRY_VERIFY(!f.ctx.context.busy());
        Catalogue& catalogue = f.window.catalogue();
        catalogue.clear();
        const char* counts[] = {"9", "10", "", "1,000"};
        for (int i = 0; i < 4; ++i) {
            const std::size_t pos =
                catalogue.appendFolder("r" + std::to_string(i), dir.mkdir("c" + std::to_string(i)), false);
            catalogue.setText(pos, Catalogue::kTotalFiles, counts[i]);
        }
        f.window.show();
        clickHeader(f.window.lv2(), Catalogue::kTotalFiles);
        QCOMPARE(texts(catalogue, Catalogue::kTotalFiles),
                 (std::vector<std::string>{"1,000", "10", "9", ""}));
        clickHeader(f.window.lv2(), Catalogue::kTotalFiles);
        QCOMPARE(texts(catalogue, Catalogue::kTotalFiles),
                 (std::vector<std::string>{"", "9", "10", "1,000"}));

        // The order shown is the order saved at shutdown.
        clickHeader(f.window.lv2(), Catalogue::kDescription);  // descending: r3 r2 r1 r0
        f.window.close();
        Catalogue saved;
        从文件载入文件夹列表(saved, foldrune::listFilePath());
        QCOMPARE(texts(saved), (std::vector<std::string>{"r3", "r2", "r1", "r0"}));

        // fDirList: a click while its scan runs changes nothing; afterwards it sorts.
        for (int i = 0; i < 300; ++i)
            dir.mkdir("p/n" + std::to_string(i) + "/x/y");
        Fixture g;
        g.window.show();
        fDirList* w = g.windows()->openAll(dir / "p");
        QVERIFY(w->running());
        clickHeader(w->lv1(), 0);
        QTRY_COMPARE(g.ctx.context.status().text(), QStringLiteral("统计文件数完成！"));
        QTRY_VERIFY(!w->running());
        clickHeader(w->lv1(), 0);
        // Names in collated order: the numbers in them by value.
        std::vector<std::string> descending;
        for (int i = 299; i >= 0; --i)
            descending.push_back("n" + std::to_string(i));
        QCOMPARE(texts(w->rows()), descending);
        // A main-window command that has finished does not keep the list from sorting.
        g.window.catalogue().appendFolder("x", dir / "p", true);
        g.window.action(QStringLiteral("menu勾选目录统计下层子目录数"))->trigger();
        QTRY_VERIFY(!g.ctx.context.busy());
        clickHeader(w->lv1(), SubfolderList::kLevelFolders);  // ascending now: all "1"
        clickHeader(w->lv1(), 0);
        QCOMPARE(texts(w->rows()), descending);
    }
};

QTEST_MAIN(SubfolderWindowsTest)
#include "subfolder_windows_test.moc"
