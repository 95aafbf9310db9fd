// SPDX-License-Identifier: GPL-3.0-or-later
// The main window offscreen: its controls and menus, the busy-panel protocol, the status panel,
// start-up from a list file and shutdown saving it.
#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include "FakePrompter.h"
#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "base/StopFlag.h"
#include "catalogue/ListFile.h"
#include "context/BusyPanel.h"
#include "context/StatusText.h"
#include "report/ReportListModel.h"
#include "report/ui/ColumnSizing.h"
#include "report/ui/ReportView.h"
#include "shell/DataFolder.h"

using namespace foldrune;

// Runs a whole main window offscreen and checks what a user would see of it. Apart from one test
// on a bare view, each test builds its own Fixture, acts through menu actions, widgets found by
// object name or the catalogue, and reads back labels, columns, recorded prompts and the status
// text. load() brings in the list file, and close() writes it again and asks for the process end.
// The stop flag and the list file outlive a Fixture, so tests that depend on them set them up
// first.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // A window whose process end only records that it was asked for.
    struct Fixture {
        // The context has to stay the first member: prompter, ended and window are initialised
        // from it, and the window, declared last, is destroyed while the context still exists.
        test::TestContext ctx;
        test::FakePrompter& prompter = ctx.prompter;
        const bool& ended = ctx.ended;
        MainWindow window{ctx.context};
    };

    // Separators come out as "-", so comparing with a list checks the grouping of a menu along
    // with the order of its items.
    static QStringList captions(const QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void captionAndControls() {
        Fixture f;
        f.window.load();
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Foldrune V1.3.929-Quindlo软件"));
        // findChild searches the whole widget tree, so a control may move to another parent
        // without failing here, but its object name must stay. The name is printed when a lookup
        // fails.
        for (const char* name :
             {"LV2", "Lv1", "Lv3", "Label1", "Label2", "Picture2", "P1", "Picture3", "Picture1", "Check1",
              "Command1", "Command2", "StatusBar1", "Label5", "Label4"}) {
            QVERIFY2(f.window.findChild<QWidget*>(QString::fromUtf8(name)), name);
        }
        // isHidden() rather than isVisible(): this window is never shown, so isVisible() would be
        // false for every child, while isHidden() is true only for one that was hidden itself.
        QVERIFY(f.window.findChild<QWidget*>(QStringLiteral("Lv3"))->isHidden());
        QVERIFY(f.window.check1()->isChecked());
        QCOMPARE(f.window.label("Label2")->text(), QStringLiteral("0"));
        QCOMPARE(f.window.lv2()->accessibleName(), QStringLiteral("文件夹列表"));
        QCOMPARE(f.window.lv1()->accessibleName(), QStringLiteral("文件列表"));
        QCOMPARE(f.window.lv2()->model()->columnCount(), 8);
        QCOMPARE(f.window.lv2()->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("较上次"));
        // The caption ends in a space, and the comparison counts it.
        QCOMPARE(f.window.lv2()->model()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("子目录总数 "));
        QCOMPARE(f.window.lv1()->model()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("已存在(小时)"));
        QVERIFY(f.window.picture3()->isHidden());
        QVERIFY(f.window.picture1()->isHidden());
    }

    void menusInDesignedOrder() {
        Fixture f;
        // text() keeps the ampersand that marks the access key, so a changed key fails here just
        // as a changed caption does.
        const QList<QAction*> top = f.window.menuBar()->actions();
        QCOMPARE(top.size(), 4);
        QCOMPARE(top[0]->text(), QStringLiteral("文件夹列表(&D)"));
        QCOMPARE(top[1]->text(), QStringLiteral("文件列表(&F)"));
        QCOMPARE(top[2]->text(), QStringLiteral("工具(&T)"));
        QCOMPARE(top[3]->text(), QStringLiteral("帮助(&H)"));
        QCOMPARE(captions(f.window.menu(QStringLiteral("menu_LV1"))),
                 (QStringList{"打开所在目录", "打开文件", "用记事本打开文件", "-", "选择", "选中项",
                              "清空列表", "-", "按条件选择...", "导出为CSV文件...", "-", "查找重复文件...",
                              "查看空间分布图..."}));
        QCOMPARE(captions(f.window.menu(QStringLiteral("menu针对勾选目录"))),
                 (QStringList{"扫描所有文件到下方列表", "计算目录大小", "统计子目录总数", "统计文件总数", "-",
                              "统计下层子目录数", "统计下层文件数"}));
        QCOMPARE(captions(f.window.menu(QStringLiteral("menu选中项"))),
                 (QStringList{"复制选中项到资源管理器", "移动选中的文件到...", "删除选中项"}));
        const QStringList lv2 = captions(f.window.menu(QStringLiteral("menu_LV2")));
        QCOMPARE(lv2.first(), QStringLiteral("添加文件夹"));
        // The designed items end with 退出软件; what was added since follows them.
        QCOMPARE(lv2.mid(lv2.size() - 6), (QStringList{"退出软件", "-", "导出为CSV文件...", "查看大小变化...",
                                                       "排除规则...", "查看空间分布图..."}));
        // One of the six separators is among the last six entries checked above, so five stand
        // between the designed items.
        QCOMPARE(lv2.count(QStringLiteral("-")), 6);
    }

    void onlyBuiltCommandsAreEnabled() {
        Fixture f;
        QVERIFY(f.window.action(QStringLiteral("menu退出软件"))->isEnabled());
        // An item that is not wired to code stays disabled.
        QAction* unwired = f.window.menu(QStringLiteral("menu工具"))->addAction(QStringLiteral("未接线"));
        // Commands are registered under the object names of the actions, not their captions. A new
        // QAction starts out enabled, so it takes refreshMenus to find no command under this name
        // and disable it.
        unwired->setObjectName(QStringLiteral("menu未接线"));
        refreshMenus(&f.window);
        QVERIFY(!unwired->isEnabled());
        // The newest registration of a name is the one that runs.
        bool ran = false;
        // The window is already built, so this registration comes after those made for it. The
        // item must reach the newer function without another refreshMenus.
        f.ctx.context.commands().add("menu在桌面创建快捷方式", [&] { ran = true; });
        QAction* item = f.window.action(QStringLiteral("menu在桌面创建快捷方式"));
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(ran);
    }

    void busyPanelProtocol() {
        Fixture f;
        // The panel can only report itself visible when its window is shown too.
        f.window.show();
        // Raised beforehand to prove that beginBusy lowers it; a stop left over from an earlier
        // job would otherwise end the next one at once.
        gStop = true;
        f.ctx.context.beginBusy(f.window.picture3(), QStringLiteral("正在统计，请稍候......"));
        QVERIFY(!gStop);
        QVERIFY(f.window.picture3()->isVisible());
        QCOMPARE(f.window.picture3()->label()->text(), QStringLiteral("正在统计，请稍候......"));
        QTest::mouseClick(f.window.picture3()->stopButton(), Qt::LeftButton);
        QVERIFY(gStop);
        // Ending the job hides the panel and sets the closing text directly: both are checked with
        // no event processing in between.
        f.ctx.context.endBusy(f.window.picture3(), QStringLiteral("完成！"));
        QVERIFY(!f.window.picture3()->isVisible());
        QCOMPARE(f.ctx.context.status().text(), QStringLiteral("完成！"));
        // Without a command, the stop button only raises the flag.
        QTest::mouseClick(f.window.picture1()->stopButton(), Qt::LeftButton);
        QVERIFY(gStop);
    }

    void workerStatusIsThrottledToTheLatest() {
        Fixture f;
        StatusText& status = f.ctx.context.status();
        // Reads the label on the status bar, which is what the user sees, and not the text held by
        // StatusText.
        const auto panel3 = [&f] {
            return f.window.findChild<QLabel*>(QStringLiteral("statusPanel"))->text();
        };
        QThread* worker = QThread::create([&] {
            for (int i = 0; i < 10000; ++i)
                status.status("统计目录：/a/" + std::to_string(i));
        });
        // wait() blocks the interface thread, so no event is handled while the 10000 texts arrive.
        // The label can only catch up once QTRY_COMPARE runs the event loop, and must then show
        // number 9999.
        worker->start();
        worker->wait();
        delete worker;
        // However fast the texts came, the last folder's text is the one left standing.
        QTRY_COMPARE(panel3(), QStringLiteral("统计目录：/a/9999"));
        status.status("统计目录：/b");
        status.status("统计目录：/c");
        QTRY_COMPARE(panel3(), QStringLiteral("统计目录：/c"));
        // A text set on the interface thread wins over one still waiting.
        status.status("统计目录：/late");
        // setNow has to discard the waiting text as well as write its own. processEvents gives a
        // late delivery the chance to overwrite the label, which must still read 完成.
        status.setNow(QStringLiteral("完成"));
        QCoreApplication::processEvents();
        QCOMPARE(panel3(), QStringLiteral("完成"));
    }

    void listsRefuseInPlaceEditing() {
        Fixture f;
        f.window.catalogue().appendFolder("a", "/tmp", false);
        // Model rows count from 0 and catalogue positions from 1, so index(0, 0) and checked(1)
        // speak of the same folder.
        const QModelIndex cell = f.window.lv2()->model()->index(0, 0);
        QVERIFY(!(f.window.lv2()->model()->flags(cell) & Qt::ItemIsEditable));
        // A second barrier besides the missing editable flag: with no edit triggers, neither a
        // double click nor a key opens an editor.
        QCOMPARE(f.window.lv2()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(f.window.lv1()->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The check box still toggles.
        QVERIFY(f.window.lv2()->model()->setData(cell, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(f.window.catalogue().checked(1));
    }

    void columnWidthsByNumberFromOne() {
        Fixture f;
        ReportView* lv2 = f.window.lv2();
        const auto widths = [lv2] {
            QList<int> out;
            for (int c = 0; c < lv2->model()->columnCount(); ++c)
                out << lv2->columnWidth(c);
            return out;
        };
        const QList<int> before = widths();
        // Columns are numbered 1 to 8 here, so 0 and 9 lie just outside and must change nothing.
        // Number 1 is section 0 of the header, as the next check shows.
        SetColumnWidth(lv2, 0, 300);
        SetColumnWidth(lv2, 9, 300);
        QCOMPARE(widths(), before);
        SetColumnWidth(lv2, 1, 123);
        QCOMPARE(lv2->columnWidth(0), 123);
        // Fitting takes the wider of the caption and the cells.
        f.window.catalogue().appendFolder(std::string(80, 'x'), "/", false);
        // The 80 letters must push the first column from 123 past 300 pixels, while the fourth
        // must not become narrower than its caption needs.
        AutoSizeColumns(lv2);
        QVERIFY(lv2->columnWidth(0) > 300);
        QVERIFY(lv2->columnWidth(3) >= lv2->header()->sectionSizeHint(3));
    }

    void fittingMeasuresTheRowsAListNamesAsWidest() {
        // Qt measures the first thousand rows; a long cell far below them is named by the list.
        struct Rows : TextReportList {
            using TextReportList::TextReportList;
            // Positions count from 1: the long text is appended when i is 1399, which makes it row
            // 1400. Among the rows Qt measures by itself there is only "x", so a wrong number here
            // would leave the column narrow.
            std::vector<std::size_t> widestRows() const override { return {1400}; }
        } rows({{"名"}});
        for (int i = 0; i < 1500; ++i)
            rows.append(i == 1399 ? std::string(120, 'w') : "x");
        ReportView view;
        ReportListModel model(rows, false);
        view.setModel(&model);
        AutoSizeColumns(&view);
        QVERIFY(view.columnWidth(0) >= view.fontMetrics().horizontalAdvance(QString(120, QLatin1Char('w'))));
    }

    void loadsAndSavesTheListFileAtShutdown() {
        test::TestDir dir;
        const std::string a = dir.mkdir("甲");
        const std::string b = dir.mkdir("b");
        const std::string listFile = foldrune::listFilePath();
        {
            // The file is written from a separate catalogue that is gone before the window exists,
            // so whatever the window shows came from the file.
            Catalogue seed;
            seed.appendFolder("第一", a, true);
            seed.appendFolder("second", b, false);
            seed.appendFolder("unplugged", dir / "disk/", true);  // not there at this start
            QVERIFY(保存文件夹列表到文件(seed, listFile).saved);
        }
        Fixture f;
        f.window.load();
        // The missing folder is still a row of the catalogue; only the count in the label leaves
        // it out.
        QCOMPARE(f.window.catalogue().count(), std::size_t{3});
        QCOMPARE(f.window.label("Label2")->text(), QStringLiteral("2"));  // only folders that are there
        // The missing folder's row is greyed and says why.
        const QAbstractItemModel* model = f.window.findChild<ReportView*>(QStringLiteral("LV2"))->model();
        QVERIFY(model->index(2, 1).data(ReportListModel::kDimmedRole).toBool());
        QVERIFY(!model->index(1, 1).data(ReportListModel::kDimmedRole).toBool());
        QCOMPARE(model->index(2, 0).data(Qt::ToolTipRole).toString(),
                 QString::fromUtf8(kUnavailableFolderTip));
        QVERIFY(!model->index(1, 0).data(Qt::ToolTipRole).isValid());
        // "unplugged" was saved as checked, yet it is not among the checked paths while its folder
        // is missing. Its check mark is not lost, as the file written at the end shows.
        QCOMPARE(f.window.catalogue().checkedPaths(), std::vector<std::string>{a});
        // Order matters, as removing a row moves the later ones up: position 2 is "second" now,
        // but would be "unplugged" once the first row is gone.
        f.window.catalogue().setChecked(2, true);
        f.window.catalogue().remove(1);
        f.window.close();
        QVERIFY(f.ended);
        QVERIFY(f.prompter.shown.empty());
        // A line holds the check mark, name and path, ended by CR LF. The missing folder keeps its
        // 1, so a disk that is absent for one run does not lose its place or its mark.
        QCOMPARE(test::TestDir::read(listFile),
                 "1|second|" + b + "\r\n1|unplugged|" + (dir / "disk/") + "\r\n");
    }

    void failedSaveIsReportedBeforeTheEnd() {
        // A folder standing where the list file belongs cannot be replaced, not even by root.
        const std::string listFile = foldrune::listFilePath();
        ::unlink(listFile.c_str());
        // The unlink before this clears a list file left by an earlier test, which would make
        // mkdir fail.
        QVERIFY(::mkdir(listFile.c_str(), 0700) == 0);
        test::TestDir dir;
        Fixture f;
        f.window.load();
        // Told at start-up, with the reason.
        const std::string reason = "文件夹列表文件的位置上是一个文件夹：" + listFile;
        // The message may come only after load() has returned, so the event loop is run until it
        // is there.
        QTRY_COMPARE(f.prompter.shown.size(), std::size_t{1});
        QCOMPARE(f.prompter.shown[0].form, 'E');
        QCOMPARE(f.prompter.shown[0].text, cannotSaveAtStartMessage(listFile, reason));
        f.window.catalogue().appendFolder("x", dir.path(), true);
        f.window.close();
        ::rmdir(listFile.c_str());
        // A failed save is reported but does not keep the program open. The folder is removed
        // before these checks because a failing check leaves the test at once and would leave the
        // folder behind.
        QVERIFY(f.ended);
        QCOMPARE(f.prompter.shown.size(), std::size_t{2});
        QCOMPARE(f.prompter.shown[1].form, 'E');
        QCOMPARE(QString::fromStdString(f.prompter.shown[1].text),
                 QStringLiteral("无法保存文件夹列表：") + QString::fromStdString(listFile) +
                     QStringLiteral("\r\n原因：") + QString::fromStdString(reason));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
