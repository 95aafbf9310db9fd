// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/WindowJobs.h"

#include <QCoreApplication>
#include <QLabel>

namespace foldrune {

WindowJobs::WindowJobs(AppContext& context, QObject* window) : QObject(window), context_(context) {
    retry_.setSingleShot(false);
    connect(&retry_, &QTimer::timeout, this, [this] {
        // A copy: a start that succeeds drops the pending one while it runs.
        const std::function<bool()> start = pending_;
        if (start && start()) {
            setPending({});
            retry_.stop();
        }
    });
}

WindowJobs::~WindowJobs() {
    close();
}

bool WindowJobs::start(std::function<void()> work, std::function<void()> done) {
    if (!*open_ || context_.busy())
        return false;
    context_.beginCommand();
    // An operation started by hand takes the place of one still waiting.
    retry_.stop();
    setPending({});
    running_ = true;
    Q_EMIT runningChanged(true);
    StatusText* status = &context_.status();
    // The completion holds its own share of open_ and a direct pointer to the status text, because
    // the window and this object may be destroyed before the work ends. Once open is false,
    // nothing reached through this is touched.
    return context_.jobs().start(std::move(work), [this, open = open_, status, done = std::move(done)] {
        if (!*open) {
            status->setNow(QString());
            return;
        }
        // Lowered before done runs, so done already finds running() false.
        running_ = false;
        Q_EMIT runningChanged(false);
        if (done)
            done();
    });
}

void WindowJobs::startWhenIdle(std::function<bool()> start, int intervalMs) {
    retry_.stop();
    setPending({});
    if (start())
        return;
    // Stored only after a refusal, so a start that succeeds at once never makes waiting() true.
    setPending(std::move(start));
    retry_.start(intervalMs);
}

QTimer* WindowJobs::startSoon(QObject* window, const QString& timerName, std::function<bool()> start) {
    auto* timer = new QTimer(window);
    timer->setObjectName(timerName);
    timer->setInterval(200);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, start = std::move(start)] { startWhenIdle(start); });
    timer->start();
    return timer;
}

void WindowJobs::setPending(std::function<bool()> start) {
    const bool was = static_cast<bool>(pending_);
    pending_ = std::move(start);
    // Reports only a change between empty and set: clearing an empty pending_ is silent.
    if (was != static_cast<bool>(pending_))
        Q_EMIT waitingChanged(!was);
}

void WindowJobs::close() {
    if (!*open_)
        return;
    // The stop flag is shared with the program's other operations, so it is raised only when the
    // operation under way is this window's own.
    if (running_)
        context_.stopFlag() = true;
    *open_ = false;
    retry_.stop();
    setPending({});
}

QLabel* makeWaitNote(WindowJobs& jobs, QWidget* parent) {
    auto* note = new QLabel(
        QCoreApplication::translate("foldrune::SubfolderWindows", "正在等待其他操作结束……"), parent);
    note->setObjectName(QStringLiteral("waitNote"));
    // The signal tells of changes only, so the present state has to be set by hand first.
    note->setVisible(jobs.waiting());
    QObject::connect(&jobs, &WindowJobs::waitingChanged, note, &QWidget::setVisible);
    return note;
}

}  // namespace foldrune
