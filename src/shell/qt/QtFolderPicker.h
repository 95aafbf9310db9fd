#pragma once

#include "shell/FolderPicker.h"

namespace foldrune {

// The folder picker over QFileDialog::getExistingDirectory, folders only.
class QtFolderPicker : public FolderPicker {
  public:
    std::optional<std::string> pickFolder(QObject* owner, const std::string& start,
                                          const std::string& title) override;
};

}  // namespace foldrune
