// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/QtDesktop.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "shell/ClipboardPayload.h"
#include "shell/DesktopEntry.h"
#include "shell/Logging.h"

namespace foldrune {

namespace {

// The desktop file of the default application for plain text, from xdg-mime; "" when none.
QString plainTextApplication() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // Waits up to five seconds, blocking the caller. waitForFinished is also false when xdg-mime
    // could not be started, so a system without it ends here too.
    if (!query.waitForFinished(5000) || query.exitCode() != 0)
        return {};
    // Only the first entry of a list is kept: "a.desktop;b.desktop" gives "a.desktop".
    const QString id =
        QString::fromUtf8(query.readAllStandardOutput()).trimmed().section(QLatin1Char(';'), 0, 0);
    // An id is a bare file name; refusing a slash keeps the lookup from leaving the applications
    // folders.
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
}

}  // namespace

// True means only that the request was handed over, not that a program has shown the file.
bool QtDesktopOpener::open(const std::string& path) {
    // The URL carries the path's exact bytes, percent-encoded, so a name that is not valid UTF-8
    // still names its file.
    const bool opened =
        QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(fileUri(path))));
    qCDebug(lcDesktop, "asked the desktop (xdg-open or its portal) to open %s: %s", path.c_str(),
            opened ? "started" : "refused");
    return opened;
}

// Finds the default text application, reads at most 1 MiB of its desktop entry and lets
// textEditorStart turn that into a command for the path.
DesktopOpener::TextOpen QtDesktopOpener::openAsText(const std::string& path) {
    const QString desktopFile = plainTextApplication();
    QFile file(desktopFile);
    if (desktopFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCDebug(lcDesktop, "no default application for plain text (xdg-mime query default text/plain)");
        return TextOpen::Failed;
    }
    const TextEditorStart start = textEditorStart(file.read(1 << 20).toStdString(), path);
    // Tested before the command, so that the caller can tell a missing terminal emulator from
    // other failures.
    if (start.needsTerminal) {
        qCDebug(lcDesktop, "%s runs in a terminal, and no terminal emulator is installed",
                qUtf8Printable(desktopFile));
        return TextOpen::NoTerminal;
    }
    // An entry that yields no command counts as not started and ends as Failed.
    const bool started = start.argv && startDetached(*start.argv);
    qCDebug(lcDesktop, "opening %s as text with %s (%s): %s", path.c_str(), qUtf8Printable(desktopFile),
            start.argv && !start.argv->empty() ? start.argv->front().c_str() : "no command",
            started ? "started" : "not started");
    return started ? TextOpen::Started : TextOpen::Failed;
}

bool QtDesktopOpener::openUrl(const std::string& address) {
    // Strict parsing makes a malformed address an invalid URL instead of letting QUrl repair it
    // into a different one.
    const bool opened = QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
    qCDebug(lcDesktop, "asked the desktop to open %s: %s", address.c_str(), opened ? "started" : "refused");
    return opened;
}

}  // namespace foldrune
