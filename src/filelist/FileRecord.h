// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/FolderTexts.h"
#include "filelist/PodBuffer.h"
#include "filelist/StringPool.h"
#include "filelist/UsedSpace.h"
#include "fs/ItemFolders.h"

namespace foldrune {

// One found file, kept as numbers: the file list formats its texts only when they are shown.
// Names live in a string pool; the folder text of each run of files of one folder once among the
// folder texts (FolderRun); the kind (extension and type) in a kind table.
struct FileRecord {
    std::uint64_t size = 0;       // bytes
    std::int64_t created = 0;     // seconds since the epoch
    std::uint32_t name = 0;       // offset of the file name in the names pool
    std::uint32_t kind : 24 = 0;  // index into the kind table
    std::uint32_t flags : 8 = 0;
};
static_assert(sizeof(FileRecord) == 24);

// Records from first on (up to the next run) are files of the folder whose text (with a trailing
// "/") is number folder of the folder texts. A walk lists the files of one folder together,
// so a million files need only as many runs as folders.
struct FolderRun {
    std::uint32_t first = 0;
    std::uint32_t folder = 0;
};

// The run holding record (or row id) index: the last run whose first is not after it.
inline const FolderRun* runOf(const FolderRun* begin, const FolderRun* end, std::uint32_t index) {
    const FolderRun* it = begin;
    std::size_t count = static_cast<std::size_t>(end - begin);
    while (count > 0) {  // upper bound of index
        const std::size_t half = count / 2;
        if (it[half].first <= index) {
            it += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return it - 1;
}

// A kind of file: the lower-case extension without its dot (possibly empty) and the type
// description, as columns "扩展名" and "类型" show them, with the theme icon names of the type.
struct FileKind {
    std::string ext;
    std::string type;
    std::string iconName;
    std::string genericIconName;
};

// The folders a walk could not read (permissions, read errors): how many, and the first few paths.
struct UnreadableFolders {
    static constexpr std::size_t kNamed = 5;
    std::uint32_t count = 0;
    std::vector<std::string> first;  // up to kNamed paths, in walk order

    void add(std::string_view path) {
        if (count < UINT32_MAX)
            ++count;
        if (first.size() < kNamed)
            first.emplace_back(path);
    }
};

// What the walk of a scan collects, in walk order (pre-order; the files of one folder together),
// before any row exists: records whose name, folder and kind index this result's own pools and
// kind table; and the totals of the walk.
struct ScanResult {
    FolderTexts folders;
    StringPool names;
    PodBuffer<FileRecord> records;
    PodBuffer<FolderRun> folderRuns;  // by record index
    UsedSpace used;                   // by record index, for records flagged so
    std::vector<FileKind> kinds;
    std::int32_t mScanDirCount = 0;     // folders visited ("目录总数")
    std::uint64_t mScanTotalBytes = 0;  // bytes of the files recorded ("目录大小"), exactly
    UnreadableFolders unreadable;       // folders whose listings could not be read
    std::uint64_t leftOut = 0;          // entries the exclusion rules left out
    bool stopped = false;               // the stop flag ended the walk
    std::vector<fs::ScanRoot> roots;    // the folders walked, as they were when the walk began

    // Appends a record of a file in the folder whose text is number folder.
    void append(const FileRecord& record, std::uint32_t folder) {
        if (folderRuns.empty() || folderRuns.back().folder != folder)
            folderRuns.push_back({static_cast<std::uint32_t>(records.size()), folder});
        records.push_back(record);
    }
    // The number of the folder text of record i.
    std::uint32_t folderOf(std::size_t i) const {
        return runOf(folderRuns.begin(), folderRuns.end(), static_cast<std::uint32_t>(i))->folder;
    }
    // The full path of record i: its folder text and its name.
    std::string pathOf(std::size_t i) const {
        return folders.text(folderOf(i)) + std::string(names.at(records[i].name));
    }

    // Frees the records (kept totals).
    void release() {
        folders.clear();
        names.clear();
        records.clear();
        folderRuns.clear();
        used.clear();
        std::vector<FileKind>().swap(kinds);
        roots.clear();
    }
};

}  // namespace foldrune
