// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Folder paths as the program writes them.
namespace foldrune::fs {

// A folder path as the scans write it, ending with "/" (added when missing; "" gives "/").
std::string withTrailingSlash(std::string_view path);

// A path without its trailing slashes, as the trash and the file managers take it; "/" and ""
// stay as they are.
std::string_view withoutTrailingSlash(std::string_view path);

}  // namespace foldrune::fs
