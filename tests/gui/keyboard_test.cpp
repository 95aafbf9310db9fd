// SPDX-License-Identifier: GPL-3.0-or-later
// The program from the keyboard, offscreen: Tab moves between the controls of every window and
// never from cell to cell; the keys shown beside menu items run their commands where their list
// has the focus, and only when the menus would let the command run; Escape closes the subfolder
// windows as their close box does; windows and lists are named for assistive technology.
#include <unistd.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>

#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "catalogue/Catalogue.h"
#include "filelist/FileList.h"
#include "filelist/ui/ScanRunner.h"
#include "report/ui/ReportView.h"
#include "shell/DataFolder.h"
#include "subfolders/ui/SubfolderWindows.h"
#include "subfolders/ui/fDirList.h"
#include "subfolders/ui/fDirListBlank.h"

using namespace foldrune;
using test::TestDir;

namespace {

QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

// Where Tab and Shift+Tab lead from each control, starting at first.
QStringList tabChain(QWidget* first, bool back, int steps) {
    first->setFocus(Qt::TabFocusReason);
    QStringList chain{focusName()};
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        chain << focusName();
    }
    return chain;
}

// Counts the close events a window receives.
struct CloseCounter : QObject {
    explicit CloseCounter(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        count += event->type() == QEvent::Close;
        return QObject::eventFilter(watched, event);
    }
    int count = 0;
};

