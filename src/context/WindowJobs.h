// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QWidget;

#include "context/AppContext.h"

namespace foldrune {

// The long operations of one window (a subfolder window, the duplicates window, the space map) on the
// program's one worker. running() holds from a start until its completion has run, so the window knows when
// its own operation runs (its header clicks wait for that) without reading the shared stop flag, and ending
// an operation never raises that flag. A completion reaches the window only until it is closed: a window
// closed meanwhile is left alone, and the status panel, which showed the walk's folders, is emptied when the
// walk has ended.
class WindowJobs : public QObject {
    Q_OBJECT
  public:
    WindowJobs(AppContext& context, QObject* window);
    ~WindowJobs() override;

    bool running() const { return running_; }
    // A start waits for the worker (startWhenIdle).
    bool waiting() const { return static_cast<bool>(pending_); }

    // Lowers the stop flag (a new command takes over) and starts work on the worker; then done on
    // the interface thread unless the window was closed. Refused (false) while any job runs.
    bool start(std::function<void()> work, std::function<void()> done);

    // Tries start now and, while the worker is busy with something else, again every interval until
    // it answers true. A newer call replaces a waiting one.
    void startWhenIdle(std::function<bool()> start, int intervalMs = 100);

    // The window's first operation: started (by startWhenIdle) a moment after the window is on the
    // screen. Answers the single-shot timer (a child of window, named timerName), which the window
    // stops when the user starts an operation first.
    QTimer* startSoon(QObject* window, const QString& timerName, std::function<bool()> start);

    // The window closes: raises the stop flag when its operation runs, so the walk ends at its next
    // test, and drops the completion still to come. Nothing waits any more.
    void close();

  Q_SIGNALS:
    void runningChanged(bool running);
    void waitingChanged(bool waiting);

  private:
    void setPending(std::function<bool()> start);

    AppContext& context_;
    std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
    QTimer retry_;
    std::function<bool()> pending_;
    bool running_ = false;
};

// A note that shows while the window's first operation waits for another one to end.
QLabel* makeWaitNote(WindowJobs& jobs, QWidget* parent);

}  // namespace foldrune
