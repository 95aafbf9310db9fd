// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "text/NumberFormat.h"

namespace foldrune {
namespace {

// Compares the texts of formatNumber and formatKB with literal results, through tables that cover
// rounding, grouping, signs and large magnitudes. The last test instead compares two computed
// results over runs of consecutive byte counts: the text of formatKB and one rebuilt from the
// integer of kbHundredths. The tests share only constants, so they may run in any order.
TEST(FormatNumber, RoundsTheStoredValueHalfAwayFromZero) {
    const struct {
        double value;
        int decimals;
        bool grouping;
        const char* text;
    } cases[] = {
        {1234.567, 2, true, "1,234.57"},
        {1234.5, 1, false, "1234.5"},
        {0, 2, true, "0.00"},
        {0.125, 2, false, "0.13"},  // an exact half goes up, not to even
        {2.5, 0, false, "3"},
        {-2.5, 0, false, "-3"},
        {-0.004, 2, false, "0.00"},  // no minus sign on a zero
        {1.005, 2, false, "1.00"},   // stored a hair below 1.005
        {0.05, 1, false, "0.1"},     // stored a hair above 0.05
        // Large values keep their last digits: nothing is added that grows with the value.
        {1e15 + 0.5, 0, false, "1000000000000001"},
        {1e15 + 0.25, 1, false, "1000000000000000.3"},
        {1e15 + 0.125, 2, true, "1,000,000,000,000,000.13"},
        {976562500.0, 2, true, "976,562,500.00"},
        {1e20, 2, true, "100,000,000,000,000,000,000.00"},
        {5e-324, 2, false, "0.00"},
        {std::numeric_limits<double>::quiet_NaN(), 2, true, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.decimals, c.grouping), c.text) << c.value << " " << c.decimals;
}

// Just past the 32-bit unsigned range, and like k2p40 far below 2^53, so a sum such as k2p40 + 5
// is still an exact double.
constexpr double k2p32 = 4294967296.0;
constexpr double k2p40 = 1099511627776.0;

TEST(FormatKB, ShowsTheExactHundredthsOfAKilobyte) {
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {1536, "1.50"},
        {1048576, "1,024.00"},
        {1152, "1.13"},  // 1.125 KB
        {-1152, "-1.13"},
        {-1, "0.00"},
        {40000087, "39,062.58"},
        {5368709120.0, "5,242,880.00"},
        {89719663337.0, "87,616,858.73"},
        {1e12, "976,562,500.00"},
        {k2p32, "4,194,304.00"},
        {k2p32 + 1023, "4,194,305.00"},
        {k2p40, "1,073,741,824.00"},
        {k2p40 + 5, "1,073,741,824.00"},
        {k2p40 + 128, "1,073,741,824.13"},
        {9007199254740991.0, "8,796,093,022,208.00"},  // 2^53 - 1
    };
    // The message prints the magnitude because converting a negative double such as -1152 to an
    // unsigned type is undefined.
    for (const auto& c : cases)
        EXPECT_EQ(formatKB(c.bytes), c.text) << static_cast<std::uint64_t>(std::fabs(c.bytes));
}

// The size column sorts by kbHundredths: it must be the number the text shows.
TEST(FormatKB, SortKeyIsTheNumberShown) {
    // Rebuilds the text from the integer alone: 1075 bytes are 104.98 hundredths, so h is 105 and
    // the remainder 5 needs its leading zero to read 1.05 instead of 1.5.
    auto shown = [](std::uint64_t bytes) {
        const std::uint64_t h = kbHundredths(bytes);
        std::string cents = std::to_string(h % 100);
        return std::to_string(h / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
    };
    auto check = [&](std::uint64_t bytes) {
        std::string text = formatKB(static_cast<double>(bytes));
        // shown() writes no thousands separators, so they must go before the comparison.
        std::erase(text, ',');
        EXPECT_EQ(text, shown(bytes)) << bytes;
    };
    for (std::uint64_t b = 0; b < 4096; ++b)
        check(b);
    // Each run of 1,700 values meets every remainder modulo 1024, and stays below 2^53, so the
    // cast to double in check() loses nothing.
    for (std::uint64_t base : {std::uint64_t{1} << 32, std::uint64_t{1} << 40, std::uint64_t{1} << 52}) {
        for (std::uint64_t b = base - 600; b < base + 1100; ++b)
            check(b);
    }
}

}  // namespace
}  // namespace foldrune
