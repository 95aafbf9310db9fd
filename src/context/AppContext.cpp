// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/AppContext.h"

#include "context/BusyPanel.h"
#include "shell/UserAccounts.h"

namespace foldrune {

// Hands commands the shared services and carries the busy protocol around a job: lower the stop
// flag, show a panel that polls status_ for its counts, and hide it at the end.
AppContext::AppContext(AppServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), status_(services_.statusIntervalMs) {}

AppContext::~AppContext() {
    // A walk still running stops at its next test, so the worker can be joined.
    services_.stop = true;
}

const UserAccounts& AppContext::users() const {
    // Built at the first call, and returned when the services name no user database.
    static const SystemUserAccounts system;
    return services_.users ? *services_.users : system;
}

void AppContext::endProcess() const {
    if (services_.endProcess)
        services_.endProcess();
}

void AppContext::beginCommand() {
    services_.stop = false;
}

void AppContext::beginBusy(BusyPanel* panel, const QString& text) {
    beginCommand();
    // Cleared before the panel is shown, since showWith() reads the counts at once and would show
    // the last command's.
    status_.resetCounts();
    panel->showWith(text, [this] { return status_.counts(); });
}

void AppContext::endBusy(BusyPanel* panel, const QString& completion) {
    panel->hide();
    if (!completion.isEmpty())
        status_.setNow(completion);
}

}  // namespace foldrune
