// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Progress.h"
#include "duplicates/HashCache.h"
#include "fs/ItemFolders.h"

// The search for files with the same content under a set of folders: every regular file that is not
// empty is listed (links are not followed, and a link is never a file here), the hard links of one
// file and a file reached from two folders count once, then the files are grouped by size, by a
// hash of their first and last bytes, and by a hash of all their bytes (XXH3-128).
namespace foldrune {

struct DuplicateFile {
    std::string path;
    ContentStamp stamp;         // as listed; the deletes check the file against it
    std::int64_t modified = 0;  // seconds since the epoch
};

struct DuplicateGroup {
    std::uint64_t size = 0;
    std::vector<DuplicateFile> files;  // two or more, in path order
    // The bytes that keeping one copy frees.
    std::uint64_t spare() const { return size * (files.size() - 1); }
};

struct DuplicateSearchOptions {
    std::string cachePath;  // the hash cache file; none when empty
    unsigned threads = 0;   // files hashed at once; 0 picks by the number of cores
};

struct DuplicateSearchResult {
    std::vector<DuplicateGroup> groups;  // most space to free first
    std::vector<fs::ScanRoot> roots;     // the folders searched, as they were when the search began
    std::uint64_t filesListed = 0;       // regular files that are not empty, each inode once
    std::uint64_t filesHashed = 0;       // files whose content was read this time
    std::uint64_t bytesRead = 0;
    std::uint64_t filesSkipped = 0;  // unreadable, or changed while they were read
    bool stopped = false;            // stop was raised: groups is empty
    std::string cacheError;          // the cache could not be saved: why
};

// Searches the folders, first to last, testing stop after each subfolder, in each folder's file
// loop and between the reads of files. Writes "查找重复文件：" + path per folder, then
// "正在比较文件内容..." while it hashes. With a cache path, hashes of unchanged files come from
// the cache and the cache is saved at the end (without the files this search did not meet, unless
// it was stopped).
DuplicateSearchResult findDuplicates(const std::vector<std::string>& folders,
                                     const DuplicateSearchOptions& options, const std::atomic<bool>& stop,
                                     ProgressSink& progress);

}  // namespace foldrune
