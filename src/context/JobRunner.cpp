// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/JobRunner.h"

#include <QMetaObject>

namespace foldrune {

// Runs one job at a time on a thread with its own event loop. start() queues the work to worker_,
// which lives on that thread; a call queued back to this object then lowers busy_ and runs done.
JobRunner::JobRunner(QObject* parent) : QObject(parent), worker_(new QObject) {
    thread_.setObjectName(QStringLiteral("worker"));
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

JobRunner::~JobRunner() {
    thread_.quit();
    // The quit takes effect once the work in progress returns, so this blocks until then.
    thread_.wait();
}

bool JobRunner::start(std::function<void()> work, std::function<void()> done) {
    if (busy_)
        return false;
    busy_ = true;
    Q_EMIT busyChanged(true);
    QMetaObject::invokeMethod(worker_, [this, work = std::move(work), done = std::move(done)]() mutable {
        work();
        // Queued behind every post() the work made, so done() sees all of them applied.
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done)] {
                // Lowered before done(), so that a completion can start the next job or call
                // hold().
                busy_ = false;
                Q_EMIT busyChanged(false);
                if (done)
                    done();
            },
            Qt::QueuedConnection);
    });
    return true;
}

std::function<void()> JobRunner::hold() {
    // Raised again within done(); the runner refuses every job until the returned call is made.
    busy_ = true;
    Q_EMIT busyChanged(true);
    return [this] {
        busy_ = false;
        Q_EMIT busyChanged(false);
    };
}

void JobRunner::post(std::function<void()> f) {
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

}  // namespace foldrune
