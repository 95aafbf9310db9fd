#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filelist/PodBuffer.h"
#include "filelist/StringPool.h"

namespace foldrune {

// One found file, kept as numbers: the file list formats its texts only when they are shown.
// Names and folder texts live in string pools; the kind (extension and type) in a kind table.
struct FileRecord {
    std::uint64_t size = 0;       // bytes
    std::int64_t created = 0;     // seconds since the epoch
    std::uint32_t name = 0;       // offset of the file name in the names pool
    std::uint32_t folder = 0;     // offset of the folder text (trailing "/") in the folders pool
    std::uint32_t kind : 24 = 0;  // index into the kind table
    std::uint32_t flags : 8 = 0;
    std::int32_t age = 0;  // minutes from creation to when the row was built
};
static_assert(sizeof(FileRecord) == 32);

// A kind of file: the lower-case extension without its dot (possibly empty) and the type
// description, as columns "扩展名" and "类型" show them, with the theme icon names of the type.
struct FileKind {
    std::string ext;
    std::string type;
    std::string iconName;
    std::string genericIconName;
};

// What the walk of a scan collects, in walk order (pre-order; the files of one folder together),
// before any row exists: records whose name, folder and kind index this result's own pools and
// kind table; and the totals of the walk.
struct ScanResult {
    StringPool folders;
    StringPool names;
    PodBuffer<FileRecord> records;
    std::vector<FileKind> kinds;
    std::int32_t mScanDirCount = 0;  // folders visited ("目录总数")
    double mScanTotalBytes = 0;      // bytes of the files recorded ("目录大小")
    bool stopped = false;            // the stop flag ended the walk

    // Frees the records (kept totals).
    void release() {
        folders.clear();
        names.clear();
        records.clear();
        std::vector<FileKind>().swap(kinds);
    }
};

}  // namespace foldrune
