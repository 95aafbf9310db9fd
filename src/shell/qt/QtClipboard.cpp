// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "shell/ClipboardPayload.h"

namespace foldrune {

bool QtClipboard::setFiles(const std::vector<std::string>& paths) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || paths.empty())
        return false;
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : fileCopyPayload(paths))
        data->setData(QString::fromStdString(type), QByteArray::fromStdString(bytes));
    clipboard->setMimeData(data);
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
