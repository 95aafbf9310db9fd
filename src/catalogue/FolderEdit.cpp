// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderEdit.h"

#include <algorithm>

#include "catalogue/ListFileFormat.h"
#include "fs/FileSystem.h"
#include "fs/Paths.h"
#include "text/Gb18030.h"
#include "text/Translate.h"
#include "text/Trim.h"

namespace foldrune {

namespace {

// The checks both buttons share; Done means the row may be written, with the path set to store.
FolderEditVerdict check(const Catalogue& catalogue, std::size_t skip, std::string_view description,
                        const std::string& pathText, std::string& path) {
    // Blank input is tested first, so an unfilled dialog ends as Incomplete, for which refusalText
    // has no message, and not as a missing folder.
    if (trimSpaces(description).empty() || trimSpaces(pathText).empty())
        return FolderEditVerdict::Incomplete;
    if (!isValidUtf8(pathText))
        return FolderEditVerdict::NotUtf8;
    // This and the UTF-8 test look only at the text, so a path the list file cannot store is
    // refused with its own reason before the disk is consulted.
    if (!listFileCanHold(pathText))
        return FolderEditVerdict::UnfitPath;
    // Set even when the verdict below turns out to be Duplicate; callers use path only on Done.
    path = typedFolderPath(pathText);
    // A name that is not UTF-8 reaches the text box with U+FFFD in place of its bytes, so no folder
    // is found under the text; the folder is there, and a row for it could never be saved.
    if (path.empty())
        return pathText.find("\uFFFD") != std::string::npos ? FolderEditVerdict::NotUtf8
                                                            : FolderEditVerdict::FolderMissing;
    // The stored form is compared, not the typed text, so "/data/a" is caught when a row holds
    // "/data/a/". skip is the position of the row being edited.
    if (在LV2中查找重复2(catalogue, path, skip))
        return FolderEditVerdict::Duplicate;
    return FolderEditVerdict::Done;
}

// An empty path means no folder was found and must stay empty; a slash added to it would name the
// root.
std::string withSeparator(const std::string& path) {
    return path.empty() ? path : fs::withTrailingSlash(path);
}

}  // namespace

std::string cleanDescription(std::string_view text) {
    // "|" separates the list file's fields and CR LF its lines; a pasted line break would split the
    // row in two and lose it at the next start.
    std::string out(text);
    // Characters are dropped, not replaced by spaces: "a|b" becomes "ab". Testing single bytes is
    // enough, as no byte of a multi-byte UTF-8 character equals one of these three.
    std::erase_if(out, [](char c) { return c == '|' || c == '\r' || c == '\n'; });
    return out;
}

std::string typedFolderPath(const std::string& pathText) {
    // The exact text goes first: if both "/data/a " and "/data/a" exist, typing the trailing space
    // must pick the former.
    if (fs::FolderExists(pathText))
        return withSeparator(pathText);
    const std::string trimmed(trimSpaces(pathText));
    // When trimming changed nothing, the same path has just been tested, so the second lookup is
    // skipped.
    if (trimmed != pathText && fs::FolderExists(trimmed))
        return withSeparator(trimmed);
    return {};
}

const char* refusalText(FolderEditVerdict verdict) {
    switch (verdict) {
        case FolderEditVerdict::FolderMissing:
            return kAddFolderMissing;
        case FolderEditVerdict::Duplicate:
            return kAddFolderDuplicate;
        case FolderEditVerdict::UnfitPath:
            return kFolderPathUnfit;
        case FolderEditVerdict::NotUtf8:
            return kFolderNameNotUtf8;
        case FolderEditVerdict::Incomplete:
        case FolderEditVerdict::Done:
            break;
    }
    return nullptr;
}

FolderEditVerdict addFolder(Catalogue& catalogue, const std::string& description,
                            const std::string& pathText) {
    std::string path;
    // Positions start at 1, so 0 exempts no row from the duplicate test.
    const FolderEditVerdict verdict = check(catalogue, 0, description, pathText, path);
    if (verdict == FolderEditVerdict::Done)
        catalogue.appendFolder(std::string(trimSpaces(description)), path, false);
    return verdict;
}

std::string folderDescription(const std::string& path) {
    std::string_view name = fs::withoutTrailingSlash(path);
    const std::size_t slash = name.rfind('/');
    // "/data/photos/" loses its last slash, then everything up to the slash before "photos". The
    // size test keeps the root as "/", which would otherwise end up empty.
    if (slash != std::string_view::npos && name.size() > 1)
        name.remove_prefix(slash + 1);
    return cleanDescription(name);
}

FolderEditVerdict addNamedFolder(Catalogue& catalogue, const std::string& path) {
    return addFolder(catalogue, folderDescription(path), path);
}

NamedFolders addAndCheckFolders(Catalogue& catalogue, const std::vector<std::string>& paths) {
    NamedFolders out;
    for (const std::string& path : paths) {
        const FolderEditVerdict verdict = addNamedFolder(catalogue, path);
        std::size_t pos = 0;
        if (verdict == FolderEditVerdict::Done) {
            // The new row was appended, so its position equals the count.
            pos = catalogue.count();
        } else if (verdict == FolderEditVerdict::Duplicate) {
            // The verdict does not say which row is the duplicate, so the path is normalised again
            // as check did and looked up. If the folder has vanished in between, stored is empty,
            // no row matches and the path is reported as refused.
            const std::string stored = typedFolderPath(path);
            for (std::size_t i = 1; i <= catalogue.count() && pos == 0; ++i) {
                if (catalogue.path(i) == stored)
                    pos = i;
            }
        }
        if (pos == 0) {
            out.refused.emplace_back(path, verdict);
            continue;
        }
        catalogue.setChecked(pos, true);
        // "/a" and "/a/" in one call lead to the same row: the first adds it, the second finds it
        // as a duplicate, and it is listed for scanning once.
        if (std::find(out.scan.begin(), out.scan.end(), catalogue.path(pos)) == out.scan.end())
            out.scan.push_back(catalogue.path(pos));
    }
    return out;
}

FolderEditVerdict editFolder(Catalogue& catalogue, std::size_t li, const std::string& description,
                             const std::string& pathText) {
    std::string path;
    // Passing li exempts the row itself, so changing only the description is not refused as a
    // duplicate of its own path.
    const FolderEditVerdict verdict = check(catalogue, li, description, pathText, path);
    if (verdict == FolderEditVerdict::Done && catalogue.validPosition(li)) {
        catalogue.setText(li, Catalogue::kDescription, std::string(trimSpaces(description)));
        catalogue.setText(li, Catalogue::kPath, path);
        catalogue.setAvailable(li, true);  // the folder was just found
    }
    return verdict;
}

std::size_t selectedFolder(const Catalogue& catalogue) {
    return catalogue.selectedPosition();
}

std::string removeFolderQuestion(const Catalogue& catalogue, std::size_t pos) {
    // Reads the row's texts, so it has to be called before the row is removed.
    return fillIn(translated("foldrune::FolderEdit", "确定要移走选中的目录：\r\n%1\r\n%2？"),
                  {catalogue.description(pos), catalogue.path(pos)});
}

void checkAllFolders(Catalogue& catalogue, bool on) {
    for (std::size_t pos = 1; pos <= catalogue.count(); ++pos)
        catalogue.setChecked(pos, on);
}

void checkOnlyFolder(Catalogue& catalogue, std::size_t pos) {
    // Each row is set, not just the checked ones; a pos that matches no row, such as 0, therefore
    // clears every mark.
    for (std::size_t i = 1; i <= catalogue.count(); ++i)
        catalogue.setChecked(i, i == pos);
}

}  // namespace foldrune
