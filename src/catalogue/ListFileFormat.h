// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text form of the folder list file: one line per catalogue row, the check flag ("1" or "0"),
// "|", the description, "|", the path, CR LF after every line; GB18030 without a byte-order mark.
// Written always in that form; read also with LF line ends and as UTF-8 (see forEachListLine and
// decodeTextFile).
namespace foldrune {

struct ListFileRow {
    bool checked = false;
    std::string description;
    std::string path;

    bool operator==(const ListFileRow&) const = default;
};

// The fields of one well-formed line, as views into the line.
struct ListFileFields {
    bool checked = false;
    std::string_view description;
    std::string_view path;
};

// One line (without its CR LF) read as a row: trims spaces around the line, splits it at every "|"
// into exactly three fields, trims spaces around each, and accepts a flag of exactly "0" or "1"
// with a path that is not empty. False for any other line; row is then unspecified.
bool parseListLine(std::string_view line, ListFileFields& fields);
bool parseListLine(std::string_view line, ListFileRow& row);

// Calls onLine with every line of the text. A line ends at LF or at CR LF (files edited on Linux
// end their lines with LF alone); a lone CR stays inside its line. The piece after the last line
// end is a line too (empty for a text that ends with a line end).
template <class OnLine>
void forEachListLine(std::string_view text, OnLine onLine) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            onLine(text.substr(start));
            return;
        }
        const std::size_t cut = end > start && text[end - 1] == '\r' ? end - 1 : end;
        onLine(text.substr(start, cut - start));
        start = end + 1;
    }
}

// Whether a line holds nothing that could be lost by skipping it: empty or spaces only.
bool isBlankListLine(std::string_view line);

// Whether the format can hold a path as it is: no "|" (which separates the fields), no line
// break (which ends the line), and valid UTF-8 (a name in another encoding, such as GBK bytes, has
// no characters to write: its bytes would become U+FFFD). A row with any other path would be lost
// at the next load.
bool listFileCanHold(std::string_view path);

// Every well-formed line of the decoded text, in order (no duplicate or existence test).
std::vector<ListFileRow> parseListText(std::string_view text);

// The bytes of the list file for these rows: GB18030, CR LF after every line; empty for no rows.
std::string serializeListFile(const std::vector<ListFileRow>& rows);

}  // namespace foldrune