bool activate(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    // The main window with one catalogue row over a folder of three files, scanned into the list.
    struct Fixture {
        test::TestContext ctx;
        TestDir dir;
        MainWindow window{ctx.context};
        FileList& rows = window.fileList();

        Fixture() {
            ::unlink(listFilePath().c_str());  // a test that quits saves the catalogue
            for (const char* name : {"a.txt", "b.txt", "c.txt"})
                dir.write(std::string("files/") + name, "x");
            window.load();
            window.catalogue().appendFolder("files", dir / "files/", true);
            window.catalogue().setSelected(1, true);
            QVERIFY(activate(&window));
            QTRY_VERIFY(!ctx.context.busy());
            QVERIFY(window.scan().run({dir / "files/"}));
            QTRY_VERIFY(!ctx.context.busy());
        }
        void select(std::initializer_list<const char*> names) {
            rows.selectAll(false);
            for (const char* name : names)
                rows.setSelected(rows.positionOfKey(dir / "files/" + name), true);
        }
        QWidget* widget(const char* name) const {
            return window.findChild<QWidget*>(QString::fromUtf8(name));
        }
        // Waits for the job a key started; false when it does not end.
        static bool idle(Fixture& f) {
            return QTest::qWaitFor([&f] { return !f.ctx.context.busy(); });
        }
        std::string trashed(const char* name) const {
            return std::string(::getenv("XDG_DATA_HOME")) + "/Trash/files/" + name;
        }
    };

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void tabMovesBetweenControls() {
        Fixture f;
        // Catalogue, the strip's check box, the file list, and round again; the other way back.
        QCOMPARE(tabChain(f.window.lv2(), false, 3), (QStringList{"LV2", "Check1", "Lv1", "LV2"}));
        QCOMPARE(tabChain(f.window.lv2(), true, 3), (QStringList{"LV2", "Lv1", "Check1", "LV2"}));
        // Ctrl+Tab leaves a list as Tab does, and the current row stays where it was.
        f.window.lv1()->setFocus();
        const QModelIndex current = f.window.lv1()->currentIndex();
        QTest::keyClick(f.window.lv1(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(focusName(), QStringLiteral("LV2"));
        QCOMPARE(f.window.lv1()->currentIndex(), current);
        // While a busy panel shows, its stop button is on the way.
        f.ctx.context.beginBusy(f.window.picture3(), QStringLiteral("正在扫描，请稍候......"));
        QVERIFY(tabChain(f.window.lv2(), false, 4).contains(QStringLiteral("Command1")));
        f.ctx.context.endBusy(f.window.picture3());

        // In the subfolder windows a list is one stop of the chain, whatever its rows.
        SubfolderWindows* windows = f.window.findChild<SubfolderWindows*>();
        for (QWidget* w : {static_cast<QWidget*>(windows->openAll(f.dir / "files")),
                           static_cast<QWidget*>(windows->openEmpty(f.dir / "files"))}) {
            QVERIFY(activate(w));
            QTRY_VERIFY(!f.ctx.context.busy());
            auto* list = w->findChild<ReportView*>(QStringLiteral("Lv1"));
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() != list, qPrintable(w->objectName()));
            QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == w);
            w->close();
        }
    }

    // A list reached with Tab or Shift+Tab while nothing in it is selected selects its current row,
    // so the commands on the selected row reach a list of one row from the keyboard too.
    void tabIntoAListSelectsItsCurrentRow() {
        Fixture f;
        f.window.catalogue().setSelected(1, false);
        f.select({});
        // The views take the lists' selections on the next turn of the event loop.
        QTRY_VERIFY(!f.window.lv2()->selectionModel()->hasSelection());
        QTRY_VERIFY(!f.window.lv1()->selectionModel()->hasSelection());
        QWidget* check = f.widget("Check1");
        check->setFocus(Qt::TabFocusReason);
        QTest::keyClick(check, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("LV2"));
        QCOMPARE(f.window.catalogue().selectedPosition(), 1u);
        f.ctx.prompter.answers = {false};
        QTest::keyClick(f.window.lv2(), Qt::Key_Delete);
        QCOMPARE(f.ctx.prompter.shown.size(), 1u);  // the removal's question, answered no
        QCOMPARE(f.window.catalogue().count(), 1u);

        check->setFocus(Qt::TabFocusReason);
        QTest::keyClick(check, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("Lv1"));
        QCOMPARE(f.rows.selectedCount(), 1u);
        // A selection already there is kept as it is.
        f.select({"b.txt", "c.txt"});
        QTRY_COMPARE(f.window.lv1()->selectionModel()->selectedRows().size(), 2);
        check->setFocus(Qt::TabFocusReason);
        QTest::keyClick(check, Qt::Key_Tab);
        QCOMPARE(f.rows.selectedCount(), 2u);
    }

    // Each key with the state it meets, and what must (or must not) have happened.
    void keysRunTheirMenuCommands() {
        struct Case {
            const char* what;
            const char* focus;
            int key;
            Qt::KeyboardModifiers modifiers;
            std::function<void(Fixture&)> before;
            std::function<bool(Fixture&)> after;
        };
        const auto rowsLeft = [](Fixture& f) { return f.rows.count(); };
        const Case cases[] = {
            {"Delete in the file list trashes the selected files",
             "Lv1",
             Qt::Key_Delete,
             {},
             [](Fixture& f) { f.select({"b.txt"}); },
             [&](Fixture& f) {
                 return Fixture::idle(f) && rowsLeft(f) == 2 && test::exists(f.trashed("b.txt")) &&
                        f.ctx.prompter.last() == "删除文件完成。";
             }},
            {"Delete with nothing selected does nothing",
             "Lv1",
             Qt::Key_Delete,
             {},
             [](Fixture& f) { f.select({}); },
             [&](Fixture& f) { return rowsLeft(f) == 3 && f.ctx.prompter.shown.empty(); }},
            {"Delete in the catalogue asks before removing its row",
             "LV2",
             Qt::Key_Delete,
             {},
             [](Fixture& f) {
                 f.select({"a.txt"});
                 f.ctx.prompter.answers = {true};
             },
             [](Fixture& f) {
                 return f.window.catalogue().count() == 0 && f.ctx.prompter.shown.size() == 1 &&
                        f.ctx.prompter.shown[0].form == 'Q' && f.rows.count() == 3;
             }},
            {"Enter opens the one selected file",
             "Lv1",
             Qt::Key_Return,
             {},
             [](Fixture& f) { f.select({"c.txt"}); },
             [](Fixture& f) {
                 return f.ctx.desktop.opened == std::vector<std::string>{f.dir / "files/c.txt"};
             }},
            {"Enter with two selected opens nothing", "Lv1", Qt::Key_Enter, Qt::KeypadModifier,
             [](Fixture& f) {
                 f.select({"a.txt", "c.txt"});
             },
             [](Fixture& f) { return f.ctx.desktop.opened.empty(); }},
            {"Ctrl+A selects every file", "Lv1", Qt::Key_A, Qt::ControlModifier,
             [](Fixture& f) { f.select({}); },
             [](Fixture& f) { return f.rows.selectedCount() == 3 && f.ctx.prompter.shown.empty(); }},
            {"Ctrl+C copies the selected files", "Lv1", Qt::Key_C, Qt::ControlModifier,
             [](Fixture& f) { f.select({"a.txt"}); },
             [](Fixture& f) {
                 return f.ctx.clipboard.files == std::vector<std::string>{f.dir / "files/a.txt"} &&
                        f.ctx.prompter.last() == "1个文件拷贝成功.";
             }},
            {"Ctrl+C with nothing selected copies nothing", "Lv1", Qt::Key_C, Qt::ControlModifier,
             [](Fixture& f) { f.select({}); },
             [](Fixture& f) { return f.ctx.clipboard.files.empty() && f.ctx.prompter.shown.empty(); }},
            {"F5 scans the checked folders again",
             "LV2",
             Qt::Key_F5,
             {},
             [](Fixture& f) { f.rows.clear(); },
             [](Fixture& f) { return Fixture::idle(f) && f.rows.count() == 3; }},
            {"Ctrl+Q ends the program",
             "Lv1",
             Qt::Key_Q,
             Qt::ControlModifier,
             {},
             [](Fixture& f) { return f.ctx.ended; }},
        };
        for (const Case& c : cases) {
            Fixture f;
            // The menus were last refreshed with nothing selected: the key looks at the state it meets.
            f.select({});
            refreshMenus(&f.window);
            if (c.before)
                c.before(f);
            QWidget* focus = f.widget(c.focus);
            focus->setFocus();
            QTest::keyClick(focus, static_cast<Qt::Key>(c.key), c.modifiers);
            QVERIFY2(c.after(f), c.what);
        }
    }

    void keysRestWhileAJobRuns() {
        Fixture f;
        f.select({"a.txt"});
        std::atomic<bool> release{false};
        QVERIFY(f.ctx.context.jobs().start([&release] {
            while (!release)
                QThread::msleep(1);
        }));
        f.window.lv1()->setFocus();
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Delete, Qt::KeyboardModifiers{}},
              std::pair{Qt::Key_F5, Qt::KeyboardModifiers{}},
              std::pair{Qt::Key_C, Qt::KeyboardModifiers{Qt::ControlModifier}}})
            QTest::keyClick(f.window.lv1(), key, modifiers);
        // Opening stays available while a job runs, as in the menu.
        QTest::keyClick(f.window.lv1(), Qt::Key_Return);
        f.window.lv2()->setFocus();
        QTest::keyClick(f.window.lv2(), Qt::Key_Delete);
        release = true;
        QTRY_VERIFY(!f.ctx.context.busy());
        QCOMPARE(f.rows.count(), 3u);
        QCOMPARE(f.window.catalogue().count(), 1u);
        QVERIFY(f.ctx.clipboard.files.empty());
        QVERIFY(f.ctx.prompter.shown.empty());
        QCOMPARE(f.ctx.desktop.opened, std::vector<std::string>{f.dir / "files/a.txt"});
    }

    void keysAreShownBesideTheirItems() {
        Fixture f;
        const struct {
            const char* item;
            const char* keys;
        } shown[] = {{"menu_删除选中项", "Del"},
                     {"menu_移走文件夹", "Del"},
                     {"menu扫描勾选的文件夹", "F5"},
                     {"menu_全选", "Ctrl+A"},
                     {"menu复制选中项到资源管理器", "Ctrl+C"},
                     {"menu_打开文件", "Return"},
                     {"menu退出软件", "Ctrl+Q"}};
        for (const auto& s : shown) {
            QAction* item = f.window.action(QString::fromUtf8(s.item));
            QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), QString::fromUtf8(s.keys));
        }
        // The captions stay as designed.
        QCOMPARE(f.window.action(QStringLiteral("menu_删除选中项"))->text(), QStringLiteral("删除选中项"));
    }

    void escapeClosesTheSubfolderWindows() {
        Fixture f;
        SubfolderWindows* windows = f.window.findChild<SubfolderWindows*>();
        for (int kind = 0; kind < 2; ++kind) {
            QPointer<QWidget> w = kind == 0 ? static_cast<QWidget*>(windows->openAll(f.dir / "files"))
                                            : static_cast<QWidget*>(windows->openEmpty(f.dir / "files"));
            QVERIFY(activate(w));
            QTRY_VERIFY(!f.ctx.context.busy());
            // Escape closes the window as its close box does, so a walk of its own stops first.
            CloseCounter closes(w);
            auto* list = w->findChild<ReportView*>(QStringLiteral("Lv1"));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Escape);
            QCOMPARE(closes.count, 1);
            QTRY_VERIFY(w.isNull());
        }
        auto* all = windows->openAll(f.dir / "files");
        QCOMPARE(item(all, "menu关闭本窗口")->shortcut(), QKeySequence(Qt::Key_Escape));
        all->close();
    }

    void windowsAndListsAreNamed() {
        Fixture f;
        SubfolderWindows* windows = f.window.findChild<SubfolderWindows*>();
        const QList<QWidget*> all = {&f.window, windows->openAll(f.dir / "files"),
                                     windows->openEmpty(f.dir / "files")};
        for (QWidget* w : all) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::Window);
            QCOMPARE(face->text(QAccessible::Name), w->windowTitle());
            for (ReportView* list : w->findChildren<ReportView*>()) {
                QAccessibleInterface* listFace = QAccessible::queryAccessibleInterface(list);
                QVERIFY2(!listFace->text(QAccessible::Name).isEmpty(), qPrintable(list->objectName()));
            }
        }
        QTRY_VERIFY(!f.ctx.context.busy());
    }

  private:
    static QAction* item(QWidget* window, const char* name) {
        for (QAction* a : window->findChildren<QAction*>(QString::fromUtf8(name))) {
            if (!a->menu())
                return a;
        }
        return nullptr;
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
