// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "stats/WalkContext.h"

// Folder sizes in bytes, as 64-bit floating-point numbers: the sum of the logical sizes of every
// file of a tree (a link other than a link to a folder counts with its own size; a hard-linked file
// counts each time it is met). Links to folders below the root are never entered.
namespace foldrune::stats {

// Total size of the tree under path; -1 when path is not an existing folder. Walks the tree with
// SumTreeFileSizes; a raised ctx.stop ends the walk at its next test and the partial sum is returned.
double GetFolderSize(const std::string& path, WalkContext& ctx);

// Adds the sizes of the files of the whole tree under path to accumulator, folder by folder in
// pre-order. ctx.stop is tested after each subfolder's walk and whenever ctx.yieldCount passes 10
// in a folder's file loop.
void SumTreeFileSizes(const std::string& path, double& accumulator, WalkContext& ctx);

// The sum of the sizes of the files directly in path (0 when it is not an existing folder), in
// listing order; stops taking files when ctx.stop is raised at a test of the file loop.
double SumFolderFileSizes(const std::string& path, WalkContext& ctx);

}  // namespace foldrune::stats
