// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace foldrune {

// 格式化文件大小: a byte count with its unit, for the folder-size label of the file list.
//   dsize >= 1,048,576,000  -> dsize / 1,073,741,824 as "#,##0.00" + " GB"
//   dsize >= 1,024,000      -> dsize / 1,048,576     as "#,##0.00" + " MB"
//   dsize >= 1000           -> dsize / 1024          as "#,##0.00" + " KB"
//   otherwise               -> dsize in its shortest decimal form (0, 512, 3.5) + " Byte"
// The thresholds are decimal-ish on purpose: 1000 bytes already read "0.98 KB".
std::string 格式化文件大小(double dsize);

}  // namespace foldrune
