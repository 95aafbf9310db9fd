// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/QtFolderPicker.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

namespace foldrune {

// Shows the desktop's folder and save dialogs and turns the choice into a path in the file
// system's encoding. No value means that no dialog could be shown, while an empty string means
// that the user cancelled, so callers must test for both.
std::optional<std::string> QtFolderPicker::pickFolder(QObject* owner, const std::string& start,
                                                      const std::string& title) {
    // A folder dialog needs a widget application; without one there is nothing to show.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    // An owner that is not a widget, or is null, casts to null and the dialog opens without a
    // parent.
    const QString chosen = QFileDialog::getExistingDirectory(
        qobject_cast<QWidget*>(owner), QString::fromStdString(title),
        QFile::decodeName(QByteArray::fromStdString(start)), QFileDialog::ShowDirsOnly);
    return QFile::encodeName(chosen).toStdString();
}

std::optional<std::string> QtFolderPicker::pickSaveFile(QObject* owner, const std::string& start,
                                                        const std::string& title, const std::string& filter) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    // The dialog only names a file; nothing is created here.
    const QString chosen = QFileDialog::getSaveFileName(
        qobject_cast<QWidget*>(owner), QString::fromStdString(title),
        QFile::decodeName(QByteArray::fromStdString(start)), QString::fromStdString(filter));
    return QFile::encodeName(chosen).toStdString();
}

}  // namespace foldrune
