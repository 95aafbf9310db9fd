// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "filelist/FileList.h"
#include "filelist/ListCommands.h"

// Selecting the file list's rows by conditions on their age, size, name and folder.
namespace foldrune {

enum class SizeUnit { KB, MB, GB };

// amount units in bytes (1 KB = 1024 bytes, as the size column counts), rounded down; amounts
// below zero give 0 and amounts beyond the range the largest size.
std::uint64_t sizeInBytes(double amount, SizeUnit unit);

// The conditions a row must meet, all of them; a condition not given holds for every row.
struct SelectConditions {
    std::optional<std::int64_t> olderThanDays;  // the age the list shows is over this many days
    std::optional<std::uint64_t> largerThan;    // bytes
    std::optional<std::uint64_t> smallerThan;   // bytes
    std::string namePattern;                    // wildcardMatches; empty: any name
    std::string folderContains;                 // text of the folder path; empty: any folder
};

// Whether name matches pattern, where * stands for any run of characters (none too), ? for one
// character (of UTF-8, not one byte), and every other character for itself, ASCII letter case
// ignored. Brackets are plain characters, so numbered names such as "a[001].txt" are found as typed.
bool wildcardMatches(std::string_view pattern, std::string_view name);

// Selects exactly the rows that meet every condition and deselects all others.
TypeSelection selectByConditions(FileList& lv1, const SelectConditions& conditions);

}  // namespace foldrune
