// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "history/SizeHistory.h"

class QWidget;

namespace foldrune {

class AppContext;
class Catalogue;
struct MeasuredSize;

// The history of folder sizes in the main window: keeps the figures of every size command in the
// database, shows each catalogue row's change in the column 较上次 and opens a row's size chart
// (menu查看大小变化). Nothing designed depends on it: without a database the column stays empty,
// the chart command rests and every other command works as before.
class HistoryCommands : public QObject {
    Q_OBJECT
  public:
    HistoryCommands(AppContext& context, Catalogue& catalogue, QWidget* windowParent,
                    QObject* parent = nullptr);
    ~HistoryCommands() override;

    // Opens (or makes, or sets aside and remakes) the database at path and fills the column.
    // Answers what the user should be told; empty when all went well.
    std::string open(const std::string& path);
    bool available() const { return history_ != nullptr; }

    // Keeps the figures of a size command in one transaction, then refreshes the column.
    void record(const std::vector<MeasuredSize>& sizes);
    // Writes every row's change into the column, from one query.
    void showChanges();
    // menu查看大小变化: the selected row's chart; a message when the folder has no figure yet.
    void showChart();

  private:
    AppContext& context_;
    Catalogue& catalogue_;
    QWidget* windowParent_;
    std::unique_ptr<SizeHistory> history_;
    bool writeFailureTold_ = false;
};

}  // namespace foldrune
