// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Wildcard.h"

#include <algorithm>
#include <cstddef>

namespace foldrune {

namespace {

// Matches a name against a pattern with * and ? in one loop without recursion. The loop walks
// pattern and name together and remembers only the latest star; on a mismatch it returns there and
// lets that star take one more character. characterLength keeps those steps on whole UTF-8
// characters, while lowerAscii folds A to Z and leaves other bytes alone.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length in bytes of the UTF-8 character starting at text[i] (1 for a stray byte).
std::size_t characterLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A character cut off at the end of the text counts only the bytes that are there.
    length = std::min(length, text.size() - i);
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return k;
    }
    return length;
}

}  // namespace

bool wildcardMatches(std::string_view pattern, std::string_view name, LetterCase letterCase) {
    const auto same = [letterCase](char a, char b) {
        return letterCase == LetterCase::Exact ? a == b : lowerAscii(a) == lowerAscii(b);
    };
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // A star takes nothing at first; starN marks where its run ends so far.
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += characterLength(name, n);
        } else if (p < pattern.size() && same(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP;
            starN += characterLength(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest; anything else left means no match.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace foldrune
