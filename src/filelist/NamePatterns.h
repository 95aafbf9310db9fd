// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace foldrune {

// The file-name patterns of the type database that look at more than a name's last extension:
// whole names ("Makefile"), prefixes ("README*"), multi-part suffixes ("*.tar.gz", "*~") and the
// like. The type the database gives a name depends only on its extension and on which of these
// patterns it matches, so names alike in both have the same type and one answer serves them all.
//
// Each pattern is filed under a cheap test on a literal part of it (its whole text, its head, its
// tail, or a character class at its end); only a name that passes a test is matched against the
// pattern itself, so most names cost a couple of table look-ups.
// File-name glob matching of one pattern (*, ? and [...] with ranges, "!" or "^" negating; an
// unclosed "[" is a literal), letter case of ASCII letters ignored when ignoreCase is set.
bool globMatches(std::string_view pattern, std::string_view name, bool ignoreCase);

class NamePatterns {
  public:
    // Adds one glob pattern (*, ? and [...] as in file-name globs). Plain "*.ext" patterns (ext
    // without wildcards or dots) are only noted: the extension answers them.
    void add(std::string_view pattern, bool caseSensitive = false);
    // Appends to out the numbers of the added patterns the name matches, in ascending order.
    void matching(std::string_view name, std::vector<std::uint16_t>& out) const;
    bool anyMatch(std::string_view name) const;
    // Whether some plain "*.ext" pattern names this extension, letter case ignored; lowerExt is
    // the extension in lower case. A name whose extension no plain pattern names and which matches
    // no special pattern matches no pattern at all. Patterns are lowered in ASCII only, so an
    // extension beyond ASCII counts as named when any pattern's is beyond ASCII.
    bool namesExtension(std::string_view lowerExt) const;
    std::size_t size() const { return patterns_.size(); }

  private:
    struct Pattern {
        std::string glob;
        bool caseSensitive = false;
    };
    // A literal a name must show (lower case) before its pattern is tried.
    struct Filed {
        std::string literal;
        std::uint16_t pattern;
    };
    struct ClassEnd {
        std::string before;         // literal text just before the final [...] class
        std::bitset<256> lastChar;  // characters the class accepts, lower case
        std::uint16_t pattern;
    };

    bool matches(std::uint16_t pattern, std::string_view name) const;

    std::vector<Pattern> patterns_;
    std::unordered_set<std::string> extensions_;  // of plain patterns, lower case (case-sensitive ones too)
    bool nonAsciiExtension_ = false;              // some plain pattern's extension is not ASCII
    std::array<std::vector<Filed>, 256> exact_;   // whole names, by first character
    std::array<std::vector<Filed>, 256> heads_;   // prefixes, by first character
    std::array<std::vector<Filed>, 256> tails_;   // suffixes, by last character
    std::vector<ClassEnd> classEnds_;
    std::vector<Filed> contains_;        // some literal inside
    std::vector<std::uint16_t> always_;  // no literal at all: tried on every name
};

}  // namespace foldrune
