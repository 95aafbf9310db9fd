// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ui/fDirEdit.h"

#include <QtGlobal>

#include <QLineEdit>

namespace foldrune {

// Edits one catalogue row, chosen by setting li before the dialog is shown. showEvent() fills the
// boxes from that row, confirm() hands li and the box texts to editFolder(), and done() clears the
// choice for the next use.
fDirEdit::fDirEdit(Catalogue& catalogue, FolderPicker& picker, Prompter& prompter, QWidget* parent)
    : FolderDialog(QT_TRANSLATE_NOOP("foldrune::FolderDialog", "编辑文件夹"),
                   QT_TRANSLATE_NOOP("foldrune::FolderDialog", "确定修改"), catalogue, picker, prompter,
                   parent) {
    setObjectName(QStringLiteral("fDirEdit"));
}

void fDirEdit::showEvent(QShowEvent* event) {
    // A show event can come again while the dialog is open; loaded_ keeps it from overwriting
    // typed text.
    if (!loaded_ && catalogue_.validPosition(li)) {
        Text1->setText(QString::fromStdString(catalogue_.path(li)));
        Text2->setText(QString::fromStdString(catalogue_.description(li)));
        loaded_ = true;
    }
    FolderDialog::showEvent(event);
}

FolderEditVerdict fDirEdit::confirm(const std::string& description, const std::string& pathText) {
    return editFolder(catalogue_, li, description, pathText);
}

void fDirEdit::done(int result) {
    li = 0;
    loaded_ = false;
    FolderDialog::done(result);
}

}  // namespace foldrune
