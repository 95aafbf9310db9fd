// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "catalogue/ui/FolderDialog.h"

namespace foldrune {

// 编辑文件夹: changes the description and path of the catalogue row li. Set li before showing the
// dialog; it opens with that row's values and clears li when it closes, by whatever means.
class fDirEdit : public FolderDialog {
    Q_OBJECT
  public:
    fDirEdit(Catalogue& catalogue, FolderPicker& picker, Prompter& prompter, QWidget* parent = nullptr);

    std::size_t li = 0;  // position of the row being edited, 0 for none

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    FolderEditVerdict confirm(const std::string& description, const std::string& pathText) override;

  private:
    bool loaded_ = false;
};

}  // namespace foldrune
