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
#include "shell/HelpLinks.h"
#include "shell/SystemName.h"
#include "shell/ui/HelpCommands.h"
#include "shell/ui/frmAbout.h"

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

    void linksOpenTheGuideAndTheKeptAddresses() {
        test::TestDir dir;
        const std::string guide = dir.write("guide dir/index.html", "<html></html>");
        test::TestContext ctx;
        HelpCommands help(ctx.context, nullptr, guide, [] { return false; });
        help.openGuide();
        QCOMPARE(ctx.desktop.opened, std::vector<std::string>{guide});

        help.openSetting(kMakerLinkKey);
        help.openSetting(kCustomLinkKey);
        const std::string url =
            QUrl::fromLocalFile(QString::fromStdString(guide)).toString(QUrl::FullyEncoded).toStdString();
        QVERIFY(url.find("guide%20dir") != std::string::npos);
        QCOMPARE(ctx.desktop.openedUrls, (std::vector<std::string>{url + "#quindlo", url + "#custom"}));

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
        none.openGuide();
        QVERIFY(ctx.desktop.opened.empty());
    }

    void aboutFromTheMenuShowsTheSystemName() {
        test::TestContext ctx;
        MainWindow window(ctx.context);
        window.load();
        QCOMPARE(gOSName, GetOSName());
        for (const char* name :
             {"menu关于", "menu最新版本", "menu使用方法", "menuQuindlo软件", "menu定制软件"})
            QVERIFY2(window.action(QString::fromUtf8(name))->isEnabled(), name);
        QString shown;
        QTimer::singleShot(0, this, [&shown] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QCOMPARE(box->objectName(), QStringLiteral("frmAbout"));
            shown = labelText(box, "Label5");
            box->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        window.action(QStringLiteral("menu关于"))->trigger();
        QCOMPARE(shown, QStringLiteral("本机操作系统：") + QString::fromStdString(gOSName));
        QTRY_VERIFY(!ctx.context.busy());
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
