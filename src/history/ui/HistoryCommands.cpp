// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/ui/HistoryCommands.h"

#include <cmath>
#include <utility>

#include "catalogue/Catalogue.h"
#include "context/AppContext.h"
#include "history/ui/SizeChartWindow.h"
#include "shell/Prompter.h"
#include "stats/MeasuredSize.h"
#include "text/GrowthFormat.h"

namespace foldrune {

// Links the size history to the main window: measured sizes go into the database, and each
// catalogue row's change comes back as text in its growth column. Until open() has succeeded
// history_ is null; record() and showChart() then return at once, and showChanges() writes blanks.
// Catalogue positions count from 1, and 0 means that no row is selected.
HistoryCommands::HistoryCommands(AppContext& context, Catalogue& catalogue, QWidget* windowParent,
                                 QObject* parent)
    : QObject(parent), context_(context), catalogue_(catalogue), windowParent_(windowParent) {
    context_.commands().add(Command{QStringLiteral("menu查看大小变化"), [this] { showChart(); }, true,
                                    [this] { return available() && catalogue_.selectedPosition() != 0; }});
}

HistoryCommands::~HistoryCommands() = default;

std::string HistoryCommands::open(const std::string& path) {
    // Closes the old database before the new one is opened, so two connections never overlap when
    // the path is the same.
    history_.reset();
    HistoryOpenResult result;
    history_ = SizeHistory::open(path, result);
    // Runs after a failed opening too, so changes from an earlier database do not stay in the
    // column.
    showChanges();
    return historyOpenMessage(result);
}

void HistoryCommands::record(const std::vector<MeasuredSize>& sizes) {
    if (!history_ || sizes.empty())
        return;
    std::vector<SizeRecord> records;
    records.reserve(sizes.size());
    // The measured size is a floating-point number; the table holds whole bytes.
    for (const MeasuredSize& s : sizes)
        records.push_back({s.path, std::llround(s.bytes), s.takenAtMs});
    if (!history_->record(records) && !writeFailureTold_) {
        // Told once a session; the sizes themselves are shown all the same.
        writeFailureTold_ = true;
        // The error is read before showChanges() runs, since its queries can overwrite it.
        context_.status().setNow(
            tr("无法保存目录大小的历史记录：%1").arg(QString::fromStdString(history_->lastError())));
    }
    showChanges();
}

void HistoryCommands::showChanges() {
    std::vector<std::string> folders;
    folders.reserve(catalogue_.count());
    for (std::size_t pos = 1; pos <= catalogue_.count(); ++pos)
        folders.push_back(catalogue_.path(pos));
    const auto changes =
        history_ ? history_->changes(folders) : std::unordered_map<std::string, std::int64_t>();
    std::vector<std::pair<std::size_t, std::string>> cells;
    cells.reserve(folders.size());
    for (std::size_t pos = 1; pos <= folders.size(); ++pos) {
        const auto found = changes.find(folders[pos - 1]);
        // An empty text clears what the cell showed before.
        cells.emplace_back(pos, found == changes.end() ? std::string() : growthText(found->second));
    }
    catalogue_.setTexts(Catalogue::kGrowth, cells);
}

void HistoryCommands::showChart() {
    const std::size_t pos = catalogue_.selectedPosition();
    if (!history_ || pos == 0)
        return;
    const std::string folder = catalogue_.path(pos);
    const std::vector<SizePoint> points = history_->series(folder);
    // The chart window needs at least one point, so an empty series must stop here.
    if (points.empty()) {
        context_.prompter().information(
            tr("还没有这个文件夹的大小记录。请先对它“计算目录大小”，以后每次计算都会记下。").toStdString());
        return;
    }
    // No pointer is kept: the window deletes itself when it is closed.
    auto* window = new SizeChartWindow(folder, points, windowParent_);
    window->show();
}

}  // namespace foldrune
