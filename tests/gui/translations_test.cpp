// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (standard buttons) in the language of the system, Simplified Chinese otherwise.
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "TestEnv.h"
#include "shell/qt/Translations.h"

using namespace foldrune;

namespace {

// The texts of a question box's buttons, made after the translations were loaded.
QStringList questionButtons() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    // The order Yes, No, OK, Cancel is the one the expected lists in the data rows follow.
    return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
            box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::Cancel)->text()};
}

// Finds the translators as children of the application object, so it only reaches those installed
// with that parent. Destroying a QTranslator also takes it out of the application's lookup.
void removeTranslators() {
    qDeleteAll(qApp->findChildren<QTranslator*>());
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }
    // Runs after each data row too, so no row sees the texts loaded by the one before, and the
    // check for zero translators below does not depend on test order.
    void cleanup() { removeTranslators(); }

    void languageOfTheLocaleOrChinese_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("buttons");
        const QStringList chinese{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("确定"),
                                  QStringLiteral("取消")};
        QTest::newRow("zh_CN") << QLocale(QStringLiteral("zh_CN")) << QStringLiteral("zh_CN") << chinese;
        QTest::newRow("C") << QLocale::c() << QStringLiteral("zh_CN") << chinese;
        // A real locale, unlike "C", yet it must end at the same Chinese fallback.
        QTest::newRow("no Qt translation")
            << QLocale(QStringLiteral("fy_NL")) << QStringLiteral("zh_CN") << chinese;
        QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << QStringLiteral("de_DE")
                               << QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein"),
                                              QStringLiteral("OK"), QStringLiteral("Abbrechen")};
    }
    void languageOfTheLocaleOrChinese() {
        QFETCH(QLocale, locale);
        QFETCH(QString, language);
        QFETCH(QStringList, buttons);
        // Must come before questionButtons(), since a box takes its button texts when it is built.
        // For de_DE the call returns "de_DE" and Yes then reads "&Ja".
        QCOMPARE(installQtTranslations(*qApp, locale), language);
        QCOMPARE(questionButtons(), buttons);
    }

    void noTranslationsInstalledLeavesQtsOwnTexts() {
        QTemporaryDir empty;
        // The third argument names a folder without any files, so even the Chinese fallback cannot
        // load.
        QCOMPARE(installQtTranslations(*qApp, QLocale(QStringLiteral("zh_CN")), empty.path()), QString());
        QVERIFY(qApp->findChildren<QTranslator*>().isEmpty());
        QCOMPARE(questionButtons().first(), QStringLiteral("&Yes"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
