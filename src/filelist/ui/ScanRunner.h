// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "filelist/ApplyScan.h"

namespace foldrune {

class AppContext;
class BusyPanel;
class FileList;
class HeaderStrip;
class IconCache;
class ReportView;

// What a file scan writes to: the file list's rows and view, the icons, the header strip above it,
// and the busy panel shown while it runs.
struct ScanTarget {
    FileList& rows;
    IconCache& icons;
    ReportView* view;
    HeaderStrip* strip;
    BusyPanel* busyPanel;
};

// Runs the file scan (扫描文件2文件列表): the busy panel, the walk on the worker and the rows built
// there (stageScan), then on the interface thread the rows handed to the list with the list hidden
// (applyStagedScan), the columns sized one per turn of the event loop, the totals in the header strip
// and the completion text.
class ScanRunner : public QObject {
    Q_OBJECT
  public:
    ScanRunner(AppContext& context, ScanTarget target, QObject* parent = nullptr);

    // Scans these folders, first to last. Refused (false) while a job runs.
    bool run(std::vector<std::string> folders);

    // The totals of the last scan; the file-list commands lower the bytes when rows leave.
    ScanTotals& totals() { return totals_; }

  private:
    AppContext& context_;
    ScanTarget target_;
    ScanTotals totals_;
};

}  // namespace foldrune
