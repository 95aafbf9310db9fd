// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace foldrune {

// Loads Qt's own translations (standard buttons, file and folder dialogs) for the language of
// `locale`, or Simplified Chinese when Qt has none for that language, the interface itself being
// Chinese. The translator belongs to app. Returns the language loaded ("zh_CN"), empty when
// neither is installed (Qt then speaks English).
QString installQtTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

// The same, from the .qm files of another folder.
QString installQtTranslations(QCoreApplication& app, const QLocale& locale, const QString& folder);

// The interface's language for the desktop's languages, most wanted first (QLocale::uiLanguages).
// The first Chinese or English entry decides: "zh_CN" for any Chinese, the language the program is
// written in, "en" for English. Other languages are passed over, as a later entry may still name
// Chinese; when none does, a list that names some language gets English, the one translation
// shipped, and a list that names none ("C", "POSIX", empty) keeps Chinese.
QString interfaceLanguage(const QStringList& uiLanguages);

// Installs the interface's language for locale: with English, the program's English translation
// (built in) and no Qt translation (Qt's own texts are English); with Chinese, Qt's texts as
// installQtTranslations chooses them. Returns the interface's language.
QString installTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

}  // namespace foldrune
