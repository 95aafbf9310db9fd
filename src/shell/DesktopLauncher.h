// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>
#include <string>
#include <string_view>

// The desktop launcher of the program: Foldrune.desktop in the user's desktop folder.
namespace foldrune {

// The launcher's comment.
inline constexpr const char* kLauncherDescription =
    QT_TRANSLATE_NOOP("foldrune::DesktopLauncher", "Quindlo软件帮助您提高到最佳的工作效率！");

// The user's desktop folder: XDG_DESKTOP_DIR of the user-dirs file when it names one, else
// home + "/Desktop".
std::string desktopFolder(const std::string& home, const std::string& userDirsFile);

// One argument of an Exec line, quoted by the desktop-entry rules when it holds a blank or another
// reserved character, with "%" doubled.
std::string quoteExecArgument(std::string_view argument);

// A string value of a desktop entry: backslash, line breaks and tabs escaped.
std::string escapeEntryValue(std::string_view value);

// The text of a launcher that starts target with folder as its working folder.
std::string launcherEntry(const std::string& name, const std::string& description, const std::string& target,
                          const std::string& folder, const std::string& icon);

// The launcher's icon for the program at target: the real path of the program's own icon where it
// is installed under the program's prefix (so any prefix works), else the theme's file-manager icon.
std::string launcherIcon(const std::string& target);

// MakeShortcutFile: writes folder/name.desktop, with the icon of launcherIcon(target), replacing it whole
// (never leaving half a file), makes it executable and hands it to markTrusted (when given). False when it
// was not written.
bool MakeShortcutFile(const std::string& name, const std::string& description, const std::string& target,
                      const std::string& folder,
                      const std::function<void(const std::string&)>& markTrusted = {});

// MakeDesktopShortcut: the launcher of the running executable on the running user's desktop.
// Does nothing when the executable or the desktop folder is not there; reports nothing.
void MakeDesktopShortcut();

}  // namespace foldrune
