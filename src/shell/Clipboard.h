// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace foldrune {

// The system clipboard. Behind an interface so tests read what was offered without a display.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Offers files for a paste in the file manager, as a copy (never a cut). False when the
    // clipboard could not take them.
    virtual bool setFiles(const std::vector<std::string>& paths) = 0;
    // Offers plain text.
    virtual bool setText(const std::string& text) = 0;
};

}  // namespace foldrune
