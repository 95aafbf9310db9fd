// SPDX-License-Identifier: GPL-3.0-or-later
// The stable orders under the lists' sorts, against the standard library's stable sort: keys that
// differ in every byte, in a few bytes and not at all, ranges short and long enough for each width
// of digit, and texts that agree for many bytes.
#include "text/RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

namespace foldrune {
namespace {

TEST(RadixSort, KeysOrderStablyAsTheStandardSort) {
    std::mt19937_64 random(3);
    const struct {
        std::size_t rows;
        std::uint64_t mask;  // the bits keys may differ in
    } cases[] = {{100, ~0ull},   {300, ~0ull}, {300, 0xFF00}, {5000, 0xF0000000000000F0ull},
                 {70000, ~0ull}, {70000, 0x3}, {70000, 0},    {200000, 0xFFFF00000000ull}};
    for (const auto& c : cases) {
        std::vector<KeyedRow> rows(c.rows);
        for (std::uint32_t i = 0; i < rows.size(); ++i)
            rows[i] = {(random() & c.mask) | 0x0100000000000000ull, i};
        std::vector<KeyedRow> expected = rows;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const KeyedRow& a, const KeyedRow& b) { return a.key < b.key; });
        std::vector<KeyedRow> scratch;
        stableSortByKey(rows.data(), rows.data() + rows.size(), scratch);
        ASSERT_TRUE(
            std::equal(rows.begin(), rows.end(), expected.begin(), expected.end(),
                       [](const KeyedRow& a, const KeyedRow& b) { return a.key == b.key && a.id == b.id; }))
            << c.rows << " rows, mask " << std::hex << c.mask;
    }
}

TEST(RadixSort, TextsOrderByTheirBytesBothWays) {
    std::mt19937_64 random(5);
    std::vector<std::string> texts;
    for (int i = 0; i < 120000; ++i) {
        // Long shared beginnings, so that runs are ordered several depths down.
        std::string text = std::string(random() % 20, 'p') + "/" + std::to_string(random() % 5000);
        if (random() % 4 == 0)
            text += std::string(random() % 12, 'x');
        texts.push_back(text);
    }
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    for (const bool descending : {false, true}) {
        std::vector<std::uint32_t> expected(texts.size());
        std::iota(expected.begin(), expected.end(), 0u);
        std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
            return descending ? texts[b] < texts[a] : texts[a] < texts[b];
        });
        EXPECT_EQ(orderByBytes(pointers, descending), expected) << descending;
    }
}

}  // namespace
}  // namespace foldrune
