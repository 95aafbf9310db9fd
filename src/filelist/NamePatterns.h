#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace foldrune {

// The file-name patterns of the type database that look at more than a name's last extension:
// whole names ("makefile"), prefixes ("readme*"), multi-part suffixes ("*.tar.gz", "*~") and the
// like. A name that none of them can match has the type of its last extension, so its type can be
// cached per extension; a name that one of them may match is looked up by its whole name.
//
// The test is conservative: it may answer true for a name no pattern matches (for example
// "*.so.[0-9]*" is reduced to "contains .so."), never false for one that some pattern matches.
// Letter case is ignored on both sides.
class NamePatterns {
  public:
    // Adds one glob pattern. Plain "*.ext" patterns (ext without wildcards or dots) are ignored,
    // since the per-extension cache already answers them.
    void add(std::string_view pattern);
    // True when some added pattern may match this file name.
    bool mayMatch(std::string_view name) const;

  private:
    struct ClassEnd {
        std::string before;         // literal text just before the final [...] class
        std::bitset<256> lastChar;  // characters the class accepts
    };

    bool always_ = false;
    std::array<std::vector<std::string>, 256> exact_;  // whole names, by first character
    std::array<std::vector<std::string>, 256> heads_;  // prefixes, by first character
    std::array<std::vector<std::string>, 256> tails_;  // suffixes, by last character
    std::vector<ClassEnd> classEnds_;
    std::vector<std::string> contains_;
};

}  // namespace foldrune
