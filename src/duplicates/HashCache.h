// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "duplicates/ContentHash.h"
#include "fs/AtomicFile.h"

// The content hashes of files kept between searches, so that a file that has not changed is not
// read again. A file is the same while its device, inode, size, modification time and change time
// (both in nanoseconds) are; any write or rename of it changes the change time.
namespace foldrune {

struct ContentStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    friend bool operator==(const ContentStamp&, const ContentStamp&) = default;
};

struct CachedHashes {
    bool hasPartial = false;
    bool hasFull = false;
    Hash128 partial;
    Hash128 full;
};

// The file of the cache in the data folder.
inline constexpr const char* kHashCacheName = "duplicates.cache";

// The cache file's path in the program's data folder.
std::string hashCachePath();

// The cache in memory. Lookups and stores may come from several threads at once.
class HashCache {
  public:
    // Reads the cache file; a missing, short, foreign or damaged file leaves the cache empty
    // (answers false), and the next save writes a whole new one.
    bool load(const std::string& path);
    // Writes the cache file whole (replaced atomically). With onlySeen, entries of files that no
    // lookup or store of this search touched are left out. A file that would come out as it was
    // read is not written again.
    FileReplaceResult save(const std::string& path, bool onlySeen) const;

    // The hashes kept for the file, marking it seen; nothing kept answers both flags false.
    CachedHashes find(const ContentStamp& stamp);
    void storePartial(const ContentStamp& stamp, const Hash128& hash);
    void storeFull(const ContentStamp& stamp, const Hash128& hash);

    std::size_t size() const;

    // The file's bytes for these entries (what save writes), and reading them back; for tests.
    std::string serialise(bool onlySeen) const;
    bool parse(std::string_view bytes);

  private:
    struct StampHash {
        std::size_t operator()(const ContentStamp& s) const noexcept;
    };
    struct Entry {
        CachedHashes hashes;
        bool seen = false;
    };

    // Whether the file as it would be written differs from the one loaded.
    bool changedSinceLoad(bool onlySeen) const;

    mutable std::mutex mutex_;
    bool loaded_ = false;   // the entries are those of a sound file
    bool changed_ = false;  // an entry was added or its hashes changed since
    std::unordered_map<ContentStamp, Entry, StampHash> entries_;
};

}  // namespace foldrune
