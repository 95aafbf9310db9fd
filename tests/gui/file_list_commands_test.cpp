// SPDX-License-Identifier: GPL-3.0-or-later
// The file-list menu of the main window offscreen: the refresh rules, selecting, opening, copying
// to the clipboard, moving through the dialog, deleting to the trash and clearing, with the
// header's totals kept in step.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "context/BusyPanel.h"
#include "copymove/ui/fCopyMove.h"
#include "filelist/FileList.h"
#include "filelist/ui/ScanRunner.h"
#include "report/ui/ReportView.h"

using namespace foldrune;
using test::TestDir;

namespace {

using test::exists;

}  // namespace

class FileListCommandsTest : public QObject {
    Q_OBJECT

    struct Fixture {
        test::TestContext ctx;
        TestDir dir;
        MainWindow window{ctx.context};
        // Refers into window and so must be declared after it. The same order makes the window go
        // before the directory and the context it uses when the fixture is destroyed.
        FileList& rows = window.fileList();

        explicit Fixture(const std::vector<std::string>& files) {
            window.load();
            window.show();
            // The start-up work must end before the scan below is started, as both use the one
            // worker.
            QTRY_VERIFY(!ctx.context.busy());
            for (const std::string& f : files)
                dir.write("files/" + f, std::string(2048, 'x'));
            dir.mkdir("files");
            QVERIFY(window.scan().run({dir / "files"}));
            QTRY_VERIFY(!ctx.context.busy());
        }
        std::size_t positionOf(const std::string& name) const {
            // Rows are keyed by full path. The position counts from 1, so code that goes to the Qt
            // model has to subtract 1.
            return rows.positionOfKey(dir / "files/" + name);
        }
        void select(std::initializer_list<const char*> names) {
            // Clears first, so the named rows are the whole selection and an empty list means
            // nothing is selected. Menu states do not follow until refresh() is called.
            rows.selectAll(false);
            for (const char* name : names)
                rows.setSelected(positionOf(name), true);
        }
        QMenu* menuLv1() const { return window.menu(QStringLiteral("menu_LV1")); }
        // Opens menu_LV1 as the menu bar or a right-click does and answers its states.
        void refresh() { Q_EMIT menuLv1()->aboutToShow(); }
        bool enabled(const char* name) const { return window.action(QString::fromUtf8(name))->isEnabled(); }
        QStringList selectEntries() const {
            QStringList out;
            for (QAction* a : window.menu(QStringLiteral("menu选择"))->actions())
                out << a->text();
            return out;
        }
        // Looks an entry up by its caption. The submenu is rebuilt when the menu opens, so call
        // this after refresh() and do not keep the pointer across another one. Null means that no
        // entry has the caption.
        QAction* entry(const QString& caption) const {
            for (QAction* a : window.menu(QStringLiteral("menu选择"))->actions()) {
                if (a->text() == caption)
                    return a;
            }
            return nullptr;
        }
        QString label(const char* name) const { return window.label(name)->text(); }
    };

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void refreshRules() {
        Fixture f({"a.txt", "b.doc", "c.TXT", "README"});
        // These commands act on one file and need exactly one selected row; the next group needs
        // at least one. The three cases below, with none, one and two rows selected, tell the two
        // rules apart.
        const char* open[] = {"menu_打开所在目录", "menu_打开文件", "menu_用记事本打开文件"};
        const char* selected[] = {"menu_删除选中项", "menu复制选中项到资源管理器", "menu移动选中的文件到"};
        const struct {
            std::initializer_list<const char*> rows;
            bool open, selected;
        } cases[] = {{{}, false, false}, {{"a.txt"}, true, true}, {{"a.txt", "b.doc"}, false, true}};
        for (const auto& c : cases) {
            f.select(c.rows);
            f.refresh();
            for (const char* name : open)
                QCOMPARE(f.enabled(name), c.open);
            for (const char* name : selected)
                QCOMPARE(f.enabled(name), c.selected);
        }
        // Types are compared without regard to case, so a.txt and c.TXT share one entry, and
        // README, having no extension, adds none.
        QCOMPARE(f.selectEntries(), (QStringList{"全选", "doc 类型文件", "txt 类型文件"}));
        QVERIFY(f.window.menu(QStringLiteral("menu选择"))->menuAction()->isEnabled());
        f.refresh();  // rebuilt, never doubled
        QCOMPARE(f.selectEntries().size(), 3);

        f.window.action(QStringLiteral("menu清空列表"))->trigger();
        f.refresh();
        QCOMPARE(f.selectEntries(), QStringList{"全选"});
        // With no rows the select-all entry is still in the submenu, but the submenu itself can no
        // longer be opened.
        QVERIFY(!f.window.menu(QStringLiteral("menu选择"))->menuAction()->isEnabled());
    }

