// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "duplicates/DuplicateSearch.h"

// Choosing among the files of duplicate groups, checking a choice before its files go, and the
// texts of the duplicates window.
namespace foldrune {

// One file of the groups: group number, file number in it.
struct FileRef {
    std::size_t group = 0;
    std::size_t file = 0;
    friend bool operator==(const FileRef&, const FileRef&) = default;
};

// Which file of each group stays when the rest is chosen.
enum class KeepRule { Newest, Oldest };

// Every file but the one kept per group: the newest or the oldest by modification time (the first
// in path order among equally old ones).
std::vector<FileRef> allButOne(const std::vector<DuplicateGroup>& groups, KeepRule keep);

// Every file in the folder or below it.
std::vector<FileRef> allInFolder(const std::vector<DuplicateGroup>& groups, const std::string& folder);

// The groups of which every file is chosen, in group order.
std::vector<std::size_t> wholeGroupsChosen(const std::vector<DuplicateGroup>& groups,
                                           const std::vector<FileRef>& chosen);

// Whether the file at its path is still the file the search listed (same inode, size, times).
bool unchangedSinceSearch(const DuplicateFile& file);

// The chosen files that may go: each still as the search listed it, with a file of its group that
// is not chosen and is still as listed too; with compareBytes, that file also has the same bytes.
// The others are answered in `held`. Stop ends the checks; files not checked by then are held.
std::vector<std::string> filesSafeToRemove(const std::vector<DuplicateGroup>& groups,
                                           const std::vector<FileRef>& chosen, bool compareBytes,
                                           const std::atomic<bool>& stop, std::vector<std::string>& held);

// Takes out of the groups the files no longer at their paths as listed, and the groups left with
// fewer than two files. Answers how many files were gone.
std::size_t dropGoneFiles(std::vector<DuplicateGroup>& groups);

// The total of the groups: the bytes that keeping one copy of each frees.
std::uint64_t spareBytes(const std::vector<DuplicateGroup>& groups);

// "3 个相同的文件，每个 1.50 MB，只保留一个可腾出 3.00 MB"
std::string groupCaption(const DuplicateGroup& group);
// "共有 2 组重复文件，多余的副本 5 个，全部清理可腾出 7.00 MB"; "没有找到重复的文件。" for none.
std::string totalCaption(const std::vector<DuplicateGroup>& groups);
// "有 N 个文件没有删除：它们在查找之后被改动过，或者同组已没有可保留的相同副本。"
std::string heldMessage(std::size_t held, bool compareBytes);
// The refusal when every file of some groups is chosen: one copy of each group always stays.
std::string wholeGroupRefusal(std::size_t groups);

}  // namespace foldrune
