// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace foldrune::test {

// Points HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR at a fresh
// temporary folder, so a test never reads or writes a real user's files. Returns that folder. Safe
// to call more than once: later calls return the same folder.
const std::string& isolateUserFolders();

}  // namespace foldrune::test
