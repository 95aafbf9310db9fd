// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/FolderPicker.h"

namespace foldrune {

// The picker over QFileDialog: getExistingDirectory for folders, getSaveFileName for a file to save.
class QtFolderPicker : public FolderPicker {
  public:
    std::optional<std::string> pickFolder(QObject* owner, const std::string& start,
                                          const std::string& title) override;
    std::optional<std::string> pickSaveFile(QObject* owner, const std::string& start,
                                            const std::string& title, const std::string& filter) override;
};

}  // namespace foldrune
