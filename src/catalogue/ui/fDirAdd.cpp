#include "catalogue/ui/fDirAdd.h"

namespace foldrune {

fDirAdd::fDirAdd(Catalogue& lv2, FolderPicker& picker, Prompter& prompter, QWidget* parent)
    : FolderDialog("添加文件夹", "确定添加", lv2, picker, prompter, parent) {
    setObjectName(QStringLiteral("fDirAdd"));
}

FolderEditVerdict fDirAdd::confirm(const std::string& description, const std::string& pathText) {
    return AddFolder(lv2_, description, pathText);
}

}  // namespace foldrune
