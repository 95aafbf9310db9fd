// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QThread>
#include <functional>

namespace foldrune {

// The one background worker. A long operation (a walk, a count, a scan) runs here while the window
// stays live; one at a time. The work may post calls back to the interface thread; they run in
// order, and the completion runs after all of them.
class JobRunner : public QObject {
    Q_OBJECT
  public:
    explicit JobRunner(QObject* parent = nullptr);
    ~JobRunner() override;

    bool busy() const { return busy_; }

    // Starts work on the worker and, when it has returned, done on the interface thread.
    // Refused (false) while another job runs.
    bool start(std::function<void()> work, std::function<void()> done = {});
    // From the worker: run f on the interface thread (queued, in order).
    void post(std::function<void()> f);
    // From a completion: the runner stays busy after done() returns, for a completion that hands
    // its work out in slices between turns of the event loop, until the returned call is made.
    std::function<void()> hold();

  Q_SIGNALS:
    void busyChanged(bool busy);

  private:
    QThread thread_;
    QObject* worker_;
    bool busy_ = false;
};

}  // namespace foldrune