    void selectAllAndByType() {
        Fixture f({"a.txt", "b.doc", "c.TXT", "README"});
        // This row is selected beforehand to show that choosing a type replaces the selection: the
        // count below is 2, not 3.
        f.select({"b.doc"});
        f.refresh();
        f.entry(QStringLiteral("txt 类型文件"))->trigger();
        QCOMPARE(f.ctx.prompter.last(), std::string("您选中了2个文件。 "));
        QCOMPARE(f.rows.selectedCount(), 2u);
        QVERIFY(f.rows.selected(f.positionOf("a.txt")) && f.rows.selected(f.positionOf("c.TXT")));

        // Emptied so that the check at the end proves that selecting all shows no message, unlike
        // selecting by type.
        f.ctx.prompter.shown.clear();
        f.window.action(QStringLiteral("menu_全选"))->trigger();
        QCOMPARE(f.rows.selectedCount(), 4u);
        QVERIFY(f.ctx.prompter.shown.empty());
    }

    void openCommands() {
        Fixture f({"a b.txt", "gone.txt"});
        f.select({"a b.txt"});
        f.refresh();
        f.window.action(QStringLiteral("menu_打开文件"))->trigger();
        f.window.action(QStringLiteral("menu_用记事本打开文件"))->trigger();
        f.window.action(QStringLiteral("menu_打开所在目录"))->trigger();
        // Opening as text is recorded in its own list, so this one holds the file and then its
        // folder, with the closing slash. The space in the file name must come through unchanged.
        QCOMPARE(f.ctx.desktop.opened, (std::vector<std::string>{f.dir / "files/a b.txt", f.dir / "files/"}));
        QCOMPARE(f.ctx.desktop.openedAsText, std::vector<std::string>{f.dir / "files/a b.txt"});

        // A double-click opens the row under it.
        const QModelIndex index =
            f.window.lv1()->model()->index(static_cast<int>(f.positionOf("gone.txt")) - 1, 0);
        ::unlink((f.dir / "files/gone.txt").c_str());
        // The selection is still "a b.txt", which exists, so the message about a missing file can
        // come only from the row under the double-click.
        Q_EMIT f.window.lv1()->doubleClicked(index);
        QCOMPARE(f.ctx.prompter.last(), std::string("此文件不存在！"));
        f.select({"gone.txt"});
        f.window.action(QStringLiteral("menu_用记事本打开文件"))->trigger();
        QCOMPARE(f.ctx.prompter.last(), std::string("此文件不存在！"));
        // With the folder gone as well, the folder command has its own message. The count of
        // opened items stays at the two from before, so none of the failed attempts reached the
        // desktop.
        test::removeTree(f.dir / "files");
        f.window.action(QStringLiteral("menu_打开所在目录"))->trigger();
        QCOMPARE(f.ctx.prompter.last(), std::string("文件夹不存在！"));
        QCOMPARE(f.ctx.desktop.opened.size(), 2u);
    }

    void copyToClipboard() {
        Fixture f({"a.txt", "b.txt", "c.txt"});
        f.select({"a.txt", "c.txt"});
        f.refresh();
        f.window.action(QStringLiteral("menu复制选中项到资源管理器"))->trigger();
        // The scan may list the files in either order, so the expected order is taken from their
        // row positions.
        std::vector<std::string> expected{f.dir / "files/a.txt", f.dir / "files/c.txt"};
        if (f.positionOf("c.txt") < f.positionOf("a.txt"))
            std::swap(expected[0], expected[1]);  // first row to last
        QCOMPARE(f.ctx.clipboard.files, expected);
        QCOMPARE(f.ctx.prompter.last(), std::string("2个文件拷贝成功."));
        QVERIFY(f.window.picture1()->isHidden());
        // Makes the test clipboard refuse the files, which must lead to the failure message.
        f.ctx.clipboard.accept = false;
        f.window.action(QStringLiteral("menu复制选中项到资源管理器"))->trigger();
        QCOMPARE(f.ctx.prompter.last(), std::string("无法拷贝文件！"));
    }

