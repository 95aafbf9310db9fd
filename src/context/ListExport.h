// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "report/CsvExport.h"

class QWidget;

namespace foldrune {

class AppContext;
class BusyPanel;

// What a list's export command saves: the list, the columns written after those it shows, the
// title of the save dialog and the file name it suggests.
struct ListExport {
    const ReportList& rows;
    std::vector<CsvExtraColumn> extra;
    std::string title;          // "导出文件列表"
    std::string suggestedName;  // "文件列表.csv"
    // Holds rows until the export ends, when they are a copy that no window owns.
    std::shared_ptr<const ReportList> keep = {};
};

// Asks for a file (the save dialog over owner), then writes the list there as CSV on the worker with
// the busy panel (or, without one, the status text) showing how many rows are written, and tells the
// outcome. Refused while a job runs. The rows must not change until the job ends: the commands that
// change them wait while the worker is busy.
void exportListAsCsv(AppContext& context, QWidget* owner, BusyPanel* panel, ListExport what);

// The path a chosen file name is written to: ".csv" added when the name has no extension.
std::string csvPathFor(const std::string& chosen);

}  // namespace foldrune
