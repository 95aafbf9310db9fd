// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "TestDir.h"

namespace foldrune::test {

// Whether a trash folder holds, among its files, one with exactly these bytes; by default the home
// trash of the test's own data folder.
inline bool trashHolds(const std::string& bytes, std::string trash = {}) {
    if (trash.empty()) {
        const char* data = std::getenv("XDG_DATA_HOME");
        trash = std::string(data ? data : "") + "/Trash";
    }
    for (const std::string& name : folderEntries(trash + "/files")) {
        const std::string path = trash + "/files/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && TestDir::read(path) == bytes)
            return true;
    }
    return false;
}

}  // namespace foldrune::test
