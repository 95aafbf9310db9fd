// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace foldrune {

// Chooses between Chinese and English for the interface and installs the matching translators on
// the application. installTranslations takes the language from interfaceLanguage, then loads Qt's
// own texts for Chinese or the program's for English.
QString installQtTranslations(QCoreApplication& app, const QLocale& locale) {
    return installQtTranslations(app, locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString installQtTranslations(QCoreApplication& app, const QLocale& locale, const QString& folder) {
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    auto* translator = new QTranslator(&app);
    const QString prefix = QStringLiteral("qtbase");
    const QString separator = QStringLiteral("_");
    // Simplified Chinese is tried when the folder has nothing for the locale. If both fail, the
    // translator is deleted at once rather than kept by its parent, the application.
    if (!translator->load(locale, prefix, separator, folder) &&
        !translator->load(chinese, prefix, separator, folder)) {
        delete translator;
        return {};
    }
    QCoreApplication::installTranslator(translator);
    return translator->language();
}

// The first Chinese or English entry decides: "fr-FR", "zh-TW" gives "zh_CN". With neither,
// "fr-FR" alone gives "en", while "C" or an empty list gives "zh_CN".
QString interfaceLanguage(const QStringList& uiLanguages) {
    bool other = false;
    for (const QString& language : uiLanguages) {
        // Cuts at either separator, so "zh-Hans-CN" and "zh_CN" both become "zh".
        const QString code =
            language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (code == QLatin1String("zh"))
            return QStringLiteral("zh_CN");
        if (code == QLatin1String("en"))
            return QStringLiteral("en");
        // "C" and "POSIX" name no language; any other is one the program has no translation for.
        if (!code.isEmpty() && code != QLatin1String("c") && code != QLatin1String("posix"))
            other = true;
    }
    return other ? QStringLiteral("en") : QStringLiteral("zh_CN");
}

QString installTranslations(QCoreApplication& app, const QLocale& locale) {
    const QString language = interfaceLanguage(locale.uiLanguages());
    if (language == QLatin1String("zh_CN")) {
        installQtTranslations(app, locale);
        return language;
    }
    // English: the program's English texts; Qt's own texts are English already, so no Chinese
    // button stands beside an English text.
    auto* translator = new QTranslator(&app);
    // The language is answered as "en" even when this file cannot be loaded.
    if (translator->load(QStringLiteral(":/i18n/foldrune_en.qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    return language;
}

}  // namespace foldrune
