// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "filelist/PodBuffer.h"
#include "fs/FileSystem.h"

namespace foldrune {

// The space files really take on disk, kept beside the records without growing them. A file that
// takes its length rounded up to whole 4 KiB blocks (nearly every file on the usual file systems)
// needs nothing more; a file that takes otherwise (sparse, compressed, stored inline, preallocated)
// keeps its bytes here (unless it takes none at all, as a file of holes, a file stored within its
// folder's records or one on a file system that counts no blocks, which only a flag marks), and a
// file with other hard links keeps its identity and link count, so
// that a total counts it once and a deletion knows whether its blocks would be freed. Entries are
// by record (row) id, in rising order; the record's flags say which entries it has.
class UsedSpace {
  public:
    // FileRecord::flags bits.
    static constexpr std::uint32_t kUsedApart = 2;
    static constexpr std::uint32_t kLinked = 4;
    static constexpr std::uint32_t kNoBlocks = 8;  // takes no space at all: needs no entry
    static constexpr std::uint32_t kBits = kUsedApart | kLinked | kNoBlocks;

    struct Linked {
        std::uint32_t id = 0;
        std::uint32_t links = 0;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };

    // Notes the file of record id (above every id noted before) and answers its flags.
    std::uint32_t note(std::uint32_t id, const fs::FileInfo& info);
    // Copies the entries of record from of source, whose flags are flags, as record to here.
    void copy(const UsedSpace& source, std::uint32_t from, std::uint32_t to, std::uint32_t flags);

    // The bytes record id takes on disk.
    std::uint64_t usedBytes(std::uint32_t id, std::uint64_t size, std::uint32_t flags) const;
    // Of the records noted apart, the one that takes the most bytes (the first of equals), with its
    // bytes; none (bytes 0) when no record was noted apart.
    struct Most {
        std::uint32_t id = 0;
        std::uint64_t bytes = 0;
    };
    Most mostApart() const;
    // The identity of record id, which has the kLinked flag.
    const Linked& linked(std::uint32_t id) const;

    std::size_t bytes() const;
    void clear();

  private:
    void noteApart(std::uint32_t id, std::uint64_t bytes);

    // The space in 512-byte units, as the file system counts it; a file of 2 TiB or more keeps its
    // bytes in large_ and kLarge here.
    struct Apart {
        std::uint32_t id = 0;
        std::uint32_t units = 0;
    };
    struct Large {
        std::uint32_t id = 0;
        std::uint64_t bytes = 0;
    };
    static constexpr std::uint32_t kLarge = UINT32_MAX;
    PodBuffer<Apart> apart_;
    PodBuffer<Large> large_;
    PodBuffer<Linked> linked_;
};

// The length of a file rounded up to whole 4 KiB blocks: the space it takes unless noted apart.
inline std::uint64_t blockRounded(std::uint64_t size) {
    return (size + 4095) / 4096 * 4096;
}

}  // namespace foldrune
