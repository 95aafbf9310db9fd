#include "catalogue/ui/fDirAdd.h"

namespace foldrune {

fDirAdd::fDirAdd(Catalogue& catalogue, FolderPicker& picker, Prompter& prompter, QWidget* parent)
    : FolderDialog("添加文件夹", "确定添加", catalogue, picker, prompter, parent) {
    setObjectName(QStringLiteral("fDirAdd"));
}

FolderEditVerdict fDirAdd::confirm(const std::string& description, const std::string& pathText) {
    return addFolder(catalogue_, description, pathText);
}

}  // namespace foldrune
