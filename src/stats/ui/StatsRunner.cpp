// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ui/StatsRunner.h"

#include <QCoreApplication>
#include <QDateTime>

#include <memory>

#include "catalogue/Catalogue.h"
#include "context/AppContext.h"
#include "report/ui/ColumnSizing.h"
#include "report/ui/ReportView.h"
#include "stats/StatsCommands.h"

namespace foldrune {

StatsRunner::StatsRunner(AppContext& context, Catalogue& catalogue, ReportView* view, BusyPanel* busyPanel,
                         QObject* parent)
    : QObject(parent), context_(context), catalogue_(catalogue), view_(view), busyPanel_(busyPanel) {
    // The captured reference is to the table's own element, not to a loop copy, so it still holds
    // when the menu item is chosen later.
    for (const StatsCommand& command : statsCommands())
        context_.commands().add(command.menuName, [this, &command] { run(command); });
}

bool StatsRunner::run(const StatsCommand& command, std::function<void()> then) {
    if (context_.busy())
        return false;
    // The rows are taken once; nothing may add, remove or reorder them while the command runs.
    auto rows = std::make_shared<std::vector<StatsRow>>();
    // Shared ownership lets the worker's loop and the sized hook read the same rows after this
    // function has returned.
    rows->reserve(catalogue_.count());
    for (std::size_t pos = 1; pos <= catalogue_.count(); ++pos)
        rows->push_back({catalogue_.path(pos), catalogue_.checked(pos), catalogue_.available(pos)});

    context_.beginBusy(busyPanel_, QCoreApplication::translate("foldrune::Stats", command.busyText));
    const int column = command.column;
    JobRunner& jobs = context_.jobs();
    StatsHooks hooks;
    hooks.placeholder = [this, &jobs, column](std::size_t pos, const std::string& text, bool followRow) {
        // The hooks are called from the worker's loop, so the list and view are touched only in
        // posted closures. The text is captured by copy, as the hook's reference may be gone when
        // the closure runs.
        jobs.post([this, pos, column, text, followRow] {
            if (!catalogue_.validPosition(pos))
                return;
            catalogue_.setText(pos, column, text);
            if (followRow) {
                AutoSizeColumns(view_);
                // Catalogue positions count from 1 and model rows from 0, so position 1 scrolls to
                // row 0.
                view_->scrollTo(view_->model()->index(static_cast<int>(pos) - 1, 0));
            }
        });
    };
    hooks.value = [this, &jobs, column](std::size_t pos, const std::string& text) {
        jobs.post([this, pos, column, text] {
            if (catalogue_.validPosition(pos))
                catalogue_.setText(pos, column, text);
        });
    };
    // The sizes measured are kept on the worker and handed over when the command ends.
    auto measured = std::make_shared<std::vector<MeasuredSize>>();
    // Decided once, before the start, so the worker's hook and the closing step agree on whether
    // sizes are collected. Without a sink the hook stays unset and runStatsCommand skips it.
    const bool keepSizes = command.kind == StatKind::Size && sizesMeasured_;
    if (keepSizes) {
        hooks.sized = [rows, measured](std::size_t pos, double bytes) {
            // The path comes from the rows taken at the start, so the worker need not read the
            // catalogue.
            measured->push_back({(*rows)[pos - 1].path, bytes, QDateTime::currentMSecsSinceEpoch()});
        };
    }
    StatusText& status = context_.status();
    std::atomic<bool>& stop = context_.stopFlag();
    auto outcome = std::make_shared<StatsOutcome>();
    // The command is captured by reference, so it must outlive the job. The outcome is shared: the
    // job fills it and the closing step reads it for the completion text.
    return jobs.start([&command, rows, hooks, &status, &stop,
                       outcome] { *outcome = runStatsCommand(command, *rows, stop, status, hooks); },
                      [this, &command, outcome, measured, keepSizes, then = std::move(then)] {
                          if (keepSizes)
                              sizesMeasured_(*measured);
                          AutoSizeColumns(view_);
                          context_.endBusy(busyPanel_,
                                           QString::fromStdString(statsCompletionText(command, *outcome)));
                          // Called last, once the sizes are handed over and endBusy has been
                          // called.
                          if (then)
                              then();
                      });
}

}  // namespace foldrune
