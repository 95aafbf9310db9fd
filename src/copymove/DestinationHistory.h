// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foldrune {

// The destination folders offered by the move dialog's combo box: sorted alphabetically ignoring
// letter case, each once ignoring case.
class DestinationHistory {
  public:
    const std::vector<std::string>& items() const { return items_; }
    bool contains(std::string_view folder) const;
    // Adds the folder in its sorted place unless an item equal to it ignoring case is there.
    void add(std::string_view folder);
    void clear() { items_.clear(); }

  private:
    std::vector<std::string> items_;
};

// The most non-empty lines read from the history file.
inline constexpr std::size_t kMaxHistoryLines = 100;

// The history file SaveList.dat in the data folder.
std::string historyFilePath();

// LoadComboList: the history read from the file (GB18030, or UTF-8 when the file is valid UTF-8
// throughout, see historyFromFileBytes; lines ended by CR LF or LF; each trimmed of spaces; blank lines
// skipped; at most the first 100 non-empty lines). Nothing when no file is there (a folder in its place
// included), in which case the caller keeps its items; an unreadable file gives what was read before the
// failure.
std::optional<DestinationHistory> LoadComboList(const std::string& file);

// The history that the bytes of a history file give, read as LoadComboList reads the file. Bytes
// that are valid UTF-8 and clean GB18030 alike are read the way under which more items name existing
// folders, and on a tie as GB18030 when they are exactly what SaveComboList writes for that reading.
DestinationHistory historyFromFileBytes(std::string_view bytes);

// The history that the lines of a text give (UTF-8, already decoded).
DestinationHistory historyFromText(std::string_view text);

// The bytes SaveComboList writes.
std::string historyFileBytes(const DestinationHistory& history);

// SaveComboList: replaces the file with every item as one line, in order, in GB18030 with CR LF.
// The old file stays whole when the new one cannot be written. False on failure.
bool SaveComboList(const DestinationHistory& history, const std::string& file);

}  // namespace foldrune
