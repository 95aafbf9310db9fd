// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <string>

namespace foldrune {

// Hands a file or folder to the desktop: a folder opens in the file manager, a file in its default
// application. Behind an interface so tests never start a real program.
// Told when the default text editor runs in a terminal and no terminal emulator is installed.
inline constexpr const char* kNoTerminalMessage = QT_TRANSLATE_NOOP(
    "foldrune::Desktop",
    "默认的文本编辑器需要在终端中运行，但没有找到已安装的终端程序（如 x-terminal-emulator、gnome-terminal、"
    "konsole、xterm）。请安装一个终端程序，或把其他文本编辑器设为默认。");

class DesktopOpener {
  public:
    virtual ~DesktopOpener() = default;
    // The path is passed as a whole, never through a shell. False when the desktop refused it.
    virtual bool open(const std::string& path) = 0;
    // Opens a file in the desktop's default application for plain text, the path passed as one
    // argument; an editor that runs in a terminal is started in the desktop's terminal emulator.
    enum class TextOpen { Started, Failed, NoTerminal };
    // Failed when there is no such application or it could not be started; NoTerminal when it
    // runs in a terminal and no terminal emulator is installed.
    virtual TextOpen openAsText(const std::string& path) = 0;
    // Opens an address (an http, https or file: URL, a section of a page included) in the
    // desktop's browser or default application. False when the desktop refused it.
    virtual bool openUrl(const std::string& address) = 0;
};

}  // namespace foldrune
