#pragma once

#include <QObject>
#include <QString>

#include "filelist/ApplyScan.h"

namespace foldrune {

class ReportList;
class MainWindow;

// Runs the file scan of the main window (扫描文件2文件列表): the busy panel over the catalogue,
// the walk on the worker, then the rows built in one pass with the list hidden, the columns sized
// once, the totals in the header strip and the completion text. The callers lower the stop flag.
class ScanRunner : public QObject {
    Q_OBJECT
  public:
    explicit ScanRunner(MainWindow& window);

    // Scans the folders of the checked rows of a source list: the catalogue (control name "LV2",
    // folder in the path column) or a subfolder list (folder in the key). Refused while a job runs.
    bool run(const ReportList& source, const QString& controlName);

    // The totals of the last scan; the file-list commands lower the bytes when rows leave.
    ScanTotals& totals() { return totals_; }

  private:
    void setLabels(const HeaderLabels& labels);

    MainWindow& window_;
    ScanTotals totals_;
};

}  // namespace foldrune
