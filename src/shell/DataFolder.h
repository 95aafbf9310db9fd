// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace foldrune {

// The name of the folder list file.
inline constexpr const char* kListFileName = "文件夹列表文件.txt";
// The name of the database of folder sizes over time, beside the list file.
inline constexpr const char* kSizeHistoryFileName = "size-history.db";

// The folder that holds the executable, from /proc/self/exe; "" when it cannot be read.
std::string executableFolder();

// The folder of the program's own files. When a list file already stands in executableDir (portable
// use) and executableDir is not an installed program's bin folder (one with
// ../share/applications/foldrune.desktop beside it), that folder; else $XDG_DATA_HOME/Foldrune
// ($HOME/.local/share/Foldrune when XDG_DATA_HOME is unset, empty or relative), created with its missing
// parents when it is missing. The answer is the folder's path even when it could not be created; writing
// there then fails and says so.
std::string dataFolderFor(const std::string& executableDir);

// dataFolderFor(executableFolder()).
std::string dataFolder();

// The full path of one of the program's own files, by its name: dataFolder() + "/" + name.
std::string dataFilePath(std::string_view name);

// The full path of the list file in dataFolder(): the value of gListFilePath.
std::string listFilePath();

}  // namespace foldrune
