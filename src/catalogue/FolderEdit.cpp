#include "catalogue/FolderEdit.h"

#include <algorithm>

#include "catalogue/ListFileFormat.h"
#include "util/Trim.h"
#include "util/fs/FileSystem.h"

namespace foldrune {

namespace {

// The checks both buttons share; Done means the row may be written, with the path set to store.
FolderEditVerdict check(const Catalogue& lv2, std::size_t skip, std::string_view description,
                        const std::string& pathText, std::string& path) {
    if (trimSpaces(description).empty() || trimSpaces(pathText).empty())
        return FolderEditVerdict::Incomplete;
    if (!listFileCanHold(pathText))
        return FolderEditVerdict::UnfitPath;
    path = TypedFolderPath(pathText);
    if (path.empty())
        return FolderEditVerdict::FolderMissing;
    if (在LV2中查找重复2(lv2, path, skip))
        return FolderEditVerdict::Duplicate;
    return FolderEditVerdict::Done;
}

std::string withSeparator(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

}  // namespace

std::string CleanDescription(std::string_view text) {
    // "|" separates the list file's fields and CR LF its lines; a pasted line break would split the
    // row in two and lose it at the next start.
    std::string out(text);
    std::erase_if(out, [](char c) { return c == '|' || c == '\r' || c == '\n'; });
    return out;
}

std::string TypedFolderPath(const std::string& pathText) {
    if (fs::FolderExists(pathText))
        return withSeparator(pathText);
    const std::string trimmed(trimSpaces(pathText));
    if (trimmed != pathText && fs::FolderExists(trimmed))
        return withSeparator(trimmed);
    return {};
}

const char* RefusalText(FolderEditVerdict verdict) {
    switch (verdict) {
        case FolderEditVerdict::FolderMissing:
            return kAddFolderMissing;
        case FolderEditVerdict::Duplicate:
            return kAddFolderDuplicate;
        case FolderEditVerdict::UnfitPath:
            return kFolderPathUnfit;
        case FolderEditVerdict::Incomplete:
        case FolderEditVerdict::Done:
            break;
    }
    return nullptr;
}

FolderEditVerdict AddFolder(Catalogue& lv2, const std::string& description, const std::string& pathText) {
    std::string path;
    const FolderEditVerdict verdict = check(lv2, 0, description, pathText, path);
    if (verdict == FolderEditVerdict::Done)
        lv2.appendFolder(std::string(trimSpaces(description)), path, false);
    return verdict;
}

std::string folderDescription(const std::string& path) {
    std::string_view name(path);
    while (name.size() > 1 && name.back() == '/')
        name.remove_suffix(1);
    const std::size_t slash = name.rfind('/');
    if (slash != std::string_view::npos && name.size() > 1)
        name.remove_prefix(slash + 1);
    return CleanDescription(name);
}

FolderEditVerdict addNamedFolder(Catalogue& lv2, const std::string& path) {
    return AddFolder(lv2, folderDescription(path), path);
}

NamedFolders addAndCheckFolders(Catalogue& lv2, const std::vector<std::string>& paths) {
    NamedFolders out;
    for (const std::string& path : paths) {
        const FolderEditVerdict verdict = addNamedFolder(lv2, path);
        std::size_t pos = 0;
        if (verdict == FolderEditVerdict::Done) {
            pos = lv2.count();
        } else if (verdict == FolderEditVerdict::Duplicate) {
            const std::string stored = TypedFolderPath(path);
            for (std::size_t i = 1; i <= lv2.count() && pos == 0; ++i) {
                if (lv2.path(i) == stored)
                    pos = i;
            }
        }
        if (pos == 0) {
            out.refused.emplace_back(path, verdict);
            continue;
        }
        lv2.setChecked(pos, true);
        if (std::find(out.scan.begin(), out.scan.end(), lv2.path(pos)) == out.scan.end())
            out.scan.push_back(lv2.path(pos));
    }
    return out;
}

FolderEditVerdict EditFolder(Catalogue& lv2, std::size_t li, const std::string& description,
                             const std::string& pathText) {
    std::string path;
    const FolderEditVerdict verdict = check(lv2, li, description, pathText, path);
    if (verdict == FolderEditVerdict::Done && lv2.validPosition(li)) {
        lv2.setText(li, Catalogue::kDescription, std::string(trimSpaces(description)));
        lv2.setText(li, Catalogue::kPath, path);
    }
    return verdict;
}

std::size_t SelectedFolder(const Catalogue& lv2) {
    return lv2.selectedPosition();
}

std::string RemoveFolderQuestion(const Catalogue& lv2, std::size_t pos) {
    return "确定要移走选中的目录：\r\n" + lv2.description(pos) + "\r\n" + lv2.path(pos) + "？";
}

void CheckAllFolders(Catalogue& lv2, bool on) {
    for (std::size_t pos = 1; pos <= lv2.count(); ++pos)
        lv2.setChecked(pos, on);
}

void CheckOnlyFolder(Catalogue& lv2, std::size_t pos) {
    for (std::size_t i = 1; i <= lv2.count(); ++i)
        lv2.setChecked(i, i == pos);
}

}  // namespace foldrune
