#pragma once

#include <string>

namespace foldrune {

// Moves a file or folder into the freedesktop.org trash, where the desktop's trash and trash-cli's
// trash-list and trash-restore find it. An item on the file system of the home trash
// ($XDG_DATA_HOME/Trash) goes there; an item on another file system goes to the trash at the top
// of that file system ($topdir/.Trash/$uid when $topdir/.Trash is a real folder with the sticky bit,
// else $topdir/.Trash-$uid), never copied across file systems. A link, dangling or not, is trashed
// as the link itself. No confirmation is asked and nothing is shown; there is no abort either, so
// no "Operation Aborted" notice exists here. Answers whether the item was moved; callers may also
// just test whether it still exists.
bool DeleteToRecycleBin(const std::string& path);

// The path written as the Path key of a .trashinfo file: bytes other than unreserved URI
// characters and "/" are percent-encoded.
std::string trashInfoPathValue(const std::string& path);

}  // namespace foldrune
