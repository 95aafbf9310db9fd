// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The user folders (desktop, documents, pictures ...) a user named in ~/.config/user-dirs.dirs.
namespace foldrune {

// The text of a user-dirs file when it is a regular file of modest size; "" otherwise. Opened
// without blocking, so a pipe planted in another user's profile cannot hold the reader up.
std::string readUserDirsFile(const std::string& path);

// Reads one entry (XDG_DESKTOP_DIR, say) from the text of a user-dirs file: "$HOME/..." is
// resolved against home, an absolute path is taken as it is; "" when the key is missing or its
// value is of neither form. The last entry for a key wins.
std::string xdgUserDir(std::string_view userDirsText, std::string_view key, const std::string& home);

}  // namespace foldrune
