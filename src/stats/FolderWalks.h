// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats/WalkContext.h"

// The four folder walks: two collect folder paths, two add up counts. Each visits the root and its
// subfolders in pre-order, each folder's subfolders in the order the file system lists them, and
// tests ctx.stop after each subfolder's walk returns; once it is raised every level stops in turn,
// and what was added or appended so far stays. A root that is not an existing folder adds nothing
// and sets no status text. Links to folders below the root are folders that are never entered.
namespace foldrune::stats {

// Appends to list every folder of the tree, the root included, that has no entries at all and
// whose listing could be read; no depth limit. Status text "搜索目录：" + path per folder.
void 查找空的子文件夹(const std::string& ml, WalkContext& ctx, std::vector<std::string>& list);

// Appends to list the root and every folder 1 to 下几层 levels below it, readable or not.
// Status text "搜索目录：" + path per folder.
void 查找全部子文件夹(const std::string& ml, std::int32_t 下几层, WalkContext& ctx,
                      std::vector<std::string>& list);

// Adds to 子目录总数 the number of direct subfolders (links to folders included) of the root and of
// every folder 1 to 下几层 levels below it. Status text "统计目录：" + path per folder.
void 统计全部子文件夹数目(const std::string& ml, std::int32_t 下几层, WalkContext& ctx,
                          std::int32_t& 子目录总数);

// Adds to 子文件总数 the number of direct files (every entry that is not a folder or a link to one)
// of the same folders. Status text "统计目录：" + path per folder.
void 统计全部子文件夹文件数目(const std::string& ml, std::int32_t 下几层, WalkContext& ctx,
                              std::int32_t& 子文件总数);

}  // namespace foldrune::stats
