// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/NameTaking.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "copymove/FileNames.h"

namespace foldrune {

// Tries names in rising order until one is taken, and renames without replacing. The look at the
// folder only spares attempts; the take callback decides, so a name filled in between comes back
// as EEXIST and the loop goes on.
std::string takeFreeName(int folder, const std::string& base, const std::string& ext, bool dot,
                         const TakeName& take, int& error) {
    for (unsigned n = 0;; ++n) {
        const std::string name = n == 0 ? joinName(base, ext, dot) : numberedName(base, ext, dot, n);
        struct stat st {};
        // Links are not followed, so a link whose target is gone still counts as a taken name.
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue;  // taken: the next number
        error = take(name);
        if (error == 0)
            return name;
        if (error != EEXIST || n == ~0u)
            return {};  // taken meanwhile: the next number; anything else ends it
    }
}

int renameNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    // These three mean the flag is not supported; another errno, EEXIST included, goes back
    // unchanged.
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    if (::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) != 0)
        return errno;
    ::unlinkat(fromFolder, from.c_str(), 0);
    return 0;
}

}  // namespace foldrune
