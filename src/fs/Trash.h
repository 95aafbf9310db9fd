// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "fs/ItemFolders.h"

namespace foldrune {

// Moves a file or folder into the freedesktop.org trash, where the desktop's trash and trash-cli's
// trash-list and trash-restore find it. An item on the file system of the home trash
// ($XDG_DATA_HOME/Trash) goes there; an item on another file system goes to the trash at the top
// of that file system ($topdir/.Trash/$uid when $topdir/.Trash is a real folder with the sticky bit,
// else $topdir/.Trash-$uid). Where that file system has no usable trash (none can be made, or it is
// not safe), the home trash takes a faithful copy and the item goes once the copy is on disk
// (copyIntoTrash: files, links and empty folders). A link, dangling or not, is trashed as the link
// itself. In the trash an item keeps its own name, or where that is taken the name with a random
// suffix, found in constant time however many items of the name the trash holds. No confirmation
// is asked and nothing is shown. Answers 0, or the errno that tells why the item stayed.
int moveToTrash(const std::string& path);

// The same for an item of a scan (path absolute, without a trailing "/"): its folder is reached
// from the root it was scanned under without following a link (folders keeps it open for the
// next item of the same folder) and the item is renamed from there. An item that can no longer be
// reached so stays: ELOOP or ENOTDIR (a link in the way), ESTALE (the root is another folder now).
int moveToTrash(fs::ItemFolders& folders, const std::string& path);

// The same for the entry name of an open folder.
int moveToTrashAt(int folder, const std::string& name);

// The same, answering whether the item was moved; callers may also just test whether it still
// exists.
bool DeleteToRecycleBin(const std::string& path);

// Trashes a folder only while it is still empty, looked at right before: a folder that received an
// entry since it was listed stays (ENOTEMPTY). A link in its place is not followed (ENOTDIR).
int trashEmptyFolder(const std::string& path);
// The same for a folder of a scan, reached as moveToTrash(folders, path) reaches an item.
int trashEmptyFolder(fs::ItemFolders& folders, const std::string& path);

// Why an item stayed out of the trash, in a few Chinese words, for messages.
const char* trashErrorText(int error);

// The items of a delete that stayed: how many, and the first few with their errno.
struct TrashFailures {
    static constexpr std::size_t kListed = 10;
    std::size_t count = 0;
    std::vector<std::pair<std::string, int>> listed;

    void add(const std::string& path, int error) {
        ++count;
        if (listed.size() < kListed)
            listed.emplace_back(path, error);
    }
};

// One line per listed item, "path：reason", each after "\r\n", and "……" when more stayed.
std::string trashFailureLines(const TrashFailures& failures);

// The path written as the Path key of a .trashinfo file: bytes other than unreserved URI
// characters and "/" are percent-encoded.
std::string trashInfoPathValue(const std::string& path);

}  // namespace foldrune
