#pragma once

#include <cstdint>
#include <vector>

namespace foldrune {

// A row to be ordered by a 64-bit key (unsigned order).
struct KeyedRow {
    std::uint64_t key;
    std::uint32_t id;
};

// Sorts by key, keeping equal keys in their order (a stable LSD radix sort, 16 bits a pass; passes
// over bits no key differs in are skipped). Linear in the number of rows.
void stableSortByKey(KeyedRow* first, KeyedRow* last, std::vector<KeyedRow>& scratch);

// The order of n NUL-terminated texts by their bytes, stable for equal texts: the indexes 0 to
// n - 1 as they come in that order (descending: the greatest first, equal texts still in their
// order). Rows are ordered by eight bytes at a time, and only runs that agree so far by the next
// eight, so each text is read a few times instead of once per comparison.
std::vector<std::uint32_t> orderByBytes(const std::vector<const char*>& texts, bool descending);

// Keys that order like other values: signed numbers and byte strings (8 bytes a step).
inline std::uint64_t orderedKey(std::int64_t v) {
    return static_cast<std::uint64_t>(v) ^ (std::uint64_t{1} << 63);
}

}  // namespace foldrune
