// SPDX-License-Identifier: GPL-3.0-or-later
#include "duplicates/HashCache.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "duplicates/Logging.h"
#include "shell/DataFolder.h"

#include <xxhash.h>

namespace foldrune {

namespace {

// The file: the magic text, the entry count (8 bytes), the entries of kEntryBytes each, and an
// XXH3-64 checksum of everything before it. Numbers are little-endian.
constexpr std::string_view kMagic = "FRDUPHC1";
// Five stamp numbers, one flag byte and four hash words: 40 + 1 + 32 = 73 bytes. putEntry,
// getEntry and the length check in parse all depend on this layout, so they have to change
// together.
constexpr std::size_t kEntryBytes = 5 * 8 + 1 + 4 * 8;
// The flags are bits that combine: 1 is a partial hash alone, 2 a full hash alone, 3 both.
constexpr std::uint8_t kPartialFlag = 1;
constexpr std::uint8_t kFullFlag = 2;

void putU64(std::string& out, std::uint64_t v) {
    // Puts the lowest byte first whatever the machine's own byte order: 0x0102 becomes 02 01 and
    // six zero bytes.
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint64_t getU64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

void putEntry(std::string& out, const ContentStamp& s, const CachedHashes& h) {
    putU64(out, s.device);
    putU64(out, s.inode);
    putU64(out, s.size);
    putU64(out, static_cast<std::uint64_t>(s.modifiedNs));
    putU64(out, static_cast<std::uint64_t>(s.changedNs));
    // Tells which hashes are real; an unset one is still written below, so that entries keep one
    // length.
    out.push_back(static_cast<char>((h.hasPartial ? kPartialFlag : 0) | (h.hasFull ? kFullFlag : 0)));
    putU64(out, h.partial.low);
    putU64(out, h.partial.high);
    putU64(out, h.full.low);
    putU64(out, h.full.high);
}

void getEntry(const unsigned char* p, ContentStamp& s, CachedHashes& h) {
    s.device = getU64(p);
    s.inode = getU64(p + 8);
    s.size = getU64(p + 16);
    s.modifiedNs = static_cast<std::int64_t>(getU64(p + 24));
    s.changedNs = static_cast<std::int64_t>(getU64(p + 32));
    // Offset 40 follows the five 8-byte numbers. The hashes start at 41, unaligned, which getU64
    // copes with by reading single bytes.
    const std::uint8_t flags = p[40];
    h.hasPartial = (flags & kPartialFlag) != 0;
    h.hasFull = (flags & kFullFlag) != 0;
    h.partial = {getU64(p + 41), getU64(p + 49)};
    h.full = {getU64(p + 57), getU64(p + 65)};
}

}  // namespace

std::string hashCachePath() {
    return dataFilePath(kHashCacheName);
}

// Hashes the same five fields that operator== compares, so equal stamps get equal hashes.
std::size_t HashCache::StampHash::operator()(const ContentStamp& s) const noexcept {
    const std::uint64_t words[5] = {s.device, s.inode, s.size, static_cast<std::uint64_t>(s.modifiedNs),
                                    static_cast<std::uint64_t>(s.changedNs)};
    return static_cast<std::size_t>(XXH3_64bits(words, sizeof words));
}

bool HashCache::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string());
    // parse takes mutex_ itself and the mutex is not recursive, so this call has to come before
    // the lock below. A file that could not be opened gives empty bytes, which parse rejects as
    // too short.
    const bool sound = parse(bytes);
    std::lock_guard lock(mutex_);
    // A failed parse leaves the earlier entries in place, so they are dropped here.
    if (!sound)
        entries_.clear();
    if (!in)
        qCDebug(lcDuplicates, "no hash cache at %s: every file is read", path.c_str());
    else if (!sound)
        qCDebug(lcDuplicates, "the hash cache %s is damaged (%zu bytes): ignored and rebuilt", path.c_str(),
                bytes.size());
    else
        qCDebug(lcDuplicates, "the hash cache %s holds %zu files", path.c_str(), entries_.size());
    loaded_ = sound;
    changed_ = false;
    return sound;
}

bool HashCache::parse(std::string_view bytes) {
    const std::size_t head = kMagic.size() + 8;
    // The shortest sound file is 24 bytes: the magic text, a count of zero and the checksum.
    if (bytes.size() < head + 8 || bytes.substr(0, kMagic.size()) != kMagic)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint64_t count = getU64(p + kMagic.size());
    // The division comes first so that a huge count cannot overflow the multiplication. The length
    // must then match exactly: one entry needs 16 + 73 + 8 = 97 bytes.
    if (count > (bytes.size() - head - 8) / kEntryBytes || head + count * kEntryBytes + 8 != bytes.size())
        return false;
    const std::size_t body = head + count * kEntryBytes;
    if (XXH3_64bits(p, body) != getU64(p + body))
        return false;
    // Filled aside and moved in at the end, so the lock is held briefly and other threads see no
    // half-read map.
    std::unordered_map<ContentStamp, Entry, StampHash> entries;
    entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        ContentStamp s;
        Entry e;
        getEntry(p + head + i * kEntryBytes, s, e.hashes);
        entries[s] = e;
    }
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
    return true;
}

std::string HashCache::serialise(bool onlySeen) const {
    std::lock_guard lock(mutex_);
    std::string out(kMagic);
    // Holds the place of the count, which is known only once the loop has skipped the entries it
    // leaves out.
    putU64(out, 0);
    std::uint64_t count = 0;
    out.reserve(out.size() + entries_.size() * kEntryBytes + 8);
    for (const auto& [stamp, entry] : entries_) {
        if ((onlySeen && !entry.seen) || !(entry.hashes.hasPartial || entry.hashes.hasFull))
            continue;
        putEntry(out, stamp, entry.hashes);
        ++count;
    }
    std::string countBytes;
    putU64(countBytes, count);
    out.replace(kMagic.size(), 8, countBytes);
    // Taken after the real count is in place, because parse checks the sum over the count too.
    putU64(out, XXH3_64bits(out.data(), out.size()));
    return out;
}

bool HashCache::changedSinceLoad(bool onlySeen) const {
    std::lock_guard lock(mutex_);
    if (!loaded_ || changed_)
        return true;
    // Leaving out unseen entries makes the file differ from the loaded one even when no hash
    // changed.
    return onlySeen &&
           std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return !e.second.seen; });
}

FileReplaceResult HashCache::save(const std::string& path, bool onlySeen) const {
    if (!changedSinceLoad(onlySeen))
        return {true, {}};
    return replaceFileAtomically(path, serialise(onlySeen));
}

CachedHashes HashCache::find(const ContentStamp& stamp) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(stamp);
    if (it == entries_.end())
        return {};
    // Keeps the entry in a save with onlySeen.
    it->second.seen = true;
    return it->second.hashes;
}

void HashCache::storePartial(const ContentStamp& stamp, const Hash128& hash) {
    std::lock_guard lock(mutex_);
    Entry& e = entries_[stamp];
    e.seen = true;
    // Compared before the entry is overwritten; storing the hash it already holds leaves changed_
    // as it was.
    changed_ = changed_ || !e.hashes.hasPartial || e.hashes.partial != hash;
    e.hashes.hasPartial = true;
    e.hashes.partial = hash;
}

void HashCache::storeFull(const ContentStamp& stamp, const Hash128& hash) {
    std::lock_guard lock(mutex_);
    Entry& e = entries_[stamp];
    e.seen = true;
    changed_ = changed_ || !e.hashes.hasFull || e.hashes.full != hash;
    e.hashes.hasFull = true;
    e.hashes.full = hash;
}

std::size_t HashCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace foldrune
