/*
 * Connects the statistics commands to their menu items and runs one at a time over the catalogue.
 * A run copies the rows into a snapshot, then starts a job that reads only this copy. The job
 * reports through two hooks, which post each cell's text back instead of writing to the list
 * themselves. When the job ends, the columns are sized, the busy panel is closed and the optional
 * follow-up is called.
 */
#include "app/StatsRunner.h"

#include <memory>

#include "app/BusyPanel.h"
#include "app/MainWindow.h"
#include "app/StatusText.h"
#include "stats/StatsCommands.h"
#include "util/StopFlag.h"
#include "util/ui/ColumnSizing.h"
#include "util/ui/ReportView.h"

namespace foldrune {

StatsRunner::StatsRunner(MainWindow& window) : QObject(&window), window_(window) {
    // The lambda keeps a reference to the table entry, so the table must outlive this object.
    for (const StatsCommand& command : statsCommands()) {
        window_.wire(QString::fromUtf8(command.menuName), [this, &command] { run(command); });
    }
}

bool StatsRunner::run(const StatsCommand& command, std::function<void()> then) {
    if (window_.jobs().busy())
        return false;
    Catalogue& lv2 = window_.catalogue();
    // The rows are taken once; nothing may add, remove or reorder them while the command runs.
    auto rows = std::make_shared<std::vector<StatsRow>>();
    rows->reserve(lv2.count());
    // Positions start at 1 while the vector starts at 0, so position 1 becomes element 0.
    for (std::size_t pos = 1; pos <= lv2.count(); ++pos)
        rows->push_back({lv2.path(pos), lv2.checked(pos)});

    window_.beginBusy(window_.picture3(), QString::fromUtf8(command.busyText));
    const int column = command.column;
    JobRunner& jobs = window_.jobs();
    StatsHooks hooks;
    // The posted lambda holds its own copy of the text, as it may run after the hook has returned.
    hooks.placeholder = [this, &jobs, column](std::size_t pos, const std::string& text, bool followRow) {
        jobs.post([this, pos, column, text, followRow] {
            Catalogue& list = window_.catalogue();
            if (!list.validPosition(pos))
                return;
            list.setText(pos, column, text);
            if (followRow) {
                AutoSizeColumns(window_.lv2());
                // Model rows count from 0, so position 5 is row 4.
                window_.lv2()->scrollTo(window_.lv2()->model()->index(static_cast<int>(pos) - 1, 0));
            }
        });
    };
    hooks.value = [this, &jobs, column](std::size_t pos, const std::string& text) {
        jobs.post([this, pos, column, text] {
            if (window_.catalogue().validPosition(pos))
                window_.catalogue().setText(pos, column, text);
        });
    };
    StatusText& status = window_.status();
    return jobs.start(
        [&command, rows, hooks, &status] { runStatsCommand(command, *rows, gStop, status, hooks); },
        [this, &command, then = std::move(then)] {
            AutoSizeColumns(window_.lv2());
            // The panel is closed before the follow-up runs, so a follow-up that opens it again is
            // not undone here.
            window_.endBusy(window_.picture3(), QString::fromUtf8(command.completionText));
            if (then)
                then();
        });
}

}  // namespace foldrune
