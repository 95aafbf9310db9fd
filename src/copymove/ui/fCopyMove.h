// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <atomic>
#include <string>
#include <vector>

#include "copymove/DestinationHistory.h"
#include "copymove/MoveRun.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace foldrune {

class AppContext;

// fCopyMove: moves a set of files into one destination folder under a same-name policy. The caller
// fills 文件全路径集合 (and scanRoots, the folders they were scanned under), sets 移动文件, calls load(), may
// set the caption, and shows the dialog modally. A run (执行) works on the context's worker; the dialog stays
// live and its stop button ends the run before the next file or inside the current one. Closing during a run
// stops it and closes when it has ended.
class fCopyMove : public QDialog {
    Q_OBJECT
  public:
    fCopyMove(AppContext& context, std::string historyFile, QWidget* parent = nullptr);
    ~fCopyMove() override;

    bool 移动文件 = false;
    std::vector<std::string> 文件全路径集合;
    std::vector<fs::ScanRoot> scanRoots;
    std::string 目的文件夹;

    // The load step: caption, history, remembered destination and policy.
    void load();
    // One run from the destination text; with 显示信息, the completion message at its end.
    void 执行(bool 显示信息);
    bool running() const { return mRunning; }
    SameNamePolicy policy() const { return static_cast<SameNamePolicy>(mOpIndex); }
    // What the last run did.
    const MoveSummary& lastRun() const { return lastRun_; }
    // Tests set their own here, to inject faults into the copies.
    void setMoveOptions(MoveOptions options) { moveOptions_ = std::move(options); }

    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QRadioButton* Option1[kPolicyCount + 1] = {};  // 1..5
    QLabel* Label3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

  Q_SIGNALS:
    // A run has ended (its completion message, if any, shown).
    void runEnded();

  public Q_SLOTS:
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void browse();
    void startOrStop();
    void finish(bool 显示信息);
    void showHistory();
    void FitComboDropWidth();

    AppContext& context_;
    std::string historyFile_;
    DestinationHistory history_;
    bool mRunning = false;
    int mOpIndex = static_cast<int>(kDefaultPolicy);
    bool closeWhenEnded_ = false;
    std::atomic<bool> stop_{false};
    MoveOptions moveOptions_;
    MoveSummary lastRun_;
};

}  // namespace foldrune
