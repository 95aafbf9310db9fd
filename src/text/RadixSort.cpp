// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/RadixSort.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "base/LargePages.h"

namespace foldrune {

namespace {

// Below this many rows a list is ordered on the calling thread alone.
constexpr std::size_t kRowsPerThread = 25000;

// Rows begin to end - 1 agree in their first depth bytes, so only the bytes from depth on can
// still order them.
struct Range {
    std::size_t begin, end, depth;
};

// The runs of rows[r] whose keys agree and whose texts go on past the key: pending, one depth on.
void pushRuns(const std::vector<KeyedRow>& rows, const Range& r, std::uint64_t flip,
              std::vector<Range>& pending) {
    // Walks the range one run at a time. Keys are stored xored with flip, so flip is taken off
    // again before the low byte is tested for a text's end.
    for (std::size_t i = r.begin; i < r.end;) {
        std::size_t j = i + 1;
        while (j < r.end && rows[j].key == rows[i].key)
            ++j;
        // Texts that agree in all eight bytes, the last not their end, may differ further on.
        if (j - i > 1 && ((rows[i].key ^ flip) & 0xFF) != 0)
            pending.push_back({i, j, r.depth + 8});
        i = j;
    }
}

// Orders every pending range and the runs within them, depth by depth.
void orderRanges(std::vector<KeyedRow>& rows, const std::vector<const char*>& texts, std::uint64_t flip,
                 std::vector<Range> pending) {
    // One buffer serves every range, so it is not allocated anew for each.
    std::vector<KeyedRow> scratch;
    while (!pending.empty()) {
        // Copied, because the pop and the pushes below change the vector. Pending ranges do not
        // overlap, so the order they are taken in does not affect the result.
        const Range r = pending.back();
        pending.pop_back();
        // Texts are reached through the row's id, as rows no longer stand at their text's index.
        // Reading at depth stays inside the text or at its terminator, since pushRuns passes on
        // only texts with no zero byte so far.
        for (std::size_t i = r.begin; i < r.end; ++i)
            rows[i].key = textChunk(texts[rows[i].id], r.depth) ^ flip;
        // pushRuns needs equal keys side by side, so it can run only after this sort.
        stableSortByKey(rows.data() + r.begin, rows.data() + r.end, scratch);
        pushRuns(rows, r, flip, pending);
    }
}

}  // namespace

// The first byte lands in the top of the key, so unsigned comparison follows the bytes: "ab" at
// depth 0 gives 0x6162000000000000. A zero low byte tells callers that the text ended within these
// eight bytes.
std::uint64_t textChunk(const char* text, std::size_t depth) {
    std::uint64_t key = 0;
    bool ended = false;
    for (std::size_t i = 0; i < 8; ++i) {
        // After the terminator nothing more is read, as the memory behind it may not belong to the
        // text.
        const unsigned char c = ended ? 0 : static_cast<unsigned char>(text[depth + i]);
        ended = ended || c == 0;
        key = (key << 8) | c;
    }
    return key;
}

// Digits are placed from the lowest up, and each pass keeps the order of the one before among
// equal digits. What scratch holds on return has no meaning.
void stableSortByKey(KeyedRow* first, KeyedRow* last, std::vector<KeyedRow>& scratch) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n < 2)
        return;
    // Short ranges are compared directly; the sort must be the stable one, because equal keys have
    // to keep their order.
    if (n < 256) {
        std::stable_sort(first, last, [](const KeyedRow& a, const KeyedRow& b) { return a.key < b.key; });
        return;
    }
    // Collects the bits in which some key differs from the first. A digit without such bits is the
    // same in every row, so its pass would move nothing.
    std::uint64_t differ = 0;
    for (KeyedRow* r = first + 1; r != last; ++r)
        differ |= r->key ^ first->key;
    if (differ == 0)
        return;
    // Digits of 16 bits for long ranges, of 8 for short ones, whose counts would cost more to
    // clear than the rows to place.
    const int bits = n >= 65536 ? 16 : 8;
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    reserveLarge(scratch, n);
    scratch.resize(n);
    std::vector<std::uint32_t> count;
    KeyedRow* from = first;
    KeyedRow* to = scratch.data();
    for (int shift = 0; shift < 64; shift += bits) {
        if (((differ >> shift) & mask) == 0)
            continue;
        count.assign(mask + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            ++count[(from[i].key >> shift) & mask];
        // Turns the counts into the first place of each digit: counts 3, 0, 2 become places 0, 3,
        // 3.
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        // Going forward and raising the place after each row keeps rows with equal digits in their
        // order.
        for (std::size_t i = 0; i < n; ++i)
            to[count[(from[i].key >> shift) & mask]++] = from[i];
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in scratch and has to be copied back.
    if (from != first)
        std::copy(from, from + n, first);
}

std::vector<std::uint32_t> orderPartByBytes(const std::vector<const char*>& texts, std::size_t first,
                                            std::size_t last, bool descending,
                                            const std::vector<std::uint64_t>* firstChunks) {
    // Descending order inverts the keys instead of reversing the result, which would reverse equal
    // texts too. A byte 0x61 becomes 0x9E and 0x62 becomes 0x9D, so the greater comes first.
    const std::uint64_t flip = descending ? ~std::uint64_t{0} : 0;
    auto rows = largeVector<KeyedRow>(last - first);
    for (std::size_t i = first; i < last; ++i) {
        const std::uint64_t chunk = firstChunks ? (*firstChunks)[i] : textChunk(texts[i], 0);
        // The id is the index in the whole list, not in this part, so the parts' orders can be
        // merged as they are.
        rows[i - first] = {chunk ^ flip, static_cast<std::uint32_t>(i)};
    }
    orderRanges(rows, texts, flip, {Range{0, rows.size(), 0}});
    std::vector<std::uint32_t> order;
    reserveLarge(order, rows.size());
    for (const KeyedRow& row : rows)
        order.push_back(row.id);
    return order;
}

std::vector<std::uint32_t> mergeByBytes(const std::vector<std::uint32_t>& a,
                                        const std::vector<std::uint32_t>& b,
                                        const std::vector<const char*>& texts, bool descending,
                                        const std::vector<std::uint64_t>* firstChunks) {
    // Texts compare by their first eight bytes, and by the rest only where those agree.
    const auto compare = [&texts, firstChunks](std::uint32_t x, std::uint32_t y) {
        const std::uint64_t cx = firstChunks ? (*firstChunks)[x] : textChunk(texts[x], 0);
        const std::uint64_t cy = firstChunks ? (*firstChunks)[y] : textChunk(texts[y], 0);
        if (cx != cy)
            return cx < cy ? -1 : 1;
        // Equal chunks with a zero low byte mean that both texts ended there, and reading at + 8
        // could pass their end. Otherwise strcmp goes on from the ninth byte, comparing unsigned
        // bytes as the chunks do.
        return (cx & 0xFF) == 0 ? 0 : std::strcmp(texts[x] + 8, texts[y] + 8);
    };
    std::vector<std::uint32_t> out;
    reserveLarge(out, a.size() + b.size());
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // A text of the second part goes first only when it orders strictly before: equal texts
        // keep the list's order.
        const int c = compare(b[j], a[i]);
        if (descending ? c > 0 : c < 0)
            out.push_back(b[j++]);
        else
            out.push_back(a[i++]);
    }
    // One of the two orders is used up here; the rest of the other is already sorted.
    out.insert(out.end(), a.begin() + static_cast<std::ptrdiff_t>(i), a.end());
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(j), b.end());
    return out;
}

