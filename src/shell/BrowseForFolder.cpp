// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BrowseForFolder.h"

#include "fs/FileSystem.h"
#include "fs/Paths.h"

namespace foldrune {

namespace {

constexpr char kRoot[] = "/";

// An empty string counts as blank too, but a tab does not.
bool blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

std::string pickerStartFolder(const std::string& start) {
    std::string folder = blank(start) ? std::string(kRoot) : start;
    // A separator before the last character: keep up to the last such one, the parent folder.
    if (folder.size() > 1) {
        // Starting at size() - 2 skips a trailing slash: in "/data/photos/" the search begins at
        // index 11 and finds the slash at 5. The size check above keeps the subtraction from
        // wrapping. A bare name without a slash stays whole.
        const std::size_t cut = folder.rfind('/', folder.size() - 2);
        if (cut != std::string::npos)
            folder.resize(cut + 1);
    }
    if (!fs::FolderExists(folder))
        folder = kRoot;
    return folder;
}

std::string browseValue(const std::string& start, const std::string& chosen) {
    return fs::withTrailingSlash(chosen.empty() ? start : chosen);
}

Browsed browseFolder(FolderPicker& picker, QObject* owner, const std::string& start,
                     const std::string& title) {
    const auto chosen = picker.pickFolder(owner, pickerStartFolder(start), title);
    // No value at all means the dialog was not shown, so start goes back without an added slash;
    // an empty choice goes through browseValue instead.
    if (!chosen)
        return {start, start.empty()};
    return {browseValue(start, *chosen), chosen->empty() && start.empty()};
}

std::string BrowseForFolder(FolderPicker& picker, QObject* owner, const std::string& start,
                            const std::string& title) {
    return browseFolder(picker, owner, start, title).folder;
}

}  // namespace foldrune
