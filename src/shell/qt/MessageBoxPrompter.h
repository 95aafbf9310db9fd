// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Prompter.h"

class QWidget;

namespace foldrune {

// The three message-box forms as real modal boxes, captioned with the application title, over the
// owner or, without one, over the active window.
class MessageBoxPrompter : public Prompter {
  public:
    explicit MessageBoxPrompter(QWidget* owner = nullptr) : owner_(owner) {}

    void error(const std::string& text) override;
    bool question(const std::string& text) override;
    void information(const std::string& text) override;

  private:
    QWidget* owner_;
};

}  // namespace foldrune
