// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace foldrune::fs {

// Finds, among many paths, those that name a folder, by reading each parent folder that holds
// many of them once (one listing instead of one system call per path). found[i] is set to 1 for
// paths found so, exactly those that FolderExists answers true for because the entry is a folder
// of that name in a parent that may be searched; every other path is left 0 and must be tested on
// its own (links, entries of unknown type, names not listed as written, as on file systems that
// ignore letter case, paths of a parent with few of them or that cannot be listed). found has
// paths.size() entries. Paths hold no NUL.
void findFoldersByListing(std::span<const std::string_view> paths, std::vector<unsigned char>& found);

}  // namespace foldrune::fs
