// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Times of the file list. Files carry seconds since the epoch; the list shows them on the local
// wall clock, and ages count whole minutes on that clock.
namespace foldrune {

// Seconds since the epoch as the local wall clock reads them: the zone offset in force at that
// moment is added. Offsets are cached per day, so a million files cost a few thousand zone look-ups.
std::int64_t localWallSeconds(std::int64_t epochSeconds);

// "yyyy-mm-dd hh:mm:ss" on the local clock, for example 2014-07-05 08:05:01.
std::string formatDateTime(std::int64_t epochSeconds);
// Writes the same 19 characters into out (no terminator); returns out + 19.
char* writeDateTime(std::int64_t epochSeconds, char* out);

// The general date-time form of completion texts: "2014/7/5 8:05:01".
std::string formatGeneralDateTime(std::int64_t epochSeconds);

// Whole minutes from created to now, both cut to the minute on the local clock (a file made at
// 10:00:59 is 1 minute old at 10:01:00); negative when created lies ahead of now.
std::int64_t minutesBetween(std::int64_t created, std::int64_t now);

// The age column ("已存在(小时)"): from 60 minutes on, the whole hours rounded down ("1", "25");
// below that, minutes / 60 as "#0.00" ("0.00", "0.98", "-0.50").
std::string formatAgeHours(std::int64_t minutes);

}  // namespace foldrune
