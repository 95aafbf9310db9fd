// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ui/fDirAdd.h"

#include <QtGlobal>

namespace foldrune {

// Supplies the add dialog's captions and passes its confirm button to addFolder(). The captions
// are just marked for translation here, under the FolderDialog context, so the base class receives
// the untranslated text.
fDirAdd::fDirAdd(Catalogue& catalogue, FolderPicker& picker, Prompter& prompter, QWidget* parent)
    : FolderDialog(QT_TRANSLATE_NOOP("foldrune::FolderDialog", "添加文件夹"),
                   QT_TRANSLATE_NOOP("foldrune::FolderDialog", "确定添加"), catalogue, picker, prompter,
                   parent) {
    setObjectName(QStringLiteral("fDirAdd"));
}

FolderEditVerdict fDirAdd::confirm(const std::string& description, const std::string& pathText) {
    return addFolder(catalogue_, description, pathText);
}

}  // namespace foldrune
