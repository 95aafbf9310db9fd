// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "shell/ClipboardPayload.h"
#include "shell/Logging.h"

namespace foldrune {

// Puts file lists or text on the desktop's clipboard. Files are offered in each format that
// fileCopyPayload lists, all in one QMimeData, so the pasting program can choose the one it knows.
// An empty list leaves the present contents alone.
bool QtClipboard::setFiles(const std::vector<std::string>& paths) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || paths.empty()) {
        qCDebug(lcDesktop, "no files put on the clipboard: %s", clipboard ? "none given" : "no clipboard");
        return false;
    }
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : fileCopyPayload(paths))
        data->setData(QString::fromStdString(type), QByteArray::fromStdString(bytes));
    // The clipboard takes ownership of data here, so it must not be deleted or used afterwards.
    clipboard->setMimeData(data);
    qCDebug(lcDesktop, "%zu files put on the clipboard for a paste (the first %s), on %s", paths.size(),
            paths.front().c_str(), qUtf8Printable(QGuiApplication::platformName()));
    return true;
}

bool QtClipboard::setText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(QString::fromStdString(text));
    return true;
}

}  // namespace foldrune