std::size_t sortingThreads(std::size_t n) {
    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // 60,000 texts give 60,000 / 25,000 = 2 threads, if there are two cores; below 50,000 the
    // calling thread works alone.
    return std::clamp<std::size_t>(n / kRowsPerThread, 1, std::min(cores, 4u));
}

std::vector<std::uint32_t> orderByBytes(const std::vector<const char*>& texts, bool descending,
                                        const std::vector<std::uint64_t>* firstChunks) {
    const std::size_t n = texts.size();
    const std::size_t parts = sortingThreads(n);
    std::vector<std::vector<std::uint32_t>> orders(parts);
    std::vector<std::thread> helpers;
    // Each part ends where the next begins, so no text is missed or taken twice: 100,003 texts in
    // four parts split at 25,000, 50,001 and 75,002.
    for (std::size_t part = 1; part < parts; ++part) {
        // part is captured by value, since the loop goes on changing it. Each helper writes only
        // its own element of orders, which has its full size before the first thread starts.
        helpers.emplace_back([&, part] {
            orders[part] =
                orderPartByBytes(texts, n * part / parts, n * (part + 1) / parts, descending, firstChunks);
        });
    }
    orders[0] = orderPartByBytes(texts, 0, n / parts, descending, firstChunks);
    for (std::thread& helper : helpers)
        helper.join();
    // Merged from the left, so the first order always holds texts that stand earlier in the list,
    // as mergeByBytes needs to keep equal texts stable.
    for (std::size_t part = 1; part < parts; ++part)
        orders[0] = mergeByBytes(orders[0], orders[part], texts, descending, firstChunks);
    return std::move(orders[0]);
}

}  // namespace foldrune
