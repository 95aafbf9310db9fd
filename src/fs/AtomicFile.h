// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Replacing one of the program's own files whole, so that a crash, a kill or a full disk leaves
// either the old file or the new one, never a broken one.
namespace foldrune {

struct FileReplaceResult {
    bool replaced = false;
    std::string error;  // the file's path and what went wrong, when replaced is false
};

// Replaces the file at path by bytes. The bytes go to a new temporary file in the same folder,
// named "." + the file's name + "." + process id + "-" + a number + ".tmp"; it is flushed to disk
// and renamed over the file, and the folder is flushed too. A link is followed: the file it names
// is replaced and the link stays; a link whose target is missing is left alone and the call
// fails. A file the user may not write (made read-only) is not replaced; otherwise the new file
// keeps the old file's mode. On failure the old file is left as it was and no temporary file stays.
FileReplaceResult replaceFileAtomically(const std::string& path, std::string_view bytes);

// Removes the temporary files that replaceFileAtomically(path, ...) leaves behind when the process
// is killed midway, and only those: regular files beside the file (beside the file a link names)
// whose names follow the pattern above. Only for use while no other process may be writing that
// file. Answers how many were removed.
std::size_t removeStaleTemporaries(const std::string& path);

}  // namespace foldrune