    void deleteToTheTrash() {
        Fixture f({"a.txt", "b.txt", "keep.txt", "gone.txt"});
        QCOMPARE(f.label("Label8"), QStringLiteral("文件总数：4"));
        ::unlink((f.dir / "files/gone.txt").c_str());
        // gone.txt is selected although it has just been removed from the disk. Its row must leave
        // the list with the others and the closing message stays the ordinary one, so 4 - 3 = 1
        // row remains.
        f.select({"a.txt", "b.txt", "gone.txt"});
        f.refresh();
        f.window.action(QStringLiteral("menu_删除选中项"))->trigger();
        // The deleting runs on the worker, so the panel is already up when the trigger returns,
        // and the files may still be there until the wait below ends.
        QVERIFY(!f.window.picture1()->isHidden());
        QCOMPARE(f.window.picture1()->label()->text(), QStringLiteral("正在删除，请稍候......"));
        QTRY_VERIFY(!f.ctx.context.busy());
        QTRY_VERIFY(f.window.picture1()->isHidden());
        QCOMPARE(f.ctx.prompter.last(), std::string("删除文件完成。"));
        QCOMPARE(f.rows.count(), 1u);
        QCOMPARE(f.label("Label8"), QStringLiteral("文件总数：1"));
        // The remaining keep.txt has the fixture's 2048 bytes, which is 2.00 KB.
        QCOMPARE(f.label("Label10"), QStringLiteral("目录大小：2.00 KB"));
        QVERIFY(exists(std::string(::getenv("XDG_DATA_HOME")) + "/Trash/files/a.txt"));
        QVERIFY(exists(f.dir / "files/keep.txt"));
    }

    void stopEndsTheDeletingAndTheListFollowsTheDisk() {
        std::vector<std::string> names;
        // Enough files for the deleting to be still under way when the stop button is clicked;
        // with a handful it could finish first.
        for (int i = 0; i < 500; ++i)
            names.push_back("f" + std::to_string(i) + ".txt");
        Fixture f(names);
        f.window.action(QStringLiteral("menu_全选"))->trigger();
        f.refresh();
        f.window.action(QStringLiteral("menu_删除选中项"))->trigger();
        QTest::mouseClick(f.window.picture1()->stopButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.ctx.context.busy());
        // A stopped run ends with the same message as a complete one, so the message does not tell
        // the two apart.
        QCOMPARE(f.ctx.prompter.last(), std::string("删除文件完成。"));
        // How many files go before the stop differs from run to run, so the list is compared with
        // what is left on the disk, not with a fixed number.
        const std::size_t left = test::folderEntries(f.dir / "files").size();
        QVERIFY(left > 0);               // the stop ended the deleting early
        QCOMPARE(f.rows.count(), left);  // rows of the files deleted before the stop have gone
        QCOMPARE(f.label("Label8"), QStringLiteral("文件总数：%1").arg(left));
    }

    void moveThroughTheDialog() {
        Fixture f({"a.txt", "b.txt", "keep.txt"});
        f.select({"a.txt", "b.txt"});
        f.refresh();
        const std::string destination = f.dir / "dest/";
        // Cancelled without a run: every row and total stays.
        QTimer::singleShot(0, [] {
            // The trigger below does not return while the dialog is open, so this code is queued
            // first and runs in the dialog's own event loop. Unless it closes the dialog, the test
            // hangs.
            auto* dialog = qobject_cast<fCopyMove*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("正在移动：2 个文件..."));
            QVERIFY(dialog->移动文件);
            dialog->Command2->click();
        });
        f.window.action(QStringLiteral("menu移动选中的文件到"))->trigger();
        QCOMPARE(f.rows.count(), 3u);
        QCOMPARE(f.label("Label8"), QStringLiteral("文件总数：3"));
        QVERIFY(f.window.picture1()->isHidden());

