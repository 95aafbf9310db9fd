// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/ListExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <memory>

#include "context/AppContext.h"
#include "context/BusyPanel.h"
#include "shell/FolderPicker.h"
#include "shell/Prompter.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// The folder the save dialog opened in last time, for the next export of this session.
std::string& lastExportFolder() {
    // Exports a list as CSV in three stages: it asks for a path on the interface thread, writes
    // the file on the worker, and reports the outcome in the completion. Progress comes back as a
    // posted panel update or, without a panel, through the status text. The folder used last is
    // kept in a static for the life of the process.
    static std::string folder;
    return folder;
}

QString progressText(std::size_t rows) {
    return QCoreApplication::translate("foldrune::ListExport", "正在导出，请稍候......已写入 %1 行")
        .arg(rows);
}

}  // namespace

std::string csvPathFor(const std::string& chosen) {
    const std::size_t slash = chosen.rfind('/');
    const std::size_t dot = chosen.rfind('.');
    // A dot counts as an extension only inside the file name and not as its first character.
    // "/a.b/list" becomes "/a.b/list.csv" and "/a/.list" becomes "/a/.list.csv", while
    // "/a/list.txt" stays. Without a slash, npos + 1 wraps to 0, so ".list" gets the suffix too.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return chosen + ".csv";
    return chosen;
}

void exportListAsCsv(AppContext& context, QWidget* owner, BusyPanel* panel, ListExport what) {
    if (context.busy())
        return;
    std::string folder = lastExportFolder();
    if (folder.empty())
        folder = QFile::encodeName(QDir::homePath()).toStdString() + "/";
    const std::optional<std::string> chosen =
        context.picker().pickSaveFile(owner, folder + what.suggestedName, what.title,
                                      translated("foldrune::ListExport", "CSV 文件 (*.csv)"));
    if (!chosen || chosen->empty())
        return;
    const std::string path = csvPathFor(*chosen);
    // Keeps the trailing slash, because the suggested name is appended directly: "/a/list.csv"
    // leaves "/a/".
    lastExportFolder() = path.substr(0, path.rfind('/') + 1);

    auto result = std::make_shared<CsvExportResult>();
    // Counted before what is moved into the work, as the completion needs the total for its
    // message.
    const std::size_t rows = what.rows.count();
    if (panel) {
        context.beginBusy(panel, progressText(0));
    } else {
        context.beginCommand();
        context.status().setNow(progressText(0));
    }
    std::atomic<bool>& stop = context.stopFlag();
    JobRunner& jobs = context.jobs();
    StatusText& status = context.status();
    const bool started = jobs.start(
        [what = std::move(what), path, result, &stop, &jobs, &status, panel] {
            *result =
                exportCsv(what.rows, what.extra, path, &stop, [&jobs, &status, panel](std::size_t done) {
                    if (panel) {
                        // Widgets belong to the interface thread, so the worker posts the update
                        // instead of calling the panel.
                        jobs.post([panel, done] { panel->showWith(progressText(done)); });
                    } else {
                        status.status(progressText(done).toStdString());
                    }
                });
        },
        [&context, panel, result, rows, path] {
            const std::string message = csvExportMessage(*result, rows, path);
            if (panel) {
                context.endBusy(panel);
            } else {
                context.status().setNow(QString::fromStdString(message));
            }
            // A stopped export is told as information, since the user asked for it; other
            // unwritten results are errors.
            if (result->written || result->stopped) {
                context.prompter().information(message);
            } else {
                context.prompter().error(message);
            }
        });
    // A refused start never runs the completion, so the panel is hidden here.
    if (!started && panel)
        context.endBusy(panel);
}

}  // namespace foldrune
