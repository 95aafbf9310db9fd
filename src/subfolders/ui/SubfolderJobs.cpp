/*
 * Runs one window's operations on the context's shared job runner and keeps their callbacks away
 * from a window that has closed. A start is refused while the context is busy; startWhenIdle keeps
 * a refused one and tries it again on a timer. Completions and posted functions hold their own
 * copy of the shared open flag, which close clears, and test it before they touch anything of the
 * window.
 */
#include "subfolders/ui/SubfolderJobs.h"

namespace foldrune {

SubfolderJobs::SubfolderJobs(AppContext& context, QObject* window) : QObject(window), context_(context) {
    retry_.setSingleShot(false);
    connect(&retry_, &QTimer::timeout, this, [this] {
        if (pending_ && pending_()) {
            pending_ = {};
            retry_.stop();
        }
    });
}

SubfolderJobs::~SubfolderJobs() {
    close();
}

bool SubfolderJobs::start(std::function<void()> work, std::function<void()> done) {
    if (!*open_ || context_.busy())
        return false;
    context_.beginCommand();
    running_ = true;
    Q_EMIT runningChanged(true);
    return context_.jobs().start(std::move(work), [this, open = open_, done = std::move(done)] {
        if (!*open)
            return;
        running_ = false;
        Q_EMIT runningChanged(false);
        if (done)
            done();
    });
}

std::function<void(std::function<void()>)> SubfolderJobs::poster() const {
    JobRunner* jobs = &context_.jobs();
    return [jobs, open = open_](std::function<void()> f) {
        jobs->post([open, f = std::move(f)] {
            if (*open)
                f();
        });
    };
}

void SubfolderJobs::startWhenIdle(std::function<bool()> start, int intervalMs) {
    retry_.stop();
    pending_ = {};
    if (start())
        return;
    pending_ = std::move(start);
    retry_.start(intervalMs);
}

void SubfolderJobs::close() {
    if (!*open_)
        return;
    // The stop flag is the context's, so it is raised just for work this object started; otherwise
    // closing an idle window would end another window's command.
    if (running_)
        context_.stopFlag() = true;
    *open_ = false;
    retry_.stop();
    pending_ = {};
}

}  // namespace foldrune
