// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace foldrune {

// The text without leading and trailing spaces (the space character only; tabs stay).
inline std::string_view trimSpaces(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace foldrune
