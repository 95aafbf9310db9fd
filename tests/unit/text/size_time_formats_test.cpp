// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "text/GrowthFormat.h"
#include "text/SizeFormat.h"
#include "text/TimeFormat.h"

namespace foldrune {
namespace {

// Compares size, growth and time texts with literal results, one table or group of constants per
// formatter. Sizes and growth depend on their argument alone. The time tests also depend on the
// process's time zone, which must be set before they run, as their expected values are local clock
// readings. Ages take two steps: minutesBetween gives a count of minutes, and formatAgeHours turns
// that count into text.
TEST(FormatFileSize, ThresholdsAndExamples) {
    // A unit gives way at 1000 although the division is by 1024: 1024000 bytes are 1000 KB, so
    // they show as 1024000 / 1048576 = 0.98 MB. GB has no such limit, hence 1,024.00 GB for 2^40.
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        {0, "0 Byte"},
        {512, "512 Byte"},
        {3.5, "3.5 Byte"},
        {999, "999 Byte"},
        {1000, "0.98 KB"},
        {1536, "1.50 KB"},
        {1023999, "1,000.00 KB"},
        {1024000, "0.98 MB"},
        {123456789, "117.74 MB"},
        {1048575999, "1,000.00 MB"},
        {1048576000, "0.98 GB"},
        {5368709120.0, "5.00 GB"},
        // Exact hundredths at every unit, halves away from zero, past 2^32 and 2^40.
        {1152, "1.13 KB"},
        {40018903, "38.16 MB"},
        {1e12, "931.32 GB"},
        {4294967296.0, "4.00 GB"},
        {1099511627776.0, "1,024.00 GB"},
        {1099511627776.0 + 134217727, "1,024.12 GB"},
        {1099511627776.0 + 134217728, "1,024.13 GB"},
        {-512, "-512 Byte"},  // totals lowered below zero stay readable
    };
    for (const auto& c : cases)
        EXPECT_EQ(格式化文件大小(c.bytes), c.text) << c.bytes;
}

TEST(GrowthText, SignedInTheFolderSizeUnits) {
    // No value gives an empty text, unlike a change of 0, which shows without a sign. LLONG_MIN
    // has no positive counterpart in 64 bits, so its magnitude of 2^63 cannot come from plain
    // negation; divided by 2^30 it is 8,589,934,592 GB.
    const struct {
        std::optional<std::int64_t> change;
        const char* text;
    } cases[] = {
        {std::nullopt, ""},          {0, "0 Byte"},
        {512, "+512 Byte"},          {-512, "-512 Byte"},
        {1288490189, "+1.20 GB"},    {-367001600, "-350.00 MB"},
        {5LL << 40, "+5,120.00 GB"}, {LLONG_MIN, "-8,589,934,592.00 GB"},
    };
    // The message prints -1 for an empty optional, which must not be dereferenced.
    for (const auto& c : cases)
        EXPECT_EQ(growthText(c.change), c.text) << (c.change ? *c.change : -1);
}

// Times in these tests are on the test zone's clock (CET with summer time).
constexpr std::int64_t k20140705_080501 = 1404540301;  // 2014-07-05 08:05:01 CEST
constexpr std::int64_t k20140705_100059 = 1404547259;  // 2014-07-05 10:00:59 CEST
constexpr std::int64_t k20140330_013000 = 1396139400;  // 2014-03-30 01:30:00 CET, before the change

TEST(FileTimes, CreationTextOnTheLocalClock) {
    EXPECT_EQ(formatDateTime(k20140705_080501), "2014-07-05 08:05:01");
    // Before the epoch: 3630 seconds back is 22:59:30 UTC, an hour later on the CET clock.
    EXPECT_EQ(formatDateTime(-3630), "1969-12-31 23:59:30");
    EXPECT_EQ(formatGeneralDateTime(k20140705_080501), "2014/7/5 8:05:01");
}

TEST(FileTimes, AgesCountWholeMinutesOfTheLocalClock) {
    // Seconds are dropped from both clock readings before subtracting, so one second can count as
    // a minute. Below 60 minutes the text is hours with two decimals, 59 / 60 = 0.98; from 60 on
    // it is whole hours rounded down, so 119 gives 1.
    const struct {
        std::int64_t created, now;
        std::int64_t minutes;
        const char* text;
    } cases[] = {
        {k20140705_100059, k20140705_100059, 0, "0.00"},
        {k20140705_100059, k20140705_100059 + 1, 1, "0.02"},  // 10:00:59 -> 10:01:00
        {k20140705_100059, k20140705_100059 + 30 * 60, 30, "0.50"},
        {k20140705_100059, k20140705_100059 + 59 * 60, 59, "0.98"},
        {k20140705_100059, k20140705_100059 + 60 * 60, 60, "1"},
        {k20140705_100059, k20140705_100059 + 119 * 60, 119, "1"},
        {k20140705_100059, k20140705_100059 + 1500 * 60, 1500, "25"},
        {k20140705_100059 + 30 * 60, k20140705_100059, -30, "-0.50"},
        {k20140705_100059 + 1, k20140705_100059, -1, "-0.02"},
        // Summer time starts at 02:00: one real hour later the clock reads 03:30.
        {k20140330_013000, k20140330_013000 + 3600, 120, "2"},
    };
    for (const auto& c : cases) {
        const std::int64_t m = minutesBetween(c.created, c.now);
        EXPECT_EQ(m, c.minutes) << c.created << " " << c.now;
        // Formats the computed m, not c.minutes, so both functions are tested as a chain.
        EXPECT_EQ(formatAgeHours(m), c.text) << m;
    }
}

}  // namespace
}  // namespace foldrune
