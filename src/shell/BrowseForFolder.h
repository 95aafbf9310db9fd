// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "shell/FolderPicker.h"

namespace foldrune {

// The folder the picker opens at for the caller's current value: the root for a blank value, the
// parent of a given folder (/data/photos and /data/photos/ both give /data/), and the root again
// when that folder does not exist.
std::string pickerStartFolder(const std::string& start);

// The folder the picker gives back: the chosen path, or the caller's start when nothing was chosen,
// ending with "/" in both cases; a lone "/" when neither gave a folder.
std::string browseValue(const std::string& start, const std::string& chosen);

struct Browsed {
    std::string folder;
    // True when neither a choice nor the start gave a folder: folder is then the lone "/" (or the
    // empty start, when the dialog could not be shown), which stands for nothing and not for the root.
    bool nothing = false;
};

// Shows the picker over owner and answers as BrowseForFolder, telling "nothing" from the root.
Browsed browseFolder(FolderPicker& picker, QObject* owner, const std::string& start,
                     const std::string& title);

// Shows the picker over owner at pickerStartFolder(start) and answers browseValue(start, chosen).
// When the dialog cannot be shown, answers start unchanged.
std::string BrowseForFolder(FolderPicker& picker, QObject* owner, const std::string& start,
                            const std::string& title);

}  // namespace foldrune
