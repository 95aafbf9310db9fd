// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Manifest.h"

// Reading the home trash as the freedesktop.org trash specification lays it out, and checking that
// every item a delete started on is whole at its place or in the trash with its .trashinfo.
namespace foldrune::crash {

struct TrashEntry {
    std::string name;      // under files/ and (with ".trashinfo") under info/
    std::string original;  // the decoded Path key; "" when the .trashinfo is incomplete
    bool hasInfo = false;
    bool hasFile = false;
};

// The entries of the trash folder (…/Trash), from both its info/ and its files/ folders.
std::vector<TrashEntry> readTrash(const std::string& trash);

struct TrashState {
    std::size_t inPlace = 0;
    std::size_t trashed = 0;
    std::size_t orphanInfos = 0;  // a .trashinfo without its item: a kill before the item moved
    std::vector<std::string> trashedOriginals;
};

// Checks, with gtest assertions, each item of before (full path -> its tree as taken by treeOf):
// whole at its place, or whole in files/ under an entry whose .trashinfo names its path. Every
// item in files/ must have a complete .trashinfo.
TrashState checkTrashed(const std::map<std::string, Manifest>& before, const std::string& trash);

// Restores one trashed item with trash-cli's trash-restore (run with the test's HOME and
// XDG_DATA_HOME) and answers whether it is back at its place; false too when trash-restore is
// not installed (see trashRestoreInstalled).
bool restoreWithTrashCli(const std::string& original);
bool trashRestoreInstalled();

// trash-cli's trash-list output.
std::string trashList();

}  // namespace foldrune::crash
