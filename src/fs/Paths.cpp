// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/Paths.h"

namespace foldrune::fs {

// Gives a path exactly one form of ending: "/a" becomes "/a/", while "/a//" is cut back to "/a".
std::string withTrailingSlash(std::string_view path) {
    std::string out(path);
    if (out.empty() || out.back() != '/')
        out += '/';
    return out;
}

std::string_view withoutTrailingSlash(std::string_view path) {
    // Stopping at one character keeps "/" whole.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

}  // namespace foldrune::fs
