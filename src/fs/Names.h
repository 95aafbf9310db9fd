// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fs/UniqueFd.h"

namespace foldrune {

// The most bytes a cleaned name may take in GB18030.
inline constexpr std::size_t kMaxNameBytes = 250;
// The most bytes a name may take on the file system (UTF-8, as stored).
inline constexpr std::size_t kMaxStoredNameBytes = 255;

// Cleans one file or folder name (a single level), in this order: removes every backslash, "/",
// ":", "*", "?", double quote, "<", ">", "|", line feed, carriage return and NUL; removes leading
// dots; keeps at most the first 250 bytes of its GB18030 form (a character that would straddle the
// limit is dropped whole); trims leading and trailing spaces (tabs stay). The result may be empty.
std::string CleanFileName(std::string_view name);

// Splits the path at every "/" into levels and keeps the first level unchanged. Every further
// level that already exists as a folder is used as it is; any other is cleaned as CleanFileName
// does but cut to 255 bytes of UTF-8 (the file system's own limit) and created (a failed creation
// is passed over). Answers the built path when a folder exists there afterwards, else "". A trailing
// "/" survives: "/a/b/" splits into "", "a", "b", "" and yields "/a/b/".
std::string MakeFolderPath(std::string_view path);

// MakeFolderPath, also answering the folder it built, open for reading. It goes down the levels
// from the descriptor of the one before: a level that exists is entered as the user wrote it
// (links followed); a level it creates is made with mkdirat from its parent's descriptor and
// entered without following a link, so a link put in place of a created level is refused (path
// "") and nothing is made under it.
struct MadeFolder {
    std::string path;  // "" when no folder is there
    fs::UniqueFd fd;
};
MadeFolder makeFolderPathOpen(std::string_view path);

}  // namespace foldrune
