// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicates window offscreen: opened from the file-list menu over the checked folders, its
// groups and total, the selection helpers, and the chosen files going to the (test) trash.
#include <sys/stat.h>

#include <fcntl.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "TrashContents.h"
#include "app/MainWindow.h"
#include "catalogue/Catalogue.h"
#include "context/BusyPanel.h"
#include "duplicates/ui/DuplicateCommands.h"
#include "duplicates/ui/DuplicatesWindow.h"

using namespace foldrune;
using test::TestDir;

namespace {

void setModified(const std::string& path, std::time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

QStringList column0(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

}  // namespace

class DuplicatesWindowTest : public QObject {
    Q_OBJECT

    // A checked catalogue row over a tree with one group of three (old, middle, new) and one of two.
    struct Fixture {
        test::TestContext ctx;
        TestDir dir;
        MainWindow window{ctx.context};

        Fixture() {
            window.load();
            window.show();
            QTRY_VERIFY(!ctx.context.busy());
            dir.write("tree/old.txt", "three copies");
            dir.write("tree/sub/middle.txt", "three copies");
            dir.write("tree/new.txt", "three copies");
            dir.write("tree/pair/a.bin", "a pair");
            dir.write("tree/pair/b.bin", "a pair");
            dir.write("tree/single", "alone here");
            setModified(dir / "tree/old.txt", 1000);
            setModified(dir / "tree/sub/middle.txt", 2000);
            setModified(dir / "tree/new.txt", 3000);
            window.catalogue().appendFolder("t", dir / "tree", true);
        }
        QAction* item() const { return window.action(QStringLiteral("menu查找重复文件")); }
        DuplicatesWindow* openAndSearch() {
            refreshMenus(&window);
            item()->trigger();
            DuplicatesWindow* w = window.duplicates().window();
            if (w) {
                // The search starts once the window is shown and ends behind the busy panel.
                QTest::qWait(300);
                [&] { QTRY_VERIFY(!ctx.context.busy()); }();
            }
            return w;
        }
        QPushButton* button(DuplicatesWindow* w, const char* name) const {
            return w->findChild<QPushButton*>(QString::fromUtf8(name));
        }
    };

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void theMenuItemFollowsTheCheckedRowsAndTheWorker() {
        Fixture f;
        refreshMenus(&f.window);
        QVERIFY(f.item()->isEnabled());
        f.window.catalogue().setChecked(1, false);
        refreshMenus(&f.window);
        QVERIFY(!f.item()->isEnabled());
        f.window.catalogue().setChecked(1, true);
        // Another operation on the worker disables it.
        std::atomic<bool> release{false};
        QVERIFY(f.ctx.context.jobs().start([&release] {
            while (!release)
                QThread::msleep(5);
        }));
        refreshMenus(&f.window);
        QVERIFY(!f.item()->isEnabled());
        release = true;
        QTRY_VERIFY(!f.ctx.context.busy());
        refreshMenus(&f.window);
        QVERIFY(f.item()->isEnabled());
    }

    void showsTheGroupsAndTheTotal() {
        Fixture f;
        DuplicatesWindow* w = f.openAndSearch();
        QVERIFY(w);
        QVERIFY(w->busyPanel()->isHidden());
        QCOMPARE(column0(w->list()),
                 (QStringList{QStringLiteral("3 个相同的文件，每个 12 Byte，只保留一个可腾出 24 Byte"),
                              QString::fromStdString(f.dir / "tree/new.txt"),
                              QString::fromStdString(f.dir / "tree/old.txt"),
                              QString::fromStdString(f.dir / "tree/sub/middle.txt"),
                              QStringLiteral("2 个相同的文件，每个 6 Byte，只保留一个可腾出 6 Byte"),
                              QString::fromStdString(f.dir / "tree/pair/a.bin"),
                              QString::fromStdString(f.dir / "tree/pair/b.bin")}));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("totalLabel"))->text(),
                 QStringLiteral("共有 2 组重复文件，多余的副本 3 个，全部清理可腾出 30 Byte"));
        // Header rows cannot be chosen.
        QVERIFY(!(w->list()->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
        // The menu item brings the same window back.
        refreshMenus(&f.window);
        f.item()->trigger();
        QCOMPARE(f.window.duplicates().window(), w);
    }

    void allButTheNewestGoToTheTrash() {
        Fixture f;
        DuplicatesWindow* w = f.openAndSearch();
        QVERIFY(w);
        f.button(w, "keepNewestButton")->click();
        QCOMPARE(w->chosen().size(), 3u);  // old, middle, and one of the pair
        f.button(w, "deleteButton")->click();
        QTRY_VERIFY(!f.ctx.context.busy());
        QVERIFY(test::exists(f.dir / "tree/new.txt"));
        QVERIFY(!test::exists(f.dir / "tree/old.txt"));
        QVERIFY(!test::exists(f.dir / "tree/sub/middle.txt"));
        QVERIFY(test::exists(f.dir / "tree/pair/a.bin") != test::exists(f.dir / "tree/pair/b.bin"));
        QVERIFY(test::trashHolds("three copies"));
        QCOMPARE(f.ctx.prompter.last(), std::string("删除文件完成。"));
        // No group is left, and nothing more can be chosen.
        QCOMPARE(w->list()->topLevelItemCount(), 0);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("totalLabel"))->text(),
                 QStringLiteral("没有找到重复的文件。"));
        QVERIFY(!f.button(w, "deleteButton")->isEnabled());
    }

    void oneCopyOfEveryGroupStays() {
        Fixture f;
        DuplicatesWindow* w = f.openAndSearch();
        QVERIFY(w);
        // Everything in the pair's folder is the whole pair: refused, nothing deleted.
        f.ctx.picker.answer = f.dir / "tree/pair";
        f.button(w, "chooseInFolderButton")->click();
        QCOMPARE(w->chosen().size(), 2u);
        f.button(w, "deleteButton")->click();
        QVERIFY(!f.ctx.context.busy());
        QCOMPARE(f.ctx.prompter.shown.back().form, 'E');
        QVERIFY(test::exists(f.dir / "tree/pair/a.bin") && test::exists(f.dir / "tree/pair/b.bin"));

        // A chosen file written since the search stays, and the window says so.
        f.button(w, "keepOldestButton")->click();  // all but the oldest
        f.dir.write("tree/new.txt", "changed now!");
        f.button(w, "deleteButton")->click();
        QTRY_VERIFY(!f.ctx.context.busy());
        QVERIFY(test::exists(f.dir / "tree/new.txt"));
        QVERIFY(!test::exists(f.dir / "tree/sub/middle.txt"));
        QVERIFY(test::exists(f.dir / "tree/old.txt"));
        QCOMPARE(f.ctx.prompter.shown.back().form, 'E');
        QVERIFY(f.ctx.prompter.last().starts_with("有 1 个文件没有删除"));
    }
};

QTEST_MAIN(DuplicatesWindowTest)
#include "duplicates_window_test.moc"
