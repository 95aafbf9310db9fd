// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/ListCommands.h"

#include <algorithm>
#include <cstdlib>

#include "fs/FileSystem.h"
#include "fs/Paths.h"
#include "fs/Trash.h"
#include "text/SizeFormat.h"
#include "text/Translate.h"
#include "text/Trim.h"

namespace foldrune {

namespace {

// The menu form of every kind's extension, by kind.
std::vector<std::string> kindExtensions(const FileList& lv1) {
    std::vector<std::string> out(lv1.kindCount());
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = menuExtension(lv1.kindExt(static_cast<std::uint32_t>(k)));
    return out;
}

}  // namespace

std::string menuExtension(std::string_view ext) {
    std::string out(trimSpaces(ext));
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::vector<std::string> gatherExtensions(const FileList& lv1, TextReportList& lv3) {
    // Kinds are few and rows many: mark the kinds the rows use, then add each kind's extension once.
    std::vector<char> used(lv1.kindCount(), 0);
    for (std::size_t pos = 1; pos <= lv1.count(); ++pos)
        used[lv1.kind(pos)] = 1;
    const std::vector<std::string> exts = kindExtensions(lv1);
    lv3.clear();
    for (std::size_t k = 0; k < used.size(); ++k) {
        if (used[k] && !exts[k].empty())
            lv3.append(exts[k], exts[k]);  // the key keeps each extension once
    }
    lv3.sortByColumn(0, SortOrder::Ascending);
    std::vector<std::string> out;
    out.reserve(lv3.count());
    for (std::size_t pos = 1; pos <= lv3.count(); ++pos)
        out.push_back(lv3.text(pos, 0));
    return out;
}

TypeSelection selectByType(FileList& lv1, std::string_view ext) {
    const std::string wanted = menuExtension(ext);
    std::vector<char> match;
    for (const std::string& e : kindExtensions(lv1))
        match.push_back(!wanted.empty() && e == wanted);
    TypeSelection result;
    for (std::size_t pos = 1; pos <= lv1.count(); ++pos) {
        const bool on = match[lv1.kind(pos)] != 0;
        lv1.setSelected(pos, on);
        if (on) {
            ++result.count;
            result.last = pos;
        }
    }
    return result;
}

std::string selectedFilesMessage(std::size_t count) {
    return fillIn(translated("foldrune::ListCommands", "您选中了%1个文件。 "), {std::to_string(count)});
}

std::vector<std::string> selectedKeys(const ReportList& rows) {
    std::vector<std::string> keys;
    for (std::size_t pos = 1; pos <= rows.count(); ++pos) {
        if (rows.selected(pos)) {
            std::string key = rows.key(pos);
            if (!key.empty())
                keys.push_back(std::move(key));
        }
    }
    return keys;
}

TrashFailures deleteFilesToTrash(const std::vector<std::string>& paths,
                                 const std::vector<fs::ScanRoot>& roots, const std::atomic<bool>& stop) {
    TrashFailures failures;
    fs::ItemFolders folders(roots);
    for (const std::string& path : paths) {
        if (stop.load())
            break;
        // Only a file is trashed for a row: a folder put in its place meanwhile is left alone, and
        // the row's file counts as gone.
        if (!fs::FileExists(path))
            continue;
        const int error = moveToTrash(folders, path);
        if (error != 0 && fs::FileExists(path))
            failures.add(path, error);
    }
    return failures;
}

bool stillInScannedTree(const FileList& lv1, const std::string& folder) {
    fs::ItemFolders folders(lv1.scanRoots());
    int error = 0;
    return folders.open(fs::withTrailingSlash(folder), error).valid();
}

std::string deleteDoneMessage(const TrashFailures& failures) {
    if (failures.count == 0)
        return translated("foldrune::ListCommands", "删除文件完成。");
    return fillIn(translated("foldrune::ListCommands", "删除文件完成。\r\n%1个文件无法删除："),
                  {std::to_string(failures.count)}) +
           trashFailureLines(failures);
}

std::size_t removeGoneRows(FileList& lv1, ScanTotals& totals, const std::unordered_set<std::string>& acted) {
    if (acted.empty())
        return 0;
    return lv1.removeWhere([&](std::size_t pos) {
        const std::string key = lv1.key(pos);
        if (!acted.count(key) || fs::FileExists(key))
            return false;
        // The file's own size, not the rounded KB its row shows, so the total stays exact.
        totals.mScanTotalBytes -= std::min<std::uint64_t>(totals.mScanTotalBytes, lv1.size(pos));
        return true;
    });
}

ScanHeaderTexts remainingTotalsTexts(const FileList& lv1, const ScanTotals& totals) {
    ScanHeaderTexts texts;
    texts.files = fillIn(translated("foldrune::HeaderStrip", kFilesCaption), {std::to_string(lv1.count())});
    // Nothing is left to add up once the list is empty, whatever older rows the total missed.
    const std::uint64_t bytes = lv1.count() == 0 ? 0 : totals.mScanTotalBytes;
    texts.size = fillIn(translated("foldrune::HeaderStrip", kSizeCaption),
                        {格式化文件大小(static_cast<double>(bytes))});
    return texts;
}

}  // namespace foldrune
