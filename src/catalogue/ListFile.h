#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/Catalogue.h"
#include "util/fs/FileSystem.h"

namespace foldrune {

// Answers whether a folder exists at a path. A long list calls it from several threads at once.
using FolderExistsFn = std::function<bool(const std::string& path)>;

struct ListLoadResult {
    // False when an existing list file could not be read (it is a folder, access is denied, a read
    // error): no row was added and the file was left as it is. A missing file is created empty and
    // counts as read.
    bool read = false;
    // The rows appended.
    std::size_t rows = 0;
    // What went wrong when read is false.
    std::string error;
};

// Appends the rows of the list file to the catalogue: a missing file is created empty; the bytes
// are decoded from GB18030 and split into lines at CR LF; each well-formed line (see parseListLine)
// whose path is not a duplicate of a row already in the catalogue (the first occurrence wins) and
// names an existing folder becomes a row. Malformed, duplicate and vanished lines are dropped
// silently. The catalogue is told of the new rows once, as a batch.
ListLoadResult 从文件载入文件夹列表(Catalogue& lv2, const std::string& listFile,
                                    const FolderExistsFn& folderExists = fs::FolderExists);
// The same over text already decoded.
std::size_t appendListText(Catalogue& lv2, std::string_view text, const FolderExistsFn& folderExists);

struct ListSaveResult {
    bool saved = false;
    std::string error;  // what went wrong when saved is false
};

// Replaces the list file by the catalogue's rows in display order. The new content is written to a
// temporary file in the same folder, flushed to disk and renamed over the old file, so the old
// file stays whole until the new one is complete. A list file that the user may not write (made
// read-only) is not replaced. On failure the old file is left as it was.
ListSaveResult 保存文件夹列表到文件(const Catalogue& lv2, const std::string& listFile);

// The text of the message box shown when saving fails.
std::string saveFailedMessage(const std::string& listFile);

}  // namespace foldrune