        QTimer::singleShot(0, [destination] {
            auto* dialog = qobject_cast<fCopyMove*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->Combo1->setEditText(QString::fromStdString(destination));
            // Connected before the run is started, so its end cannot be missed. Command2 then
            // closes the dialog and lets the blocked trigger return.
            QObject::connect(dialog, &fCopyMove::runEnded, dialog, [dialog] { dialog->Command2->click(); });
            dialog->Command1->click();
        });
        f.window.action(QStringLiteral("menu移动选中的文件到"))->trigger();
        // The dialog has closed by now, so the result can be checked without waiting.
        QCOMPARE(f.ctx.prompter.last(), std::string("移动文件完成！"));
        // The two moved files leave the list even though they still exist elsewhere: 3 - 2 = 1
        // row.
        QCOMPARE(f.rows.count(), 1u);
        QCOMPARE(f.label("Label8"), QStringLiteral("文件总数：1"));
        QCOMPARE(TestDir::read(destination + "a.txt"), std::string(2048, 'x'));
        QVERIFY(f.window.picture1()->isHidden());
    }

    void clearingLeavesTheHeader() {
        Fixture f({"a.txt"});
        // Both texts are taken before the clearing. Unlike deleting and moving, clearing empties
        // the rows but keeps the totals of the last scan in the header.
        const QString files = f.label("Label8"), size = f.label("Label10");
        f.window.action(QStringLiteral("menu清空列表"))->trigger();
        QCOMPARE(f.rows.count(), 0u);
        QCOMPARE(f.label("Label8"), files);
        QCOMPARE(f.label("Label10"), size);
    }

    void selectingByConditionsThroughTheDialog() {
        Fixture f({"a.txt", "b.log", "old.log"});
        f.refresh();
        QVERIFY(f.enabled("menu按条件选择"));
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog && dialog->objectName() == QStringLiteral("selectByConditionDialog"));
            dialog->findChild<QCheckBox*>(QStringLiteral("nameOn"))->setChecked(true);
            // Written in capitals to show that the pattern ignores case: it has to match b.log and
            // old.log and leave a.txt out.
            dialog->findChild<QLineEdit*>(QStringLiteral("namePattern"))->setText(QStringLiteral("*.LOG"));
            dialog->findChild<QPushButton*>(QStringLiteral("selectButton"))->click();
        });
        f.window.action(QStringLiteral("menu按条件选择"))->trigger();
        QCOMPARE(f.rows.selectedCount(), 2u);
        QVERIFY(f.rows.selected(f.positionOf("b.log")) && f.rows.selected(f.positionOf("old.log")));
        QCOMPARE(f.ctx.prompter.last(), std::string("您选中了2个文件。 "));

        // Cancelled: the selection stays as it was.
        QTimer::singleShot(0, [] {
            QApplication::activeModalWidget()
                ->findChild<QPushButton*>(QStringLiteral("cancelButton"))
                ->click();
        });
        f.window.action(QStringLiteral("menu按条件选择"))->trigger();
        QCOMPARE(f.rows.selectedCount(), 2u);
    }

    // The strip tells the space the listed files take and what deleting the selected ones would
    // free, a moment after the rows or the selection change; a narrow window hides them first.
    void theStripTellsTheSpaceTakenAndFreed() {
        Fixture f({"a.txt", "b.txt", "c.txt"});
        // Wide enough for the strip to show the space labels, which a narrow window hides.
        f.window.resize(1600, 600);
        QTRY_COMPARE(f.label("usedSpaceLabel"), QStringLiteral("实际占用：12.00 KB"));
        QCOMPARE(f.label("freedSpaceLabel"), QStringLiteral("删除选中项可释放：0 Byte"));
        f.select({"a.txt", "c.txt"});
        // Space is counted in whole disk blocks, not file lengths: a 2048-byte file takes a
        // 4096-byte block, so two selected files give 8192 bytes or 8.00 KB, and all three give
        // the 12.00 KB above. The figures depend on the test folder's file system using such
        // blocks.
        QTRY_COMPARE(f.label("freedSpaceLabel"), QStringLiteral("删除选中项可释放：8.00 KB"));
        f.window.resize(800, 600);
        QTRY_VERIFY(f.window.label("freedSpaceLabel")->isHidden());
    }

    void exportingTheFileListAsCsv() {
        Fixture f({"a.txt", "照片.jpg"});
        // Given without an extension; the file is expected under the same name with .csv added.
        f.ctx.picker.saveAnswer = f.dir / "导出";
        f.refresh();
        QVERIFY(f.enabled("menu导出文件列表"));
        f.window.action(QStringLiteral("menu导出文件列表"))->trigger();
        // The rows are written by the worker, so the file and the message are complete only after
        // this wait.
        QTRY_VERIFY(!f.ctx.context.busy());
        const std::string path = f.dir / "导出.csv";
        QCOMPARE(f.ctx.prompter.last(), "已导出2行到：" + path);
        const std::string csv = TestDir::read(path);
        // The file opens with the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding of the Chinese headings, and its lines end in CR LF.
        QVERIFY(
            csv.starts_with("\xEF\xBB\xBF文件名,大小(KB),创建时间,已存在(小时),扩展名,所在目录,类型,占用(KB),"
                            "完整路径,大小(字节)\r\n"));
        // Matches the end of one row, the full path and the size in bytes, so neither the order of
        // the rows nor the creation time matters.
        QVERIFY(csv.find("," + f.dir / "files/照片.jpg" + ",2048\r\n") != std::string::npos);
        QVERIFY(f.window.picture1()->isHidden());

        // Cancelling the save dialog writes nothing and says nothing.
        f.ctx.prompter.shown.clear();
        f.ctx.picker.saveAnswer = std::string();
        f.window.action(QStringLiteral("menu导出文件列表"))->trigger();
        // Checked at once, without a wait: after a cancelled dialog no job may have been started
        // at all.
        QVERIFY(!f.ctx.context.busy());
        QVERIFY(f.ctx.prompter.shown.empty());
    }
};

QTEST_MAIN(FileListCommandsTest)
#include "file_list_commands_test.moc"
