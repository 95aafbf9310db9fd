// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace foldrune {

enum class LetterCase { Exact, IgnoreAscii };

// Whether name matches pattern, where * stands for any run of characters (none too), ? for one
// character (of UTF-8, not one byte), and every other character for itself. Brackets are plain
// characters, so numbered names such as "a[001].txt" are found as typed. One pass with a return
// point at the last star: never exponential, whatever the pattern.
bool wildcardMatches(std::string_view pattern, std::string_view name, LetterCase letterCase);

}  // namespace foldrune
