// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace foldrune {

// A row to be ordered by a 64-bit key (unsigned order).
struct KeyedRow {
    std::uint64_t key;
    std::uint32_t id;
};

// Sorts by key, keeping equal keys in their order (a stable LSD radix sort, 16 or 8 bits a pass; passes
// over bits no key differs in are skipped). Linear in the number of rows.
void stableSortByKey(KeyedRow* first, KeyedRow* last, std::vector<KeyedRow>& scratch);

// The order of n NUL-terminated texts by their bytes, stable for equal texts: the indexes 0 to
// n - 1 as they come in that order (descending: the greatest first, equal texts still in their
// order). Rows are ordered by eight bytes at a time, and only runs that agree so far by the next
// eight, so each text is read a few times instead of once per comparison. A long list is ordered in
// parts on several threads (sortingThreads), which are then merged. firstChunks, when given, holds
// each text's first eight bytes as textChunk(text, 0) makes them, so they are not read again.
std::vector<std::uint32_t> orderByBytes(const std::vector<const char*>& texts, bool descending,
                                        const std::vector<std::uint64_t>* firstChunks = nullptr);

// How many threads order a list of n texts: one below a few ten thousand, at most four.
std::size_t sortingThreads(std::size_t n);
// The order of the texts first to last - 1 alone, as orderByBytes orders them; the indexes are the
// texts' own.
std::vector<std::uint32_t> orderPartByBytes(const std::vector<const char*>& texts, std::size_t first,
                                            std::size_t last, bool descending,
                                            const std::vector<std::uint64_t>* firstChunks = nullptr);
// Two orders of parts of one list merged, stable: every text of a stands before every text of b in
// the list.
std::vector<std::uint32_t> mergeByBytes(const std::vector<std::uint32_t>& a,
                                        const std::vector<std::uint32_t>& b,
                                        const std::vector<const char*>& texts, bool descending,
                                        const std::vector<std::uint64_t>* firstChunks = nullptr);

// Eight bytes of a NUL-terminated text from depth on, big-endian, zero after its end: keys of
// successive depths order texts as their bytes do.
std::uint64_t textChunk(const char* text, std::size_t depth);

// Keys that order like other values: signed numbers and byte strings (8 bytes a step).
inline std::uint64_t orderedKey(std::int64_t v) {
    return static_cast<std::uint64_t>(v) ^ (std::uint64_t{1} << 63);
}

}  // namespace foldrune
