// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace foldrune::fs {

// An errno as a log line shows it, its name and its text: "EACCES (Permission denied)"; the number
// where the C library has no name for it.
std::string errorText(int error);

}  // namespace foldrune::fs
