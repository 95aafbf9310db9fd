/*
 * Sorts rows by 64-bit keys and, built on that, NUL-terminated texts by their bytes. The text
 * order loads eight bytes of each text into its row's key, sorts the range, and puts each run of
 * still equal rows back on a stack to be sorted by the next eight bytes. Row ids carry the
 * original indexes through all moves, and one scratch buffer serves every range.
 */
#include "util/RadixSort.h"

#include <algorithm>

namespace foldrune {

namespace {

// Eight bytes of a NUL-terminated text from depth on, big-endian, zero after its end: keys of
// successive depths order texts as their bytes do.
std::uint64_t chunkAt(const char* text, std::size_t depth) {
    std::uint64_t key = 0;
    bool ended = false;
    for (std::size_t i = 0; i < 8; ++i) {
        // Nothing behind the NUL is read. "ab" at depth 0 gives 0x6162000000000000, below the key
        // of "abc".
        const unsigned char c = ended ? 0 : static_cast<unsigned char>(text[depth + i]);
        ended = ended || c == 0;
        key = (key << 8) | c;
    }
    return key;
}

}  // namespace

void stableSortByKey(KeyedRow* first, KeyedRow* last, std::vector<KeyedRow>& scratch) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n < 2)
        return;
    // A radix pass clears and sums 65536 counters, too much work for so few rows.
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
        // Keys 0x10002 and 0x30002 differ only in bit 17, so only the pass with shift 16 runs.
        if (((differ >> shift) & 0xFFFF) == 0)
            continue;
        count.assign(65536, 0);
        for (std::size_t i = 0; i < n; ++i)
            ++count[(from[i].key >> shift) & 0xFFFF];
        std::uint32_t sum = 0;
        // Turns counts into start positions: 2, 0, 3 become 0, 2, 2.
        for (std::uint32_t& c : count) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        // Going forward keeps rows with equal digits in order, which the later passes rely on.
        for (std::size_t i = 0; i < n; ++i)
            to[count[(from[i].key >> shift) & 0xFFFF]++] = from[i];
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in scratch.
    if (from != first)
        std::copy(from, from + n, first);
}

std::vector<std::uint32_t> orderByBytes(const std::vector<const char*>& texts, bool descending) {
    // Inverting the keys reverses the order but leaves equal texts in theirs; reversing the result
    // would not.
    const std::uint64_t flip = descending ? ~std::uint64_t{0} : 0;
    std::vector<KeyedRow> rows(texts.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {0, static_cast<std::uint32_t>(i)};
    std::vector<KeyedRow> scratch;
    struct Range {
        std::size_t begin, end, depth;
    };
    std::vector<Range> pending{{0, rows.size(), 0}};
    while (!pending.empty()) {
        const Range r = pending.back();
        pending.pop_back();
        for (std::size_t i = r.begin; i < r.end; ++i)
            rows[i].key = chunkAt(texts[rows[i].id], r.depth) ^ flip;
        stableSortByKey(rows.data() + r.begin, rows.data() + r.end, scratch);
        for (std::size_t i = r.begin; i < r.end;) {
            // A run whose last byte is zero is finished: its texts have ended, and reading at
            // depth + 8 could pass their terminators.
            std::size_t j = i + 1;
            while (j < r.end && rows[j].key == rows[i].key)
                ++j;
            // Texts that agree in all eight bytes, the last not their end, may differ further on.
            if (j - i > 1 && ((rows[i].key ^ flip) & 0xFF) != 0)
                pending.push_back({i, j, r.depth + 8});
            i = j;
        }
    }
    std::vector<std::uint32_t> order(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        order[i] = rows[i].id;
    return order;
}

}  // namespace foldrune
