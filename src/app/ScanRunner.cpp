/*
 * Carries out one scan in two halves that share a single ScanResult. The first half gathers the
 * folders from the source list and hands them to a job, which fills the result without touching a
 * widget. The second half, run when the job has finished, moves the result into the file list and
 * refreshes the labels and status. The start labels are set before the job begins and the end
 * labels come from the totals that applyScan returns.
 */
#include "app/ScanRunner.h"

#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <memory>

#include "app/BusyPanel.h"
#include "app/MainWindow.h"
#include "app/StatusText.h"
#include "filelist/FileScan.h"
#include "util/StopFlag.h"
#include "util/ui/ColumnSizing.h"
#include "util/ui/ReportView.h"

namespace foldrune {

ScanRunner::ScanRunner(MainWindow& window) : QObject(&window), window_(window) {}

void ScanRunner::setLabels(const HeaderLabels& labels) {
    const std::pair<const char*, const std::string*> targets[] = {{"Label8", &labels.label8},
                                                                  {"Label9", &labels.label9},
                                                                  {"Label10", &labels.label10},
                                                                  {"Label3", &labels.label3},
                                                                  {"Label11", &labels.label11}};
    for (const auto& [name, text] : targets) {
        // An empty text leaves the label showing what it showed before.
        if (!text->empty())
            window_.label(name)->setText(QString::fromStdString(*text));
    }
}

bool ScanRunner::run(const ReportList& source, const QString& controlName) {
    if (window_.jobs().busy())
        return false;
    window_.picture3()->showWith(QStringLiteral("正在扫描，请稍候......"));
    // Started before the folders are gathered and kept alive by the finishing step, which reads
    // it.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    setLabels(scanStartLabels());
    // Clearing happens only when the box is ticked; otherwise the rows already listed are still
    // there when the result is applied.
    if (window_.check1()->isChecked())
        window_.fileList().clear();
    window_.status().setNow(QString::fromUtf8(kScanStartStatus));

    // Read from the list here, so the job works on its own copy and never reads the list.
    auto folders =
        std::make_shared<std::vector<std::string>>(checkedFolders(source, controlName.toStdString()));
    auto result = std::make_shared<ScanResult>();
    StatusText& status = window_.status();
    return window_.jobs().start(
        [folders, result, &status] {
            ScanContext ctx{gStop, status};
            *result = 扫描文件2文件列表(*folders, ctx);
        },
        [this, result, clock] {
            ReportView* lv1 = window_.lv1();
            lv1->hide();
            // One time serves both the applied rows and the completion text, so the two agree.
            const std::int64_t now = QDateTime::currentSecsSinceEpoch();
            totals_ = applyScan(window_.fileList(), std::move(*result), window_.imageList1(), now);
            AutoSizeColumns(lv1);
            lv1->show();
            window_.status().setNow(QString::fromStdString(scanDoneStatus(now)));
            // Read after the rows are built and the columns sized, so that work counts too: 2500
            // ms gives 2.5 seconds.
            const double seconds = static_cast<double>(clock->elapsed()) / 1000.0;
            setLabels(scanEndLabels(totals_, window_.fileList().count(), window_.imageList1().kindCount(),
                                    seconds));
            window_.picture3()->hide();
        });
}

}  // namespace foldrune
