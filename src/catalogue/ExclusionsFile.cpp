// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ExclusionsFile.h"

#include <fcntl.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "catalogue/Logging.h"
#include "shell/DataFolder.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// Local time, so 31 January 2025 at 09:45:02 gives "20250131-094502": 15 characters, well inside
// the buffer, and names sort by date.
std::string dateTimeSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::string exclusionsFilePath() {
    return dataFilePath("exclusions.txt");
}

ExclusionLoad loadExclusions(const std::string& path) {
    ExclusionLoad load;
    std::ifstream in(path, std::ios::binary);
    // Returns with problem still empty, so the caller has nothing to tell the user.
    if (!in)
        return load;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (load.table.read(bytes.str())) {
        qCDebug(lcCatalogue, "the exclusion rules %s are read", path.c_str());
        return load;
    }
    const std::string aside = path + ".damaged-" + dateTimeSuffix();
    // RENAME_NOREPLACE makes the rename fail when the target name exists. The suffix only resolves
    // seconds, so without the flag a second damaged file in the same second would overwrite the
    // first one kept. On failure the file stays at its old path.
    const bool setAside = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0;
    if (setAside)
        qCDebug(lcCatalogue, "the exclusion rules %s cannot be read: set aside as %s, going on without rules",
                path.c_str(), aside.c_str());
    else
        qCDebug(lcCatalogue, "the exclusion rules %s cannot be read nor set aside: going on without rules",
                path.c_str());
    // %1 must name where the user's rules are now: the new name after a successful rename,
    // otherwise the original path.
    load.problem = setAside
                       ? fillIn(translated("foldrune::ExclusionRules",
                                           "排除规则文件无法读取，已改用空的排除规则。原文件已改名为：%1"),
                                {aside})
                       : fillIn(translated("foldrune::ExclusionRules",
                                           "排除规则文件无法读取，已改用空的排除规则。原文件：%1"),
                                {path});
    return load;
}

// The text written here is what loadExclusions later hands to table.read, so the two forms must
// stay in step.
FileReplaceResult saveExclusions(const std::string& path, const ExclusionTable& table) {
    return replaceFileAtomically(path, table.text());
}

}  // namespace foldrune
