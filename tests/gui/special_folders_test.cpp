// SPDX-License-Identifier: GPL-3.0-or-later
// The special-folder commands on a catalogue: rows added once, duplicates and rows the list file
// cannot hold skipped, the completion message every time; the menu items of the main window.
#include <QAction>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <set>

#include "FakePrompter.h"
#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "catalogue/Catalogue.h"
#include "catalogue/SpecialFolders.h"
#include "catalogue/ui/SpecialFolderCommands.h"

using namespace foldrune;

namespace {

const SpecialFolderCommand& command(const char* menu) {
    for (const SpecialFolderCommand& c : specialFolderCommands()) {
        if (std::string(c.menu) == menu)
            return c;
    }
    throw std::logic_error(menu);
}

}  // namespace

class SpecialFoldersTest : public QObject {
    Q_OBJECT

  private:
    test::TestDir dir_;
    std::string savedHome_;

    // The accounts of the four users below; the running user is alice.
    void giveUsers(test::TestContext& ctx) const {
        for (const char* name : {"alice", "张三", "bob", "a|b"})
            ctx.users.list.push_back({name, 1000 + static_cast<unsigned>(ctx.users.list.size()),
                                      dir_ / (std::string("users/") + name), "/bin/bash"});
        ctx.users.uid = 1000;
    }

    // Runs one command and waits for its completion message, which tells how many folders the list
    // file could not hold.
    static void runAndWait(SpecialFolderCommands& commands, test::TestContext& ctx, const char* menu,
                           std::size_t unfit) {
        const std::size_t before = ctx.prompter.shown.size();
        QVERIFY(commands.run(command(menu)));
        QTRY_COMPARE(ctx.prompter.shown.size(), before + 1);
        QCOMPARE(ctx.prompter.shown.back().form, 'I');
        QCOMPARE(ctx.prompter.shown.back().text, specialFolderCompletion(command(menu), unfit));
    }

  private Q_SLOTS:
    void initTestCase() {
        test::isolateUserFolders();
        savedHome_ = std::getenv("HOME");
        for (const char* f : {"users/alice/Documents", "users/张三/文档", "users/bob", "users/a|b/Documents"})
            dir_.mkdir(f);
        dir_.write("users/张三/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
        ::setenv("HOME", (dir_ / "users/alice").c_str(), 1);
    }

    void cleanupTestCase() { ::setenv("HOME", savedHome_.c_str(), 1); }

    void addsEachFolderOnceAndSkipsWhatTheListFileCannotHold() {
        test::TestContext ctx;
        giveUsers(ctx);
        Catalogue catalogue;
        // A row without the final separator does not stop the profile folder from being added.
        catalogue.appendFolder("bob", dir_ / "users/bob", false);
        int autoSized = 0;
        SpecialFolderCommands commands(ctx.context, catalogue, [&autoSized] { ++autoSized; });

        runAndWait(commands, ctx, "menu_用户目录", 1);  // a|b
        std::set<std::string> rows;
        for (std::size_t pos = 2; pos <= catalogue.count(); ++pos)
            rows.insert(catalogue.description(pos) + " " + catalogue.path(pos));
        const std::set<std::string> expected{"电脑用户目录-alice " + dir_ / "users/alice/",
                                             "电脑用户目录-bob " + dir_ / "users/bob/",
                                             "电脑用户目录-张三 " + dir_ / "users/张三/"};
        QCOMPARE(rows, expected);
        QCOMPARE(catalogue.checked(2), false);
        QCOMPARE(catalogue.icon(2), Catalogue::kFolderIcon);
        QCOMPARE(autoSized, 1);

        const std::size_t count = catalogue.count();
        runAndWait(commands, ctx, "menu_用户目录", 1);  // a|b
        QCOMPARE(catalogue.count(), count);

        runAndWait(commands, ctx, "menu_文档目录", 1);
        QCOMPARE(catalogue.count(), count + 2);
        std::set<std::string> documents{catalogue.path(count + 1), catalogue.path(count + 2)};
        QCOMPARE(documents,
                 (std::set<std::string>{dir_ / "users/alice/Documents/", dir_ / "users/张三/文档/"}));

        runAndWait(commands, ctx, "menu_桌面目录", 0);  // nobody has one: only the message
        QCOMPARE(catalogue.count(), count + 2);
    }

    void refusedWhileAJobRuns() {
        test::TestContext ctx;
        Catalogue catalogue;
        SpecialFolderCommands commands(ctx.context, catalogue, {});
        std::atomic<bool> release{false};
        QVERIFY(ctx.context.jobs().start([&release] {
            while (!release)
                QThread::msleep(5);
        }));
        QVERIFY(!commands.run(command("menu_用户目录")));
        release = true;
        QTRY_VERIFY(!ctx.context.busy());
        QCOMPARE(catalogue.count(), std::size_t{0});
        QVERIFY(ctx.prompter.shown.empty());
    }

    void menuItemsAreWired() {
        test::TestContext ctx;
        giveUsers(ctx);
        MainWindow window(ctx.context);
        for (const SpecialFolderCommand& c : specialFolderCommands()) {
            QAction* item = window.action(QString::fromUtf8(c.menu));
            QVERIFY2(item && item->isEnabled(), c.menu);
        }
        window.action(QStringLiteral("menu_文档目录"))->trigger();
        // The a|b profile's documents folder is skipped: the list file could not hold it.
        QTRY_COMPARE(ctx.prompter.last(), specialFolderCompletion(specialFolderCommands()[1], 1));
        QCOMPARE(window.catalogue().count(), std::size_t{2});
    }
};

QTEST_MAIN(SpecialFoldersTest)
#include "special_folders_test.moc"
