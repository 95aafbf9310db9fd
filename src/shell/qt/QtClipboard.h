// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Clipboard.h"

namespace foldrune {

// The desktop's clipboard through QClipboard.
class QtClipboard : public Clipboard {
  public:
    bool setFiles(const std::vector<std::string>& paths) override;
    bool setText(const std::string& text) override;
};

}  // namespace foldrune
