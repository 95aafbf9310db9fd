// SPDX-License-Identifier: GPL-3.0-or-later
// The about box and the help links: texts, the system-information button, the guide and the
// addresses kept in the settings, and the box opened from the main window's menu.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "FakePrompter.h"
#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "help/HelpLinks.h"
#include "help/ui/HelpCommands.h"
#include "help/ui/frmAbout.h"
#include "shell/SystemName.h"

using namespace foldrune;

class AboutBoxTest : public QObject {
    Q_OBJECT

  private:
    static QString labelText(const QWidget* box, const char* name) {
        const auto* label = box->findChild<QLabel*>(QString::fromUtf8(name));
        return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromUtf8(name));
    }

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void textsAndSystemInformationButton() {
        test::FakePrompter prompter;
        bool available = false;
        int started = 0;
        frmAbout box(aboutTexts("Debian GNU/Linux 12 (bookworm) [Version: 6.1.0]", "file:///guide#quindlo"),
                     prompter, [&] {
                         ++started;
                         return available;
                     });
        QCOMPARE(box.windowTitle(), QStringLiteral("关于 Foldrune"));
        QCOMPARE(labelText(&box, "lblTitle"), QStringLiteral("Foldrune"));
        QCOMPARE(labelText(&box, "lblVersion"), QStringLiteral("版本 1.3.929"));
        QCOMPARE(labelText(&box, "Label5"),
                 QStringLiteral("本机操作系统：Debian GNU/Linux 12 (bookworm) [Version: 6.1.0]"));
        QCOMPARE(labelText(&box, "lblDescription"), QStringLiteral("软件制作：Quindlo软件"));
        QCOMPARE(labelText(&box, "Label1"), QStringLiteral("网址：file:///guide#quindlo"));
        QCOMPARE(labelText(&box, "lblDisclaimer"), QStringLiteral("欢迎您定制软件。"));
        QVERIFY(box.cmdOK()->isDefault());
        QCOMPARE(box.cmdSysInfo()->text(), QStringLiteral("系统信息(&S)..."));

        box.cmdSysInfo()->click();
        QCOMPARE(prompter.last(), std::string("此时系统信息不可用"));
        available = true;
        box.cmdSysInfo()->click();
        QCOMPARE(prompter.shown.size(), std::size_t{1});
        QCOMPARE(started, 2);

        // Esc closes the box like 确定.
        box.show();
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
    }

    // Each link opens its own page of the guide (an address's "#section" is dropped by the
    // desktop's opener), or the addresses kept in the settings.
    void linksOpenTheirPages() {
        test::TestDir dir;
        const std::string guide = dir.write("guide dir/index.html", "<html></html>");
        for (const char* page : {"version", "quindlo", "custom"})
            dir.write(std::string("guide dir/") + page + ".html", "<html></html>");
        test::TestContext ctx;
        HelpCommands help(ctx.context, nullptr, UserGuide{guide, true}, [] { return false; });
        help.openPage(kVersionPage);
        help.openPage(kUsagePage);
        help.openPage("missing");  // a page that is not there: the first page
        QCOMPARE(ctx.desktop.opened,
                 (std::vector<std::string>{dir / "guide dir/version.html", guide, guide}));

        help.openSetting(kMakerLinkKey);
        help.openSetting(kCustomLinkKey);
        const auto address = [&dir](const char* page) {
            return QUrl::fromLocalFile(
                       QString::fromStdString(dir / (std::string("guide dir/") + page + ".html")))
                .toString(QUrl::FullyEncoded)
                .toStdString();
        };
        QVERIFY(address("quindlo").find("guide%20dir/quindlo.html") != std::string::npos);
        QCOMPARE(ctx.desktop.openedUrls, (std::vector<std::string>{address("quindlo"), address("custom")}));

        // Kept addresses are opened one after the other; other schemes are left alone.
        ctx.desktop.openedUrls.clear();
        ctx.settings.setValue(
            kLinkSection, kMakerLinkKey,
            "file:///opt/a.html#x  javascript:void(0) relative/page.html\thttp://localhost/b");
        help.openSetting(kMakerLinkKey);
        QCOMPARE(ctx.desktop.openedUrls,
                 (std::vector<std::string>{"file:///opt/a.html#x", "http://localhost/b"}));

        // Without a guide the guide commands do nothing.
        HelpCommands none(ctx.context, nullptr, {}, {});
        ctx.desktop.opened.clear();
        none.openPage(kUsagePage);
        QVERIFY(ctx.desktop.opened.empty());
    }

    // The about box's address line: a web address kept in the settings, else the installed guide's
    // folder, else the program's name; never a file of the source or build tree.
    void aboutAddressLine() {
        test::TestContext ctx;
        const UserGuide installed{"/usr/share/doc/foldrune/guide/index.html", true};
        const UserGuide sourceTree{"/work/src/doc/guide/index.html", false};
        QCOMPARE(aboutAddress(ctx.settings, installed), std::string("/usr/share/doc/foldrune/guide/"));
        QCOMPARE(aboutAddress(ctx.settings, sourceTree), std::string("Foldrune"));
        QCOMPARE(aboutAddress(ctx.settings, UserGuide{}), std::string("Foldrune"));
        ctx.settings.setValue(kLinkSection, kMakerLinkKey, "file:///opt/a.html https://example.org/q");
        QCOMPARE(aboutAddress(ctx.settings, sourceTree), std::string("https://example.org/q"));
        ctx.settings.setValue(kLinkSection, kMakerLinkKey, "file:///opt/a.html");
        QCOMPARE(aboutAddress(ctx.settings, installed), std::string("/usr/share/doc/foldrune/guide/"));

        // The guide found through "bin/.." is named by its real path.
        test::TestDir dir;
        dir.write("prefix/share/doc/foldrune/guide/index.html", "<html></html>");
        dir.mkdir("prefix/bin");
        const UserGuide found = findUserGuide(userGuideCandidates(dir / "prefix/bin"));
        QCOMPARE(found.path, dir / "prefix/share/doc/foldrune/guide/index.html");
        QVERIFY(found.installed);
    }

    void aboutFromTheMenuShowsTheSystemName() {
        test::TestContext ctx;
        MainWindow window(ctx.context);
        window.load();
        QCOMPARE(gOSName, GetOSName());
        for (const char* name :
             {"menu关于", "menu最新版本", "menu使用方法", "menuQuindlo软件", "menu定制软件"})
            QVERIFY2(window.action(QString::fromUtf8(name))->isEnabled(), name);
        QString shown, address;
        QTimer::singleShot(0, this, [&shown, &address] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QCOMPARE(box->objectName(), QStringLiteral("frmAbout"));
            shown = labelText(box, "Label5");
            address = labelText(box, "Label1");
            box->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        window.action(QStringLiteral("menu关于"))->trigger();
        QCOMPARE(shown, QStringLiteral("本机操作系统：") + QString::fromStdString(gOSName));
        // Run from the build tree, the guide is the source tree's: the box names the program.
        QVERIFY2(address == QStringLiteral("网址：Foldrune") ||
                     address.endsWith(QStringLiteral("/share/doc/foldrune/guide/")),
                 qPrintable(address));
        QTRY_VERIFY(!ctx.context.busy());
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
