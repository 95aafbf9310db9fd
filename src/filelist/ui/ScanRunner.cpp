#include "filelist/ui/ScanRunner.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <memory>

#include "app/context/AppContext.h"
#include "app/context/BusyPanel.h"
#include "filelist/FileScan.h"
#include "filelist/ui/HeaderStrip.h"
#include "util/ui/ColumnSizing.h"
#include "util/ui/ReportView.h"

namespace foldrune {

ScanRunner::ScanRunner(AppContext& context, ScanTarget target, QObject* parent)
    : QObject(parent), context_(context), target_(target) {}

bool ScanRunner::run(std::vector<std::string> folders) {
    if (context_.busy())
        return false;
    context_.beginBusy(target_.busyPanel, QStringLiteral("正在扫描，请稍候......"));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    target_.strip->setTexts(scanStartLabels());
    if (target_.strip->autoClear())
        target_.rows.clear();
    context_.status().setNow(QString::fromUtf8(kScanStartStatus));

    auto result = std::make_shared<ScanResult>();
    StatusText& status = context_.status();
    std::atomic<bool>& stop = context_.stopFlag();
    return context_.jobs().start(
        [folders = std::move(folders), result, &status, &stop] {
            ScanContext ctx{stop, status};
            *result = 扫描文件2文件列表(folders, ctx);
        },
        [this, result, clock] {
            target_.view->hide();
            const std::int64_t now = QDateTime::currentSecsSinceEpoch();
            totals_ = applyScan(target_.rows, std::move(*result), target_.icons, now);
            AutoSizeColumns(target_.view);
            target_.view->show();
            const double seconds = static_cast<double>(clock->elapsed()) / 1000.0;
            target_.strip->setTexts(
                scanEndLabels(totals_, target_.rows.count(), target_.icons.kindCount(), seconds));
            context_.endBusy(target_.busyPanel, QString::fromStdString(scanDoneStatus(now)));
        });
}

}  // namespace foldrune
