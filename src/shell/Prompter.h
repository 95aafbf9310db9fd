// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace foldrune {

// The three message-box forms of the program, always captioned with the application title.
// Windows call these instead of QMessageBox, so tests answer them without a modal box.
class Prompter {
  public:
    virtual ~Prompter() = default;
    // Error icon, OK button: a refusal, a missing file or folder.
    virtual void error(const std::string& text) = 0;
    // Question icon, Yes and No buttons; true for Yes.
    virtual bool question(const std::string& text) = 0;
    // Information icon, OK button: a completion notice.
    virtual void information(const std::string& text) = 0;
};

}  // namespace foldrune
