#include <QApplication>
#include <QIcon>

#include "app/MainWindow.h"
#include "shell/qt/Translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    foldrune::installQtTranslations(app);
    QApplication::setOrganizationName(QStringLiteral("Foldrune"));
    QApplication::setApplicationName(QStringLiteral("Foldrune"));
    // Outside a desktop session no icon theme is named; use an installed one.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor")) {
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }

    foldrune::MainWindow window;
    window.load();
    window.showMaximized();
    return QApplication::exec();
}
