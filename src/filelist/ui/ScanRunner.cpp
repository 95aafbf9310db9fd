// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/ui/ScanRunner.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "base/Heap.h"
#include "context/AppContext.h"
#include "context/BusyPanel.h"
#include "filelist/FileScan.h"
#include "filelist/ui/HeaderStrip.h"
#include "report/ui/ColumnSizing.h"
#include "report/ui/ReportView.h"

namespace foldrune {

// Starts one file scan at a time and carries it across two threads: the worker walks the folders
// and stages the rows, then the interface thread applies them, sizes the columns and reports the
// totals. The staged scan and the clock are held by shared pointers, so both job callbacks can
// reach them after run() has returned. The busy state ends only after the columns are sized and
// the list is shown again.
ScanRunner::ScanRunner(AppContext& context, ScanTarget target, QObject* parent)
    : QObject(parent), context_(context), target_(target) {}

bool ScanRunner::run(std::vector<std::string> folders) {
    // Checked before anything is touched, so a refused call leaves the rows, the labels and the
    // status as they were.
    if (context_.busy())
        return false;
    context_.beginBusy(target_.busyPanel, tr("正在扫描，请稍候......"));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    target_.strip->setTexts(scanStartLabels());
    if (target_.strip->autoClear())
        target_.rows.clear();
    context_.status().setNow(QString::fromUtf8(kScanStartStatus));

    auto staged = std::make_shared<StagedScan>();
    // The worker's lambda captures these two references and not this, so it touches no member of
    // the runner.
    StatusText& status = context_.status();
    std::atomic<bool>& stop = context_.stopFlag();
    return context_.jobs().start(
        [folders = std::move(folders), staged, &status, &stop] {
            ScanContext ctx{stop, status};
            ScanResult result = 扫描文件2文件列表(folders, ctx);
            stageScan(*staged, std::move(result), QDateTime::currentSecsSinceEpoch());
        },
        [this, staged, clock] {
            target_.view->hide();
            totals_ = applyStagedScan(target_.rows, *staged, target_.icons);
            // Copied out so that the callback below does not keep the staged scan alive while the
            // columns are sized.
            const std::int64_t now = staged->now;
            // No command may start before the list is sized and the totals shown.
            std::function<void()> release = context_.jobs().hold();
            autoSizeColumnsInTurns(target_.view, [this, clock, now, release = std::move(release)] {
                target_.view->show();
                // The clock started before the walk, so the time covers walking, applying and
                // column sizing: 2500 ms gives 2.5.
                const double seconds = static_cast<double>(clock->elapsed()) / 1000.0;
                target_.strip->setTexts(
                    scanEndLabels(totals_, target_.rows.count(), target_.icons.kindCount(), seconds));
                target_.strip->setToolTip(QString::fromStdString(unreadableFoldersTip(totals_.unreadable)));
                context_.endBusy(target_.busyPanel, QString::fromStdString(scanDoneStatus(
                                                        now, totals_.unreadable, totals_.leftOut)));
                release();
                // Runs on a later turn of the event loop, after this callback has returned.
                QTimer::singleShot(0, this, [] { trimHeap(); });
            });
        });
}

}  // namespace foldrune
