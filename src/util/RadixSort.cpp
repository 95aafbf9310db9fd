#include "filelist/RadixSort.h"

#include <algorithm>

namespace foldrune {

void stableSortByKey(KeyedRow* first, KeyedRow* last, std::vector<KeyedRow>& scratch) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n < 2)
        return;
    if (n < 256) {
        std::stable_sort(first, last, [](const KeyedRow& a, const KeyedRow& b) { return a.key < b.key; });
        return;
    }
    std::uint64_t differ = 0;
    for (KeyedRow* r = first + 1; r != last; ++r)
        differ |= r->key ^ first->key;
    if (differ == 0)
        return;
    scratch.resize(n);
    std::vector<std::uint32_t> count;
    KeyedRow* from = first;
    KeyedRow* to = scratch.data();
    for (int shift = 0; shift < 64; shift += 16) {
        if (((differ >> shift) & 0xFFFF) == 0)
            continue;
        count.assign(65536, 0);
        for (std::size_t i = 0; i < n; ++i)
            ++count[(from[i].key >> shift) & 0xFFFF];
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[count[(from[i].key >> shift) & 0xFFFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != first)
        std::copy(from, from + n, first);
}

}  // namespace foldrune
