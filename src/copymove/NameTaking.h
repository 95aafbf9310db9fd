// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace foldrune {

// Gives an entry the name it is called with in the destination folder, never replacing anything
// there: 0, or an errno (EEXIST when the name is taken).
using TakeName = std::function<int(const std::string& name)>;

// Takes the first free one of base.ext, base[001].ext, base[002].ext ... (joined as joinName and
// numberedName do) in the folder; names seen to be taken, or taken meanwhile, are passed over.
// The name taken, or "" with error set.
std::string takeFreeName(int folder, const std::string& base, const std::string& ext, bool dot,
                         const TakeName& take, int& error);

// Renames without replacing: renameat2 with RENAME_NOREPLACE; on a file system without that
// flag, a hard link under the new name (which fails when the name is taken) and the old name
// removed. 0 or an errno.
int renameNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to);

}  // namespace foldrune
