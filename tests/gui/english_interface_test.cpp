// SPDX-License-Identifier: GPL-3.0-or-later
// The English interface: the language chosen from the desktop's languages, every text of the
// translation finished and carried by the program, and the windows built in English; with Chinese
// the windows keep the texts they are written with.
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "catalogue/Catalogue.h"
#include "context/CommandTable.h"
#include "copymove/SameNamePolicy.h"
#include "copymove/ui/fCopyMove.h"
#include "duplicates/ui/DuplicateCommands.h"
#include "duplicates/ui/DuplicatesWindow.h"
#include "report/ui/ReportView.h"
#include "shell/CommandLine.h"
#include "shell/qt/Translations.h"
#include "text/Translate.h"

using namespace foldrune;

namespace {

// Checks that the interface comes out in English or keeps its Chinese texts, depending on the
// desktop's languages. The helpers read the .ts translation source into Message records, which one
// test compares text by text with the .qm resource carried by the program. The window tests
// install a translation for a given locale first, then build windows and compare captions.
// Installed translators are state shared by the whole application, so that order matters, and
// cleanup() takes them away before the next test function runs.
struct Message {
    QString context, source, translation;
    bool unfinished = false;
};

// Every message of the translation source. A line break written as a byte (<byte value="xd"/>)
// is read back as that character.
QList<Message> readTs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QString context;
    Message current;
    // Points at the field of current being filled, and is null outside source and translation
    // elements, so the line breaks and indentation between elements are dropped.
    QString* text = nullptr;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name")) {
                // A context's name element comes before its messages, so the name is kept here and
                // copied into each message as it opens. readElementText also consumes the closing
                // tag.
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                current = Message{context, {}, {}, false};
            } else if (name == QLatin1String("source")) {
                text = &current.source;
            } else if (name == QLatin1String("translation")) {
                text = &current.translation;
                // "unfinished", "obsolete" or "vanished": not a translation the program ships.
                current.unfinished = !xml.attributes().value(QLatin1String("type")).isEmpty();
            } else if (name == QLatin1String("byte") && text) {
                *text += QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16));
            }
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            // The end of a byte element is neither case, so text stays set and the characters
            // after the byte go on to the same field.
            if (name == QLatin1String("source") || name == QLatin1String("translation"))
                text = nullptr;
            else if (name == QLatin1String("message"))
                messages << current;
        }
    }
    // A broken file gives an empty list instead of the messages read up to the error, so the size
    // check in everyTextHasItsEnglish() fails instead of passing on a part of the texts.
    return xml.hasError() ? QList<Message>{} : messages;
}

// The placeholders of a text, sorted: a translation must use every one its source uses.
QStringList placeholders(const QString& text) {
    QStringList found;
    // One digit is matched, from %1 to %9. A text with "%2 ... %1 ... %2" gives {"%1", "%2"}:
    // order and repetition may differ between the languages, the set may not.
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

// Takes the menu's direct entries in order, with a submenu appearing as its title. Separators are
// left out so that they add no empty captions.
QStringList captions(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator())
            out << a->text();
    }
    return out;
}

void removeTranslators() {
    // Reaches translators that are children of the application. Destroying a QTranslator also
    // uninstalls it, so no separate removeTranslator call is needed.
    qDeleteAll(qApp->findChildren<QTranslator*>());
}

}  // namespace

class EnglishInterfaceTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }
    // Qt Test calls this after every test function, failed ones included, so a language installed
    // by one test cannot colour the windows of the next.
    void cleanup() { removeTranslators(); }

    void languageOfTheDesktop_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("language");
        const QString zh = QStringLiteral("zh_CN");
        const QString en = QStringLiteral("en");
        QTest::newRow("zh_CN") << QStringList{"zh-CN", "zh-Hans-CN", "zh"} << zh;
        QTest::newRow("zh_TW") << QStringList{"zh-TW", "zh-Hant-TW"} << zh;
        QTest::newRow("en_US") << QStringList{"en-US", "en-Latn-US", "en"} << en;
        QTest::newRow("en_GB, underscore form") << QStringList{"en_GB"} << en;
        // The first entry that is Chinese or English decides; the one after it has no say.
        QTest::newRow("English before Chinese") << QStringList{"en-GB", "zh-CN"} << en;
        QTest::newRow("Chinese before English") << QStringList{"zh-CN", "en-US"} << zh;
        // A list of real languages with neither Chinese nor English falls to English, while the
        // next row shows that German is passed over when Chinese follows it.
        QTest::newRow("German alone") << QStringList{"de-DE", "de"} << en;
        QTest::newRow("German, then Chinese") << QStringList{"de", "zh-CN"} << zh;
        // "C", "POSIX" and an empty list name no real language, and there the expected result is
        // Chinese, not the English that German gets.
        QTest::newRow("C locale") << QStringList{"C"} << zh;
        QTest::newRow("POSIX") << QStringList{"POSIX"} << zh;
        QTest::newRow("none") << QStringList{} << zh;
        QTest::newRow("upper case") << QStringList{"EN-us"} << en;
    }
    void languageOfTheDesktop() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, language);
        QCOMPARE(interfaceLanguage(uiLanguages), language);
    }

    // The .ts in the repository is complete, and the translation the program carries gives each
    // text its English with the same placeholders.
    void everyTextHasItsEnglish() {
        const QList<Message> messages = readTs(QStringLiteral(FOLDRUNE_EN_TS));
        // Without a floor on the count, an unreadable file would leave the loop below with nothing
        // to check and the test would pass.
        QVERIFY2(messages.size() > 100, "the translation source could not be read");
        QTranslator english;
        // Loaded but not installed: the test asks this translator directly, so the lookups do not
        // depend on the application's language.
        QVERIFY(english.load(QStringLiteral(":/i18n/foldrune_en.qm")));
        // The range covers the common Chinese ideographs. Punctuation lies outside it, so a
        // full-width colon alone would not be reported.
        static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        for (const Message& m : messages) {
            // Context and source text go into the failure message, since one loop covers all the
            // messages and the failing line would not tell which one it was.
            const QString where = m.context + QStringLiteral(": ") + m.source;
            QVERIFY2(!m.unfinished && !m.translation.trimmed().isEmpty(), qPrintable(where));
            const QString shipped =
                english.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData());
            QVERIFY2(!shipped.trimmed().isEmpty(), qPrintable(where));
            QVERIFY2(!shipped.contains(han), qPrintable(where + QStringLiteral(" -> ") + shipped));
            // A placeholder missing from the English would lose a value at run time, and an extra
            // one would stay in the text as a bare marker.
            QCOMPARE(placeholders(shipped), placeholders(m.source));
        }
    }

    void englishDesktopGetsEnglishWindows() {
        // Must come before the window is constructed, so that texts looked up while it is being
        // built already find the translation.
        QCOMPARE(installTranslations(*qApp, QLocale(QStringLiteral("en_US"))), QStringLiteral("en"));
        test::TestContext ctx;
        MainWindow window(ctx.context);
        window.load();
        QCOMPARE(window.windowTitle(), QStringLiteral("Foldrune V1.3.929 - Quindlo Software"));
        const QList<QAction*> top = window.menuBar()->actions();
        QCOMPARE(top.size(), 4);
        QCOMPARE(top[0]->text(), QStringLiteral("Fol&ders"));
        QCOMPARE(top[1]->text(), QStringLiteral("&Files"));
        // Only the presence of the entry is asked for, so entries may be reordered without
        // touching this test.
        QVERIFY(captions(window.menu(QStringLiteral("menu_LV2"))).contains(QStringLiteral("Add Folder")));
        QVERIFY(captions(window.menu(QStringLiteral("menu_LV1"))).contains(QStringLiteral("Clear List")));
        QCOMPARE(window.label("Label1")->text(), QStringLiteral("Folders:"));
        QCOMPARE(window.label("Label8")->text(), QStringLiteral("Files: 0"));
        QCOMPARE(window.label("Label10")->text(), QStringLiteral("Size: 0KB"));
        QCOMPARE(window.lv1()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("File name"));
        QCOMPARE(window.lv2()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Folder path"));
        // Nothing Chinese is left in the menus or the window's own labels.
        static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        // findChildren goes down the whole object tree, so actions the named checks above do not
        // mention are covered too.
        for (const QAction* a : window.findChildren<QAction*>())
            QVERIFY2(!a->text().contains(han),
                     qPrintable(a->objectName() + QStringLiteral(": ") + a->text()));
        for (const QLabel* l : window.findChildren<QLabel*>())
            QVERIFY2(!l->text().contains(han),
                     qPrintable(l->objectName() + QStringLiteral(": ") + l->text()));
    }

    void englishMoveDialogAndMessages() {
        installTranslations(*qApp, QLocale(QStringLiteral("en_GB")));
        test::TestContext ctx;
        test::TestDir dir;
        fCopyMove dialog(ctx.context, dir / "SaveList.dat");
        // Set before load(), as the title expected below is the one for moving.
        dialog.移动文件 = true;
        dialog.load();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Move Files..."));
        QCOMPARE(dialog.Command1->text(), QStringLiteral("Start"));
        QCOMPARE(dialog.Option1[1]->text(), QStringLiteral("Skip"));
        QCOMPARE(dialog.Option1[5]->text(),
                 QStringLiteral("Same size: overwrite; otherwise: rename automatically"));
        // Texts built outside a window, with their values put in place.
        QCOMPARE(fillIn(translated("foldrune::HeaderStrip", "文件总数：%1"), {"12"}),
                 std::string("Files: 12"));
        // rfind with position 0 can match nowhere but at the start, which makes this a prefix
        // test; the option list that follows is left open.
        QVERIFY(usageText().rfind("Usage: foldrune [options] [folder...]\n", 0) == 0);
        QVERIFY(wrongOptionText("--x").rfind("foldrune: unrecognised option “--x”\nUsage: ", 0) == 0);
    }

    // The duplicates window after a search: its own texts and the group and total lines built
    // outside it are all in English.
    void englishDuplicatesWindow() {
        installTranslations(*qApp, QLocale(QStringLiteral("en_US")));
        test::TestContext ctx;
        test::TestDir dir;
        MainWindow window(ctx.context);
        window.load();
        window.show();
        // Start-up work has to be over first, because the menu item is disabled while the worker
        // is busy.
        QTRY_VERIFY(!ctx.context.busy());
        dir.write("tree/a.bin", "a pair");
        dir.write("tree/b.bin", "a pair");
        window.catalogue().appendFolder("t", dir / "tree", true);
        // The item's enabled state follows the checked rows as they were at the last refresh, and
        // triggering a disabled action does nothing. The row appended above therefore needs a
        // refresh before the trigger.
        refreshMenus(&window);
        window.action(QStringLiteral("menu查找重复文件"))->trigger();
        DuplicatesWindow* w = window.duplicates().window();
        QVERIFY(w);
        // The search starts a moment after the window is shown. Waiting for the worker to be idle
        // without this pause could succeed before the search had begun.
        QTest::qWait(300);
        QTRY_VERIFY(!ctx.context.busy());
        QCOMPARE(w->windowTitle(), QStringLiteral("Find Duplicate Files"));
        // Two copies of 6 bytes: keeping one frees (2 - 1) x 6 = 6 bytes.
        QCOMPARE(w->list()->topLevelItem(0)->text(0),
                 QStringLiteral("2 identical files, 6 Byte each; keeping only one frees 6 Byte"));
        static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        QVERIFY(!w->list()->headerItem()->text(0).contains(han));
        for (const QPushButton* b : w->findChildren<QPushButton*>())
            QVERIFY2(!b->text().contains(han),
                     qPrintable(b->objectName() + QStringLiteral(": ") + b->text()));
        for (const QLabel* l : w->findChildren<QLabel*>())
            QVERIFY2(!l->text().contains(han),
                     qPrintable(l->objectName() + QStringLiteral(": ") + l->text()));
        w->close();
    }

    // The Chinese desktop keeps the texts the windows are written with, and Qt's buttons in Chinese.
    void chineseDesktopKeepsTheDesignedTexts() {
        // Any English translator from an earlier test is gone by now through cleanup(), so the
        // Chinese texts below are not covered by it.
        QCOMPARE(installTranslations(*qApp, QLocale(QStringLiteral("zh_CN"))), QStringLiteral("zh_CN"));
        test::TestContext ctx;
        MainWindow window(ctx.context);
        window.load();
        QCOMPARE(window.windowTitle(), QStringLiteral("Foldrune V1.3.929-Quindlo软件"));
        QCOMPARE(window.menuBar()->actions()[0]->text(), QStringLiteral("文件夹列表(&D)"));
        QCOMPARE(captions(window.menu(QStringLiteral("menu_LV1"))).first(), QStringLiteral("打开所在目录"));
        QCOMPARE(window.label("Label8")->text(), QStringLiteral("文件总数：0"));
        // No scan has run, so the label has no number before the unit.
        QCOMPARE(window.label("Label11")->text(), QStringLiteral("扫描文件所用时间：秒"));
        QCOMPARE(window.lv1()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("文件名"));
        test::TestDir dir;
        fCopyMove dialog(ctx.context, dir / "SaveList.dat");
        // The index of the option button is also the number of the same-name policy, so the two
        // must be renumbered together.
        QCOMPARE(dialog.Option1[4]->text(), QString::fromUtf8(policyCaption(4)));
        QCOMPARE(dialog.Command2->text(), QStringLiteral("关闭"));
    }
};

QTEST_MAIN(EnglishInterfaceTest)
#include "english_interface_test.moc"
