// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TimeFormat.h"

#include <ctime>

#include "text/NumberFormat.h"

namespace foldrune {

namespace {

// Turns seconds since the epoch into local date texts and ages. A time first gets its zone offset
// added, taken from a per-thread cache of days; civilFrom then splits the sum into calendar fields
// by integer arithmetic, and the formatting functions write those out. Ages skip the calendar and
// subtract wall-clock minutes, so a zone change between the two times shows in the age.
constexpr std::int64_t kDay = 86400;

// Division in C++ cuts towards zero, so the quotient is lowered by one when a remainder is left
// and the signs differ: -1 by 86400 gives -1, the day before the epoch.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Seconds east of UTC; 0 when the time cannot be converted.
long zoneOffsetAt(std::int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (!::localtime_r(&tt, &tm))
        return 0;
    return tm.tm_gmtoff;
}

// One entry per recent day: the offset of the whole day, or mixed when a zone change falls in it.
struct DayOffset {
    // No time divided by kDay reaches this value, so an unused entry never matches.
    std::int64_t day = INT64_MIN;
    long offset = 0;
    bool mixed = false;
};

long cachedOffset(std::int64_t t) {
    thread_local DayOffset cache[1024];
    const std::int64_t day = floorDiv(t, kDay);
    // The unsigned cast keeps the index in range for days before 1970. Days 1024 apart share an
    // entry and replace each other.
    DayOffset& e = cache[static_cast<std::uint64_t>(day) % 1024];
    if (e.day != day) {
        e.day = day;
        e.offset = zoneOffsetAt(day * kDay);
        // When the day's first and last second disagree, each time in that day is looked up by
        // itself.
        e.mixed = zoneOffsetAt(day * kDay + kDay - 1) != e.offset;
    }
    return e.mixed ? zoneOffsetAt(t) : e.offset;
}

struct Civil {
    std::int64_t year;
    unsigned month, day, hour, minute, second;
};

// Calendar fields of a wall-clock second count (proleptic Gregorian, days from 1970-01-01).
Civil civilFrom(std::int64_t wall) {
    std::int64_t days = floorDiv(wall, kDay);
    std::int64_t secs = wall - days * kDay;
    // Counts from 1 March of year 0 instead, so that a leap day is the last day of its year and
    // the month lengths follow one formula.
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t doe = days - era * 146097;
    // Takes out the leap days to find the year within the 400-year era. For 1970-01-01, doe is
    // 135080, yoe 369 and doy 306; mp is then 10, which gives January 1.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    Civil c{};
    c.day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    c.year = yoe + era * 400 + (c.month <= 2 ? 1 : 0);
    c.hour = static_cast<unsigned>(secs / 3600);
    c.minute = static_cast<unsigned>(secs / 60 % 60);
    c.second = static_cast<unsigned>(secs % 60);
    return c;
}

char* put2(char* out, unsigned v) {
    out[0] = static_cast<char>('0' + v / 10 % 10);
    out[1] = static_cast<char>('0' + v % 10);
    return out + 2;
}

}  // namespace

std::int64_t localWallSeconds(std::int64_t epochSeconds) {
    return epochSeconds + cachedOffset(epochSeconds);
}

char* writeDateTime(std::int64_t epochSeconds, char* out) {
    Civil c = civilFrom(localWallSeconds(epochSeconds));
    // Years outside 0..9999 cannot be written in four digits; they are clamped to the nearest end.
    const unsigned year = c.year < 0 ? 0u : c.year > 9999 ? 9999u : static_cast<unsigned>(c.year);
    out = put2(out, year / 100);
    out = put2(out, year % 100);
    *out++ = '-';
    out = put2(out, c.month);
    *out++ = '-';
    out = put2(out, c.day);
    *out++ = ' ';
    out = put2(out, c.hour);
    *out++ = ':';
    out = put2(out, c.minute);
    *out++ = ':';
    return put2(out, c.second);
}

std::string formatDateTime(std::int64_t epochSeconds) {
    // Exactly the 19 characters written; there is no terminator, so the length is passed on.
    char text[19];
    writeDateTime(epochSeconds, text);
    return std::string(text, sizeof text);
}

std::string formatGeneralDateTime(std::int64_t epochSeconds) {
    Civil c = civilFrom(localWallSeconds(epochSeconds));
    char minsec[6];
    put2(minsec, c.minute);
    minsec[2] = ':';
    put2(minsec + 3, c.second);
    return std::to_string(c.year) + "/" + std::to_string(c.month) + "/" + std::to_string(c.day) + " " +
           std::to_string(c.hour) + ":" + std::string(minsec, 5);
}

std::int64_t minutesBetween(std::int64_t created, std::int64_t now) {
    return floorDiv(localWallSeconds(now), 60) - floorDiv(localWallSeconds(created), 60);
}

std::string formatAgeHours(std::int64_t minutes) {
    if (minutes >= 60)
        return std::to_string(minutes / 60);
    return formatNumber(static_cast<double>(minutes) / 60.0, 2, false);
}

}  // namespace foldrune
