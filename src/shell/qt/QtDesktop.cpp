// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/QtDesktop.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "shell/ClipboardPayload.h"
#include "shell/DesktopEntry.h"

namespace foldrune {

namespace {

// The desktop file of the default application for plain text, from xdg-mime; "" when none.
QString plainTextApplication() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    if (!query.waitForFinished(5000) || query.exitCode() != 0)
        return {};
    const QString id =
        QString::fromUtf8(query.readAllStandardOutput()).trimmed().section(QLatin1Char(';'), 0, 0);
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
}

}  // namespace

bool QtDesktopOpener::open(const std::string& path) {
    // The URL carries the path's exact bytes, percent-encoded, so a name that is not valid UTF-8
    // still names its file.
    return QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(fileUri(path))));
}

DesktopOpener::TextOpen QtDesktopOpener::openAsText(const std::string& path) {
    const QString desktopFile = plainTextApplication();
    QFile file(desktopFile);
    if (desktopFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return TextOpen::Failed;
    const TextEditorStart start = textEditorStart(file.read(1 << 20).toStdString(), path);
    if (start.needsTerminal)
        return TextOpen::NoTerminal;
    return start.argv && startDetached(*start.argv) ? TextOpen::Started : TextOpen::Failed;
}

bool QtDesktopOpener::openUrl(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

}  // namespace foldrune
