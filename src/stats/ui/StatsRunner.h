// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stats/MeasuredSize.h"

namespace foldrune {

class AppContext;
class BusyPanel;
class Catalogue;
class ReportView;
struct StatsCommand;

// Runs the ten catalogue statistics commands: the busy panel over the catalogue, the loop on the
// worker, each row's placeholder and value written as they come, the columns sized at the end and
// the completion text. Registers the commands in the context's command table.
class StatsRunner : public QObject {
    Q_OBJECT
  public:
    using SizesMeasured = std::function<void(const std::vector<MeasuredSize>&)>;

    StatsRunner(AppContext& context, Catalogue& catalogue, ReportView* view, BusyPanel* busyPanel,
                QObject* parent = nullptr);

    // Runs a command; then, when it has finished, `then` (if any). Refused while another job runs.
    bool run(const StatsCommand& command, std::function<void()> then = {});

    // Told, when a size command ends, of the folders it measured whole (none when stopped before
    // any), before the columns are sized.
    void onSizesMeasured(SizesMeasured sink) { sizesMeasured_ = std::move(sink); }

  private:
    AppContext& context_;
    Catalogue& catalogue_;
    ReportView* view_;
    BusyPanel* busyPanel_;
    SizesMeasured sizesMeasured_;
};

}  // namespace foldrune
