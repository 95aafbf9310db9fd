// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ui/FolderDialog.h"

namespace foldrune {

// 添加文件夹: appends a folder to the catalogue. Opens with empty boxes.
class fDirAdd : public FolderDialog {
    Q_OBJECT
  public:
    fDirAdd(Catalogue& catalogue, FolderPicker& picker, Prompter& prompter, QWidget* parent = nullptr);

  protected:
    FolderEditVerdict confirm(const std::string& description, const std::string& pathText) override;
};

}  // namespace foldrune
