// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "fs/AtomicFile.h"
#include "walk/ExclusionRules.h"

namespace foldrune {

// The rules file in the data folder.
std::string exclusionsFilePath();

// Reads the rules file. A missing file gives an empty table. A file that cannot be read as rules
// is set aside (renamed beside it with ".damaged-" and the date and time, never deleted) and an
// empty table is used; problem then tells the user what happened.
struct ExclusionLoad {
    ExclusionTable table;
    std::string problem;
};
ExclusionLoad loadExclusions(const std::string& path);
FileReplaceResult saveExclusions(const std::string& path, const ExclusionTable& table);

}  // namespace foldrune
