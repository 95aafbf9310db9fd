// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foldrune {

// Names a catalogue folder's walks leave out: patterns with * and ?, matched against each entry's
// own name (not its path), letter case exact as Linux names are; "node_modules", ".git", "*.tmp".
// An entry left out is neither counted, nor listed, nor entered.
class ExclusionPatterns {
  public:
    explicit ExclusionPatterns(std::vector<std::string> patterns);

    bool leavesOut(std::string_view name) const;
    const std::vector<std::string>& patterns() const { return patterns_; }

  private:
    std::vector<std::string> patterns_;
};

// The patterns of every catalogue folder that has some.
class ExclusionTable {
  public:
    // The patterns for a walk of path: those of the longest folder of the table that is path or
    // holds it; none when there is no such folder.
    std::shared_ptr<const ExclusionPatterns> rulesFor(std::string_view path) const;
    // A folder's own patterns, as they were set.
    std::vector<std::string> patternsOf(const std::string& folder) const;
    // Sets a folder's patterns, each trimmed; blank ones and ones holding "/" are dropped, and a
    // folder left without any is taken out of the table.
    void set(const std::string& folder, const std::vector<std::string>& patterns);
    bool empty() const { return rows_.empty(); }

    // The file's text: a line per folder, each of its patterns on a line of its own after it,
    // begun by a tab; lines beginning with "#" are notes.
    std::string text() const;
    // Reads such a text; false when it is not one (a pattern before any folder, a folder that is
    // not a full path), leaving the table empty.
    bool read(std::string_view text);

  private:
    std::map<std::string, std::shared_ptr<const ExclusionPatterns>, std::less<>> rows_;
};

// The table the walks consult, from any thread; replaced whole when the rules are edited.
std::shared_ptr<const ExclusionTable> currentExclusions();
void setCurrentExclusions(std::shared_ptr<const ExclusionTable> table);

}  // namespace foldrune
