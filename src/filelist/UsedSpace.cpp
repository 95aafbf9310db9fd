// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/UsedSpace.h"

#include <algorithm>

namespace foldrune {

namespace {

// The entry of record id among entries in rising order of id; it must be there.
template <class Entry>
const Entry& entryOf(const PodBuffer<Entry>& entries, std::uint32_t id) {
    // Binary search, which works only because entries are appended in rising id order. The result
    // is dereferenced unchecked, so a caller asks only for an id whose flags promise an entry.
    return *std::lower_bound(entries.begin(), entries.end(), id,
                             [](const Entry& e, std::uint32_t value) { return e.id < value; });
}

}  // namespace

void UsedSpace::noteApart(std::uint32_t id, std::uint64_t bytes) {
    const std::uint64_t units = bytes / 512;
    // The top unit value is the marker kLarge, so real counts stay below it. Bytes that are no
    // multiple of 512 go to large_ too: 1000 gives 1 unit, and 512 is not 1000.
    if (units < kLarge && units * 512 == bytes) {
        apart_.push_back({id, static_cast<std::uint32_t>(units)});
    } else {
        apart_.push_back({id, kLarge});
        large_.push_back({id, bytes});
    }
}

std::uint32_t UsedSpace::note(std::uint32_t id, const fs::FileInfo& info) {
    std::uint32_t flags = 0;
    // An empty file that takes nothing gets no flag, since blockRounded(0) is 0 as well.
    if (info.used == 0 && info.size > 0) {
        flags |= kNoBlocks;
    } else if (info.used != blockRounded(info.size)) {
        // For example, a length of 5000 rounds to 8192, so a file using 4096 needs its own entry.
        noteApart(id, info.used);
        flags |= kUsedApart;
    }
    if (info.links > 1) {
        linked_.push_back({id, info.links, info.device, info.inode});
        flags |= kLinked;
    }
    return flags;
}

// As with note(), to must lie above the ids already held here. The flags are not stored, so the
// caller carries them over to the new record.
void UsedSpace::copy(const UsedSpace& source, std::uint32_t from, std::uint32_t to, std::uint32_t flags) {
    if (flags & kUsedApart)
        noteApart(to, source.usedBytes(from, 0, kUsedApart));
    if (flags & kLinked) {
        Linked entry = entryOf(source.linked_, from);
        entry.id = to;
        linked_.push_back(entry);
    }
}

std::uint64_t UsedSpace::usedBytes(std::uint32_t id, std::uint64_t size, std::uint32_t flags) const {
    if (flags & kNoBlocks)
        return 0;
    if ((flags & kUsedApart) == 0)
        return blockRounded(size);
    const std::uint32_t units = entryOf(apart_, id).units;
    return units == kLarge ? entryOf(large_, id).bytes : std::uint64_t{units} * 512;
}

UsedSpace::Most UsedSpace::mostApart() const {
    Most most;
    const Large* large = large_.begin();
    for (const Apart& a : apart_) {
        std::uint64_t bytes = std::uint64_t{a.units} * 512;
        // One step per marker keeps this cursor level with apart_ without any search.
        if (a.units == kLarge)
            bytes = (large++)->bytes;  // the large entries are in the same order
        if (bytes > most.bytes)
            most = {a.id, bytes};
    }
    return most;
}

const UsedSpace::Linked& UsedSpace::linked(std::uint32_t id) const {
    return entryOf(linked_, id);
}

std::size_t UsedSpace::bytes() const {
    // Capacity is counted instead of size, so reserved room shows up too.
    return apart_.capacity() * sizeof(Apart) + large_.capacity() * sizeof(Large) +
           linked_.capacity() * sizeof(Linked);
}

void UsedSpace::clear() {
    apart_.clear();
    large_.clear();
    linked_.clear();
}

}  // namespace foldrune
