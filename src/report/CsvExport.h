// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportList.h"

// Saving a list as CSV for spreadsheet programs: UTF-8 with a byte-order mark (so programs on
// Chinese desktops do not take the text for the local code page), CR LF line ends, and fields
// quoted as RFC 4180 has it.
namespace foldrune {

// One field. Quoted when it holds a comma, a quote or a line end; a text field beginning with
// "=", "+", "-" or "@" gets a leading "'", so that a spreadsheet shows a file named "=cmd|..." as
// text and never evaluates it as a formula.
void appendCsvField(std::string& out, std::string_view text, bool guardFormula);

// A column written after those the list shows: its caption and its field for a row position.
struct CsvExtraColumn {
    std::string caption;
    std::function<std::string(std::size_t pos)> field;
    bool text = false;  // guarded as a text field
};

struct CsvExportResult {
    bool written = false;
    bool stopped = false;
    int error = 0;       // errno of what failed, when not written
    int trashError = 0;  // why the file already at the path could not go to the trash
};

// Writes every row of rows, in display order: the captions of the list's columns and of extra as
// the first line, then per row the texts the list shows (numeric columns unguarded) and the extra
// fields. The file is written beside path under a temporary name and flushed; a file already at
// path goes to the trash, and the new one then takes the name without replacing anything. On
// failure or stop nothing is left but what was there. progress(rows written) is called every few
// thousand rows; stop ends the writing early.
CsvExportResult exportCsv(const ReportList& rows, const std::vector<CsvExtraColumn>& extra,
                          const std::string& path, const std::atomic<bool>* stop = nullptr,
                          const std::function<void(std::size_t)>& progress = {});

// "已导出N行到：path", or why the file could not be written.
std::string csvExportMessage(const CsvExportResult& result, std::size_t rows, const std::string& path);

}  // namespace foldrune
