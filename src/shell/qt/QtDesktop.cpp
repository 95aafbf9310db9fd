#include "shell/qt/QtDesktop.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace foldrune {

bool QtDesktopOpener::open(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}

bool QtDesktopOpener::openUrl(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

}  // namespace foldrune
