// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ListFileFormat.h"

#include "text/Gb18030.h"
#include "text/Trim.h"

namespace foldrune {

// Converts between the text of the list file and catalogue rows. Reading runs from parseListText
// through forEachListLine to the two parseListLine overloads: the first finds the fields as views
// into the line, the second copies them into the strings of a row. serializeListFile goes the
// other way and tests nothing, so a path has to pass listFileCanHold beforehand if its row is to
// be read back.
bool parseListLine(std::string_view line, ListFileFields& fields) {
    line = trimSpaces(line);
    const std::size_t bar1 = line.find('|');
    if (bar1 == std::string_view::npos)
        return false;
    const std::size_t bar2 = line.find('|', bar1 + 1);
    // The format has no escape for a bar, so a third one rejects the line: "1|a|b|c" fails, while
    // "1| a |/x" gives the description "a" and the path "/x".
    if (bar2 == std::string_view::npos || line.find('|', bar2 + 1) != std::string_view::npos)
        return false;
    const std::string_view flag = trimSpaces(line.substr(0, bar1));
    const std::string_view path = trimSpaces(line.substr(bar2 + 1));
    if ((flag != "0" && flag != "1") || path.empty())
        return false;
    fields.checked = flag == "1";
    // The description is not tested; "1||/x" is accepted with an empty one.
    fields.description = trimSpaces(line.substr(bar1 + 1, bar2 - bar1 - 1));
    fields.path = path;
    return true;
}

bool parseListLine(std::string_view line, ListFileRow& row) {
    ListFileFields fields;
    if (!parseListLine(line, fields))
        return false;
    row.checked = fields.checked;
    row.description = fields.description;
    row.path = fields.path;
    return true;
}

bool isBlankListLine(std::string_view line) {
    return trimSpaces(line).empty();
}

bool listFileCanHold(std::string_view path) {
    return path.find_first_of("|\r\n") == std::string_view::npos && isValidUtf8(path);
}

std::vector<ListFileRow> parseListText(std::string_view text) {
    std::vector<ListFileRow> rows;
    ListFileRow row;
    forEachListLine(text, [&](std::string_view line) {
        // One row serves every line. A successful parse assigns all three fields, so neither the
        // moved-from strings nor the rest of a rejected line can reach the result.
        if (parseListLine(line, row))
            rows.push_back(std::move(row));
    });
    return rows;
}

std::string serializeListFile(const std::vector<ListFileRow>& rows) {
    std::string text;
    for (const ListFileRow& row : rows) {
        text += row.checked ? "1|" : "0|";
        text += row.description;
        text += '|';
        text += row.path;
        text += "\r\n";
    }
    return encodeGb18030(text);
}

}  // namespace foldrune
