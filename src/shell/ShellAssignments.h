// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace foldrune {

// Calls f(key, value) for each "KEY=value" line of a file of shell variable assignments (such as
// os-release or user-dirs.dirs), in file order. Blanks and a CR around a line are dropped; empty
// lines, comments and lines without "=" are passed over. The value is given as written, quotes
// and all.
template <class F>
void forEachAssignment(std::string_view text, F f) {
    constexpr std::string_view kBlanks = " \t\r";
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos)
            f(line.substr(0, eq), line.substr(eq + 1));
    }
}

}  // namespace foldrune
