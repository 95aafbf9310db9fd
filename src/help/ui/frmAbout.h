// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

#include "help/AboutTexts.h"

class QPushButton;

namespace foldrune {

class Prompter;

// The about box: title, version, the system name, the maker and the two buttons. 确定 is both the
// default and the cancel button; 系统信息(&S)... starts the system-information program and says
// 此时系统信息不可用 when none can be started.
class frmAbout : public QDialog {
    Q_OBJECT
  public:
    // Starts the system-information program; false when none could be started.
    using StartSystemInfo = std::function<bool()>;

    frmAbout(const AboutTexts& texts, Prompter& prompter, StartSystemInfo startSystemInfo,
             QWidget* parent = nullptr);

    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdSysInfo() const { return cmdSysInfo_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void systemInfoClicked();

    Prompter& prompter_;
    StartSystemInfo startSystemInfo_;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
};

}  // namespace foldrune
