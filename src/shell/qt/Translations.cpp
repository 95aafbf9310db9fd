#include "shell/qt/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace foldrune {

QString installQtTranslations(QCoreApplication& app, const QLocale& locale) {
    return installQtTranslations(app, locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString installQtTranslations(QCoreApplication& app, const QLocale& locale, const QString& folder) {
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    auto* translator = new QTranslator(&app);
    const QString prefix = QStringLiteral("qtbase");
    const QString separator = QStringLiteral("_");
    if (!translator->load(locale, prefix, separator, folder) &&
        !translator->load(chinese, prefix, separator, folder)) {
        delete translator;
        return {};
    }
    QCoreApplication::installTranslator(translator);
    return translator->language();
}

}  // namespace foldrune
