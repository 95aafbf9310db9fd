// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Desktop.h"

namespace foldrune {

// Opens paths with QDesktopServices (the desktop's file manager or default application).
class QtDesktopOpener : public DesktopOpener {
  public:
    bool open(const std::string& path) override;
    bool openUrl(const std::string& address) override;
    // The default application for text/plain (xdg-mime), started from its desktop entry.
    TextOpen openAsText(const std::string& path) override;
};

}  // namespace foldrune
