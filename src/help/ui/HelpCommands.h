// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <string>

#include "help/HelpLinks.h"
#include "help/ui/frmAbout.h"

class QWidget;

namespace foldrune {

class AppContext;

// The help menu: the about box (关于) and the four links. 最新版本 and 使用方法 open their pages of
// the user guide shipped with the program; Quindlo软件 and 定制软件 open the addresses kept in the
// settings, one after the other (by default their pages of that guide). Addresses other than
// http, https and file are not opened. All are available while a long operation runs.
class HelpCommands : public QObject {
    Q_OBJECT
  public:
    // guide: the user guide (an empty path when it was not found).
    HelpCommands(AppContext& context, QWidget* dialogParent, UserGuide guide,
                 frmAbout::StartSystemInfo startSystemInfo, QObject* parent = nullptr);

    void about();                       // menu关于
    void openPage(const char* page);    // menu最新版本, menu使用方法
    void openSetting(const char* key);  // menuQuindlo软件, menu定制软件

  private:
    AppContext& context_;
    QWidget* dialogParent_;
    UserGuide guide_;
    frmAbout::StartSystemInfo startSystemInfo_;
};

}  // namespace foldrune
