#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace foldrune {

// Loads Qt's own translations (standard buttons, file and folder dialogs) for the language of
// `locale`, or Simplified Chinese when Qt has none for that language, the interface itself being
// Chinese. The translator belongs to app. Returns the language loaded ("zh_CN"), empty when
// neither is installed (Qt then speaks English).
QString installQtTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

// The same, from the .qm files of another folder.
QString installQtTranslations(QCoreApplication& app, const QLocale& locale, const QString& folder);

}  // namespace foldrune
