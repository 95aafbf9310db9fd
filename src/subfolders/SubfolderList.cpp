// SPDX-License-Identifier: GPL-3.0-or-later
#include "subfolders/SubfolderList.h"

#include <sys/stat.h>

#include <memory>

#include <QtGlobal>
#include "fs/FileSystem.h"
#include "fs/Paths.h"
#include "fs/Trash.h"

namespace foldrune {

SubfolderList::SubfolderList()
    : TextReportList({{QT_TRANSLATE_NOOP("foldrune::Columns", "文件夹")},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "大小(KB)"), Align::Right, true},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "子目录总数"), Align::Left, true},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "文件总数"), Align::Left, true},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "下层目录数"), Align::Left, true},
                      {QT_TRANSLATE_NOOP("foldrune::Columns", "下层文件数"), Align::Left, true}}) {}

EmptyFolderList::EmptyFolderList() : TextReportList({{QT_TRANSLATE_NOOP("foldrune::Columns", "文件夹")}}) {}

std::string parentFolderOf(std::string path) {
    return path.empty() ? path : fs::withTrailingSlash(path);
}

std::string relativeTo(const std::string& parent, const std::string& full) {
    if (full.size() > parent.size() && full.compare(0, parent.size(), parent) == 0)
        return full.substr(parent.size());
    return full;
}

namespace {

bool isParent(const std::string& parent, const std::string& entry) {
    if (entry == parent)
        return true;
    // The parent without its trailing "/", as a walk may report its root.
    return parent.size() > 1 && parent.back() == '/' && entry.size() + 1 == parent.size() &&
           parent.compare(0, entry.size(), entry) == 0;
}

// The row's item is still there: a folder, or a link (to a folder or dangling) that was not moved.
// Only such an item is ever trashed for a row: a file put in a listed folder's place is left alone.
bool stillThere(const std::string& path) {
    struct stat st {};
    return fs::lstatAnyLength(path, st) && (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode));
}

}  // namespace

std::size_t listFolders(TextReportList& lv1, const std::vector<std::string>& entries,
                        const std::string& parent, const std::atomic<bool>* stop) {
    lv1.beginBatch();
    lv1.clear();
    lv1.reserveRows(entries.size());
    for (const std::string& entry : entries) {
        if (entry.empty() || isParent(parent, entry))
            continue;
        lv1.append(relativeTo(parent, entry), entry);
        if (stop && *stop)
            break;
    }
    lv1.endBatch();
    return lv1.count();
}

std::size_t deleteSelectedFolders(TextReportList& lv1, const TrashFolder& trash,
                                  const std::atomic<bool>* stop) {
    const std::size_t n = lv1.count();
    for (std::size_t pos = 1; pos <= n; ++pos) {
        if (!lv1.selected(pos) || !stillThere(lv1.key(pos)))
            continue;
        trash(lv1.key(pos));
        if (stop && *stop)
            break;
    }
    return lv1.removeWhere([&](std::size_t pos) { return lv1.selected(pos) && !stillThere(lv1.key(pos)); });
}

namespace {

std::shared_ptr<fs::ItemFolders> foldersUnder(const fs::ScanRoot& parent) {
    return std::make_shared<fs::ItemFolders>(std::vector<fs::ScanRoot>{parent});
}

// A row's path without trailing "/", as the trash takes it.
std::string itemPath(const std::string& path) {
    return std::string(fs::withoutTrailingSlash(path));
}

}  // namespace

TrashFolder trashBeneath(const fs::ScanRoot& parent) {
    return [folders = foldersUnder(parent)](const std::string& path) {
        return moveToTrash(*folders, itemPath(path)) == 0;
    };
}

TrashFolder trashEmptyBeneath(const fs::ScanRoot& parent) {
    return [folders = foldersUnder(parent)](const std::string& path) {
        return trashEmptyFolder(*folders, itemPath(path)) == 0;
    };
}

}  // namespace foldrune
