#pragma once

#include <QObject>
#include <string>

#include "shell/ui/frmAbout.h"

class QWidget;

namespace foldrune {

class AppContext;

// The help menu: the about box (关于) and the four links. 最新版本 and 使用方法 open the user guide
// shipped with the program; Quindlo软件 and 定制软件 open the addresses kept in the settings, one
// after the other (by default sections of that guide). Addresses other than http, https and file
// are not opened. All are available while a long operation runs.
class HelpCommands : public QObject {
    Q_OBJECT
  public:
    // guidePath: the user guide ("" when it was not found).
    HelpCommands(AppContext& context, QWidget* dialogParent, std::string guidePath,
                 frmAbout::StartSystemInfo startSystemInfo, QObject* parent = nullptr);

    void about();                       // menu关于
    void openGuide();                   // menu最新版本, menu使用方法
    void openSetting(const char* key);  // menuQuindlo软件, menu定制软件

  private:
    AppContext& context_;
    QWidget* dialogParent_;
    std::string guidePath_;
    frmAbout::StartSystemInfo startSystemInfo_;
};

}  // namespace foldrune
