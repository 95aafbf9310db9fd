// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace foldrune {

// The user's home folder: $HOME when it is set and not empty, else the folder the password
// database gives the user; "" when neither is known.
std::string homeFolder();

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else homeFolder() followed
// by "/.local/share"; "" when no home folder is known.
std::string dataHomeFolder();

}  // namespace foldrune
